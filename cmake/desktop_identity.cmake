# What the desktop knows the game's window by: the desktop id (the desktop entry's name, the
# window's X11 class and Wayland app id) and the window's icon, the game's own SVG, built into the
# binary so the window has it wherever its assets are (generated/desktop_identity.cpp).
set(BAKE_APP_ID "org.bakeshop.BakeShop")
set(icon ${CMAKE_SOURCE_DIR}/packaging/icons/bakeshop.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon})
file(READ ${icon} svg)
if(svg MATCHES "\\)svg\"" OR svg MATCHES "@")
  message(FATAL_ERROR "${icon} holds )svg\" or @, which the string it is built into cannot")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/desktop_identity.cpp CONTENT
"// Made by cmake/desktop_identity.cmake from ${icon}.
#include <string_view>

namespace bake {
std::string_view desktopId() { return \"${BAKE_APP_ID}\"; }
std::string_view windowIconSvg() {
  return R\"svg(${svg})svg\";
}
}  // namespace bake
" @ONLY)
target_sources(bake_sdl PRIVATE ${CMAKE_BINARY_DIR}/generated/desktop_identity.cpp)
