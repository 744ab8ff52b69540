# The Debian package: cpack -G DEB in a Release build folder makes
# quintape_<version>_<arch>.deb of what cmake --install puts under /usr.
# dpkg-shlibdeps finds the libraries the program links; the rest of what it
# needs at run time is named here: Qt's window system plugins, the fonts the
# layouts are drawn in, and Qt's Japanese texts for its buttons and dialogs.
set(QUINTAPE_MAINTAINER "The Quintape developers <quintape@users.noreply.github.com>"
    CACHE STRING "The package's maintainer, as name <address>")

# The manual page and, since the package is native, the changelog, both
# compressed as Debian keeps them; the lintian overrides for the deliberate
# layout.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(compressed)
foreach(pair "man/quintape.1;quintape.1" "man/quintape-run.1;quintape-run.1"
        "packaging/changelog;changelog")
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${packaging_out}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${packaging_out}/${name}
        COMMAND ${GZIP_PROGRAM} -9nf ${packaging_out}/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${name}")
    list(APPEND compressed ${packaging_out}/${name}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${packaging_out}/quintape.1.gz ${packaging_out}/quintape-run.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quintape)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quintape)

# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages are stripped.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${QUINTAPE_INSTALL_PROGRAMDIR}/Quintape ${CMAKE_INSTALL_BINDIR}/quintape-run)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quintape)
set(CPACK_PACKAGE_VENDOR "The Quintape developers")
set(CPACK_PACKAGE_CONTACT "${QUINTAPE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tape Turing machine simulator that animates its runs")
# CPack puts the summary first and indents the lines that follow it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quintape runs a program of five-field instructions (state, symbol read,
symbol to write, new state, direction) on a tape set by the user, one step
per timer tick, and redraws the tape as a grid of cells with the head
marker under the current cell after every step. Example programs included.
The command quintape-run checks program files against the tapes and results
their comments name, runs, traces and draws them without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-liberation2, fonts-dejavu-core")
include(CPack)
