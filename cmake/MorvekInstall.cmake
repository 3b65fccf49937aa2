# `cmake --install` and the Debian package: the program, its resources, the desktop entry,
# icons, AppStream metainfo and manual page in the freedesktop places under the prefix.
# The program finds its resources at ../share/morvek beside its own folder, so a moved tree
# still runs (app/resource_root.cpp).
# The documentation folder is named after the package, as Debian's tools expect.
set(CMAKE_INSTALL_DOCDIR share/doc/morvek CACHE PATH "Documentation (share/doc/morvek)")
include(GNUInstallDirs)

install(TARGETS morvek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/morvek)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/morvek.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/morvek.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/morvek_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME morvek.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/morvek.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${PROJECT_BINARY_DIR}/morvek.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# --- The Debian package (scripts/package) ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvek developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile-linking puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "A level is a board of fruit and food pairs: pick two equal symbols, and\n"
    "when a chain of row and column steps through empty cells joins them, both\n"
    "vanish. Three modes of 6, 8 and 10 columns, a countdown that tightens each\n"
    "level, hints, a saved game and a best score per mode.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Morvek maintainers <maintainers@users.noreply.c-seed-62a563fd.example>"
    CACHE STRING "The package's maintainer")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries are read off the program by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games in /usr/games and manual pages gzipped; `cmake --install` leaves
# bin/morvek and a plain morvek.6.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/MorvekPackageFiles.cmake)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian wants a copyright file and a changelog, compressed, in the package's doc folder.
set(_deb_doc ${PROJECT_BINARY_DIR}/debian-doc)
file(READ ${PROJECT_SOURCE_DIR}/resources/CREDITS.md _credits)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
file(WRITE ${_deb_doc}/copyright
     "Morvek\n\nCopyright 2026 the Morvek developers.\n\n"
     "The program and the resources drawn or written for it are the Morvek developers' work,\n"
     "under the MIT licence:\n\n${_license}\n"
     "The resources made from openly licensed sources, and their licences:\n\n${_credits}")
file(WRITE ${_deb_doc}/changelog
     "morvek (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * Desktop release: installable program, desktop entry, icons and manual page.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  Fri, 01 Jan 2027 00:00:00 +0000\n")
add_custom_command(OUTPUT ${_deb_doc}/changelog.gz
  COMMAND gzip -9nc ${_deb_doc}/changelog > ${_deb_doc}/changelog.gz
  DEPENDS ${_deb_doc}/changelog VERBATIM)
add_custom_target(morvek_deb_doc ALL DEPENDS ${_deb_doc}/changelog.gz)
install(FILES ${_deb_doc}/copyright ${_deb_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
