# `cpack -G DEB` in a build folder gives vantor_VERSION_amd64.deb of what cmake/install.cmake
# installs, its dependencies found by dpkg-shlibdeps from the programs themselves.
set(CPACK_PACKAGE_NAME vantor)
set(CPACK_PACKAGE_VENDOR "The Vantor developers")
set(CPACK_PACKAGE_CONTACT "The Vantor developers <support@vantor.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows when a computer was switched on and off")
# Debian shows the description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Vantor reads the login log of this computer (wtmpdb, wtmp or the systemd\n\
journal) or a saved log of another one (a Windows .evt or .evtx file, a wtmp\n\
file, a wtmpdb database), pairs each boot with its shutdown, and shows the\n\
sessions as a list, a bar chart of run hours and four summary figures.\n\
vantor-report prints the same sessions as a table, CSV or JSON.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vantor.example.com")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY vantor)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every text of the window is Chinese: without a font that has the glyphs, a system that had
# none shows boxes. dpkg-shlibdeps adds the libraries to these. Qt's own Chinese words (of the
# file dialog and the boxes' buttons), which the window loads, come with its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei, qt6-translations-l10n")
# The window falls back to the report's table without a display; nothing else is asked for.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
