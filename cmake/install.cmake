# Installing the game (cmake --install, honouring CMAKE_INSTALL_PREFIX and DESTDIR) and packing it
# as a Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(BAKE_APP_ID "org.bakeshop.BakeShop")
set(BAKE_SCREENSHOT_URL "https://bakeshop.example/screenshots"
    CACHE STRING "Web folder where the screenshots named in the AppStream metainfo are published")

install(TARGETS bakeshop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary finds these at ../share/bakeshop next to itself.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bakeshop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/screenshots/mainmenu.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bakeshop/screenshots)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BAKE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/bakeshop.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BAKE_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/bakeshop-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BAKE_APP_ID}.png)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/${BAKE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${BAKE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${BAKE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/bakeshop.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME "bakeshop")
set(CPACK_PACKAGE_VENDOR "Bake Shop developers")
set(CPACK_PACKAGE_CONTACT "Bake Shop developers <bakeshop@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cooking game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Make donuts and cupcakes one station at a time, then sell them \
at the cash counter and feed them to hungry friends. Played with a finger or the mouse; there is \
no text to read.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# The shared libraries the binary links (SDL2, SDL2_image, SDL2_ttf, fontconfig) are found by
# dpkg-shlibdeps; SDL2_mixer, which the window loads itself once it opens its sound device, and
# the font the game draws its text with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-sil-andika | fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
