# The browser build: emscripten's toolchain (the `web` preset), the engine, toolkit, shell and
# levels as they are, and the web front end (src/frontend/web/) with its entry point
# (src/web_main.cpp), linked into a page:
# build/web/page/ with index.html, the glue script, the wasm module, the assets packed in one file
# the page unpacks into its virtual file system, and the game's font with its licence.

# nlohmann-json is header-only: the page sees the system's copy through a folder that holds only
# a link to it (the whole of /usr/include would bring the host's C library headers).
set(BAKE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${BAKE_WEB_INCLUDE})
if(NOT EXISTS ${BAKE_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${BAKE_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(bake_web_json INTERFACE)
target_include_directories(bake_web_json SYSTEM INTERFACE ${BAKE_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS bake_web_json)

# Exceptions (scene errors, MissingObject) and coroutines (routines) as in the native build.
# Exceptions are WebAssembly's own: emscripten's older JavaScript form sends every call that may
# throw through a JavaScript trampoline, which cost the first frame about 90 ms on a CPU slowed
# down four times and made the module 16% larger. Every current browser runs them. The
# toolchain's C++ library has the coroutine types only as std::experimental: the web include
# folder maps them into std. The routines pass control through the engine's resume loop, not by
# symmetric transfer, so the module needs no wasm tail calls (browsers without them run it).
# clang 14 warns that it takes the experimental coroutine types; that is the point here.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/frontend/web/include)

set(BAKE_WEB_FONTS /usr/share/fonts/truetype/andika CACHE PATH "Folder with Andika-Regular.ttf and Andika-Bold.ttf")

function(bake_web_page)
  set(page ${CMAKE_BINARY_DIR}/page)
  file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/frontend/web/*.cpp)
  add_executable(bakeshop_web ${CMAKE_SOURCE_DIR}/src/web_main.cpp ${web_srcs})
  target_link_libraries(bakeshop_web PRIVATE bake_levels bake_headless)
  set_target_properties(bakeshop_web PROPERTIES OUTPUT_NAME bakeshop SUFFIX ".js"
                                                RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(bakeshop_web PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=33554432
    -sEXPORTED_RUNTIME_METHODS=FS
    "$<$<CONFIG:Release>:-O2>")

  # The page's own files, the app's manifest and icons, and the font, next to the module. The
  # page's parts are joined, in the order they build on each other, into one script (page.js).
  set(page_files index.html bakeshop-app.js manifest.webmanifest)
  set(copied)
  foreach(f ${page_files})
    add_custom_command(OUTPUT ${page}/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${page}/${f}
                       DEPENDS ${CMAKE_SOURCE_DIR}/web/${f})
    list(APPEND copied ${page}/${f})
  endforeach()
  set(page_parts)
  foreach(f page/state.js page/text.js page/pictures.js page/sound.js page/input.js
            page/storage.js bakeshop-page.js)
    list(APPEND page_parts ${CMAKE_SOURCE_DIR}/web/${f})
  endforeach()
  add_custom_command(OUTPUT ${page}/page.js
                     COMMAND ${CMAKE_COMMAND} -E cat ${page_parts} > ${page}/page.js
                     DEPENDS ${page_parts})
  list(APPEND copied ${page}/page.js)
  foreach(f bakeshop.svg bakeshop-192.png bakeshop-512.png bakeshop-maskable-180.png
            bakeshop-maskable-192.png bakeshop-maskable-512.png)
    add_custom_command(OUTPUT ${page}/icons/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/icons/${f}
                               ${page}/icons/${f}
                       DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/${f})
    list(APPEND copied ${page}/icons/${f})
  endforeach()
  foreach(f Andika-Regular.ttf Andika-Bold.ttf)
    add_custom_command(OUTPUT ${page}/fonts/${f}
                       COMMAND ${CMAKE_COMMAND} -E copy ${BAKE_WEB_FONTS}/${f} ${page}/fonts/${f}
                       DEPENDS ${BAKE_WEB_FONTS}/${f})
    list(APPEND copied ${page}/fonts/${f})
  endforeach()
  # The fonts' licence asks for their copyright notice and licence text beside every copy.
  set(ofl_parts ${CMAKE_SOURCE_DIR}/web/fonts/ANDIKA.txt ${CMAKE_SOURCE_DIR}/LICENSES/OFL-1.1.txt)
  add_custom_command(OUTPUT ${page}/fonts/OFL.txt
                     COMMAND ${CMAKE_COMMAND} -E cat ${ofl_parts} > ${page}/fonts/OFL.txt
                     DEPENDS ${ofl_parts})
  list(APPEND copied ${page}/fonts/OFL.txt)
  # The assets in one file the page unpacks itself (web/assets_package.cmake): faster than
  # emscripten's preloading, which makes each file through the file system's path calls.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(OUTPUT ${page}/bakeshop.data
                     COMMAND ${CMAKE_COMMAND} -DASSETS=${CMAKE_SOURCE_DIR}/assets
                             -DOUT=${page}/bakeshop.data
                             -P ${CMAKE_SOURCE_DIR}/web/assets_package.cmake
                     DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/web/assets_package.cmake
                     COMMENT "Packing the assets for the page")
  list(APPEND copied ${page}/bakeshop.data)
  add_custom_target(bakeshop_web_files ALL DEPENDS ${copied})

  # The service worker lists every file above with its content hash; it is written again after
  # each build (and only changes when a file did).
  add_custom_target(bakeshop_web_worker ALL
                    COMMAND ${CMAKE_COMMAND} -DPAGE=${page}
                            -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
                            -P ${CMAKE_SOURCE_DIR}/web/service_worker.cmake
                    COMMENT "Listing the page's files for its service worker")
  add_dependencies(bakeshop_web_worker bakeshop_web bakeshop_web_files)
endfunction()
