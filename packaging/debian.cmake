# The Debian package, built by `cpack -G DEB` in the build folder
# (scripts/package): everything the install rules put under the prefix /usr,
# the programs stripped, the library dependencies found by dpkg-shlibdeps.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallowin
        RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallowin)
# The players' guide: the window's Help > Instructions opens it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallowin)
include(${CMAKE_CURRENT_LIST_DIR}/kwin/kwin.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tallowin developers")
set(CPACK_PACKAGE_CONTACT "The Tallowin developers <tallowin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assistant for TriPeaks solitaire in a web browser or Aisleriot")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallowin finds the TriPeaks game in a browser window, or Aisleriot's Triple\n"
    "Peaks, on an X11 desktop or in a wlroots Wayland session (sway), reads\n"
    "the cards from screen captures, works out the best next play with an\n"
    "exhaustive search, and shows it as a hint or plays it with the mouse.\n"
    "It comes with its own TriPeaks page, the practice table, and command-line\n"
    "tools: the assistant without its window, the move search and the screen reader.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS chromium)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS aisleriot)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(${CMAKE_CURRENT_LIST_DIR}/real_address.cmake)
tallowin_real_address(homepage "${TALLOWIN_WEBSITE_URL}")
if(homepage)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${homepage})
endif()

include(CPack)
