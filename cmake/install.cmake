# Installing the game (cmake --install, honouring CMAKE_INSTALL_PREFIX and DESTDIR) and packing it
# as a Debian package (cpack -G DEB).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/releases.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_copyright.cmake)

# Where the project lives. The defaults are placeholders on a reserved domain; the package of a
# release refuses to build while one is left (see README, "Install").
set(BAKE_PLACEHOLDER_HOST "bakeshop.example")
set(BAKE_HOMEPAGE_URL "https://${BAKE_PLACEHOLDER_HOST}/"
    CACHE STRING "The game's home page (metainfo, package)")
set(BAKE_BUGTRACKER_URL "https://${BAKE_PLACEHOLDER_HOST}/issues"
    CACHE STRING "Where players report problems (metainfo)")
set(BAKE_SCREENSHOT_URL "https://${BAKE_PLACEHOLDER_HOST}/screenshots"
    CACHE STRING "Web folder where the screenshots named in the AppStream metainfo are published")
set(BAKE_MAINTAINER "The Bake Shop developers <bakeshop@${BAKE_PLACEHOLDER_HOST}>"
    CACHE STRING "Name and mail address of whoever answers for the package (Debian Maintainer)")
# Debian's policy keeps games in games/ (/usr/games); a prefix whose games/ is not on PATH (such
# as ~/.local) may want bin.
set(BAKE_INSTALL_GAMESDIR "games" CACHE STRING "Folder under the prefix for the game's binary")

install(TARGETS bakeshop RUNTIME DESTINATION ${BAKE_INSTALL_GAMESDIR})
# The binary finds these at ../share/bakeshop next to itself.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/bakeshop)
include(${CMAKE_CURRENT_LIST_DIR}/shipped_pictures.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/screenshots/mainmenu.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bakeshop/screenshots)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/bakeshop.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BAKE_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/bakeshop-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BAKE_APP_ID}.png)
endforeach()

# The release notes make both the metainfo's releases and the Debian changelog.
set(BAKE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
bake_read_releases(BAKE_METAINFO_RELEASES ${BAKE_PACKAGE_DIR}/changelog "${BAKE_MAINTAINER}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/${BAKE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${BAKE_APP_ID}.metainfo.xml @ONLY)

# The desktop entry and the metainfo carry the translations of the game's catalogues
# (assets/locale, the languages in its LINGUAS); msgfmt finds the metainfo's translatable parts by
# the ITS rules AppStream installs.
find_program(BAKE_MSGFMT msgfmt REQUIRED)
set(locale ${CMAKE_SOURCE_DIR}/assets/locale)
file(GLOB catalogues CONFIGURE_DEPENDS ${locale}/*.po)
set(translated)
foreach(kind desktop xml)
  if(kind STREQUAL "desktop")
    set(template ${CMAKE_SOURCE_DIR}/packaging/${BAKE_APP_ID}.desktop)
    set(output ${BAKE_PACKAGE_DIR}/${BAKE_APP_ID}.desktop)
  else()
    set(template ${CMAKE_BINARY_DIR}/${BAKE_APP_ID}.metainfo.xml)
    set(output ${BAKE_PACKAGE_DIR}/${BAKE_APP_ID}.metainfo.xml)
  endif()
  add_custom_command(OUTPUT ${output}
                     COMMAND ${BAKE_MSGFMT} --${kind} -d ${locale} --template ${template} -o ${output}
                     DEPENDS ${template} ${catalogues} ${locale}/LINGUAS)
  list(APPEND translated ${output})
endforeach()
install(FILES ${BAKE_PACKAGE_DIR}/${BAKE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BAKE_PACKAGE_DIR}/${BAKE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
bake_debian_copyright(${BAKE_PACKAGE_DIR}/copyright)

# The man page and the changelog go compressed, as Debian keeps them (-n: no name or time in the
# archive, so a rebuild gives the same bytes).
set(compressed)
foreach(pair "${CMAKE_SOURCE_DIR}/packaging/bakeshop.6|bakeshop.6.gz"
             "${BAKE_PACKAGE_DIR}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${BAKE_PACKAGE_DIR}/${name}
                     COMMAND gzip -9n -c ${source} > ${BAKE_PACKAGE_DIR}/${name}
                     DEPENDS ${source})
  list(APPEND compressed ${BAKE_PACKAGE_DIR}/${name})
endforeach()
add_custom_target(bakeshop_package_files ALL DEPENDS ${compressed} ${translated})
install(FILES ${BAKE_PACKAGE_DIR}/bakeshop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BAKE_PACKAGE_DIR}/copyright ${BAKE_PACKAGE_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME "bakeshop")
set(CPACK_PACKAGE_VENDOR "The Bake Shop developers")
set(CPACK_PACKAGE_CONTACT "${BAKE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cooking game for young children")
set(CPACK_PACKAGE_DESCRIPTION "Make donuts and cupcakes one station at a time, then sell them at the cash
counter and feed them to hungry friends. Played with a finger or the mouse;
there is no text to read.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BAKE_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# The shared libraries the binary links (SDL2) are found by dpkg-shlibdeps; the ones the window
# loads itself at their first use (SDL2_image for pictures, SDL2_mixer for sound, SDL2_ttf and
# fontconfig for text) and the font the game draws its text with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-image-2.0-0, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1, fonts-sil-andika | fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# A release's package names the project's real addresses: packing stops while a setting above
# still holds the placeholder, unless BAKE_ALLOW_PLACEHOLDERS is set (a package only for testing).
option(BAKE_ALLOW_PLACEHOLDERS "Pack the game even while its addresses are placeholders" OFF)
set(BAKE_PLACEHOLDER_SETTINGS)
foreach(setting BAKE_HOMEPAGE_URL BAKE_BUGTRACKER_URL BAKE_SCREENSHOT_URL BAKE_MAINTAINER)
  if("${${setting}}" MATCHES "${BAKE_PLACEHOLDER_HOST}")
    list(APPEND BAKE_PLACEHOLDER_SETTINGS ${setting})
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/placeholders.cmake.in
               ${CMAKE_BINARY_DIR}/placeholders.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/placeholders.cmake)
include(CPack)
