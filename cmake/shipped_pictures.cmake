# The pictures of the game's first frame (the main menu), rasterised at build time
# (tools/packaging/ship_pictures) into build/<preset>/shipped-pictures, where a development build
# finds them beside its binary, and installed beside the assets. The screens: the default window
# and the common full screens (the pixel sizes the pictures have on them; on other screens a first
# launch rasterises them as without).
if(BAKE_FUZZ)
  return()  # the fuzz build makes neither the game nor its window front end
endif()
set(BAKE_SHIPPED_SCREENS 1280x720 1366x768 1920x1080 2560x1440
    CACHE STRING "Screen sizes whose first-frame pictures ship rasterised")
set(BAKE_SHIPPED_PICTURES ${CMAKE_BINARY_DIR}/shipped-pictures)

add_executable(ship_pictures ${CMAKE_SOURCE_DIR}/tools/packaging/ship_pictures.cpp)
target_link_libraries(ship_pictures PRIVATE bake_levels bake_sdl)
file(GLOB bake_first_frame_inputs CONFIGURE_DEPENDS ${BAKE_ASSET_DIR}/sprites/*.svg
     ${BAKE_ASSET_DIR}/sprites/catalog/*.json ${BAKE_ASSET_DIR}/scenes/*.json)
add_custom_command(
  OUTPUT ${BAKE_SHIPPED_PICTURES}/made
  COMMAND ship_pictures ${BAKE_ASSET_DIR} ${BAKE_SHIPPED_PICTURES} ${BAKE_SHIPPED_SCREENS}
  COMMAND ${CMAKE_COMMAND} -E touch ${BAKE_SHIPPED_PICTURES}/made
  DEPENDS ship_pictures ${bake_first_frame_inputs}
  COMMENT "Rasterising the first frame's pictures to ship"
  VERBATIM)
add_custom_target(bakeshop_shipped_pictures ALL DEPENDS ${BAKE_SHIPPED_PICTURES}/made)
add_dependencies(bakeshop bakeshop_shipped_pictures)
install(DIRECTORY ${BAKE_SHIPPED_PICTURES}/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bakeshop/shipped-pictures PATTERN made EXCLUDE)
