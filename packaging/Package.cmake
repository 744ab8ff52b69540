# What cmake --install puts under /usr beside the program, for the Debian
# package that debian/ builds: the manual page, compressed as Debian keeps
# it. The copyright, the changelog and the lintian overrides come from
# debian/.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(compressed)
foreach(page quintape.1 quintape-run.1)
    add_custom_command(OUTPUT ${packaging_out}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/${page} ${packaging_out}/${page}
        COMMAND ${GZIP_PROGRAM} -9nf ${packaging_out}/${page}
        DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
        COMMENT "Compressing ${page}")
    list(APPEND compressed ${packaging_out}/${page}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
