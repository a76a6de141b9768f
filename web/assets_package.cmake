# Packs the game's assets for the page into one file (bakeshop.data): a first line listing every
# file with its size, as JSON ([["scenes/mainmenu.json", 20169], ...]), then the files' bytes one
# after the other in that order. The page unpacks it into its virtual file system under /assets
# before the game starts (web/bakeshop-page.js). Run by the web build:
#   cmake -DASSETS=assets -DOUT=build/web/page/bakeshop.data -P web/assets_package.cmake
if(NOT ASSETS OR NOT OUT)
  message(FATAL_ERROR "assets_package.cmake needs -DASSETS=<assets folder> and -DOUT=<file>")
endif()
file(GLOB_RECURSE files RELATIVE ${ASSETS} ${ASSETS}/*)
list(SORT files)
set(entries)
set(paths)
foreach(f ${files})
  if(f MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${ASSETS}/${f}: a file name with a quote or backslash cannot be packed")
  endif()
  file(SIZE ${ASSETS}/${f} size)
  list(APPEND entries "[\"${f}\",${size}]")
  list(APPEND paths ${ASSETS}/${f})
endforeach()
list(JOIN entries "," listing)
get_filename_component(dir ${OUT} DIRECTORY)
set(head ${dir}/bakeshop.data.head)
file(WRITE ${head} "[${listing}]\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${head} ${paths}
                OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
file(REMOVE ${head})
if(failed)
  message(FATAL_ERROR "cannot write ${OUT}")
endif()
