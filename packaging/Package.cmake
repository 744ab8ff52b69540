# The Debian package: cpack -G DEB in a Release build folder makes
# quintape_<version>_<arch>.deb of what cmake --install puts under /usr.
# dpkg-shlibdeps finds the libraries the program links; the rest of what it
# needs at run time is named here: Qt's window system plugins, the fonts the
# layouts are drawn in, and Qt's Japanese texts for its buttons and dialogs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintape)
set(CPACK_PACKAGE_VENDOR "The Quintape developers")
set(CPACK_PACKAGE_CONTACT "The Quintape developers <quintape@invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tape Turing machine simulator that animates its runs")
# CPack puts the summary first and indents the lines that follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quintape runs a program of five-field instructions (state, symbol read,
symbol to write, new state, direction) on a tape set by the user, one step
per timer tick, and redraws the tape as a grid of cells with the head
marker under the current cell after every step. Example programs included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-liberation2, fonts-dejavu-core")
include(CPack)
