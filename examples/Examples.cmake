# The example programs go into the folder "examples" beside the executable
# (which is built into PROJECT_BINARY_DIR): File > Load first opens in the
# executable's folder, where the user then finds them at once. Installed,
# they are architecture-independent data in share/quintape/examples, and the
# program's folder holds a link "examples" to them. Included by the
# top-level CMakeLists.txt rather than added as a subdirectory, so that the
# folder holds nothing but the programs.

set(EXAMPLE_PROGRAMS)
foreach(name add_one_x binary_increment counter palindrome unary_addition unary_doubling)
    list(APPEND EXAMPLE_PROGRAMS ${PROJECT_SOURCE_DIR}/examples/${name}.txt)
endforeach()
set(EXAMPLES_BUILD_DIR ${PROJECT_BINARY_DIR}/examples)
set(EXAMPLE_COPIES)
foreach(program ${EXAMPLE_PROGRAMS})
    get_filename_component(name ${program} NAME)
    add_custom_command(OUTPUT ${EXAMPLES_BUILD_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${EXAMPLES_BUILD_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${program} ${EXAMPLES_BUILD_DIR}/${name}
        DEPENDS ${program}
        COMMENT "Copying example ${name}")
    list(APPEND EXAMPLE_COPIES ${EXAMPLES_BUILD_DIR}/${name})
endforeach()
add_custom_target(example_programs ALL DEPENDS ${EXAMPLE_COPIES})
# Building only the program (as run.sh does) brings its examples along.
if(TARGET Quintape)
    add_dependencies(Quintape example_programs)
endif()

if(NOT WIN32)
    set(examples_install_dir ${CMAKE_INSTALL_DATADIR}/quintape/examples)
    install(FILES ${EXAMPLE_PROGRAMS} DESTINATION ${examples_install_dir})
    file(RELATIVE_PATH examples_from_program /prefix/${QUINTAPE_INSTALL_PROGRAMDIR}
        /prefix/${examples_install_dir})
    set(examples_link ${PROJECT_BINARY_DIR}/examples-link/examples)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/examples-link)
    file(REMOVE ${examples_link})
    file(CREATE_LINK ${examples_from_program} ${examples_link} SYMBOLIC)
    install(FILES ${examples_link} DESTINATION ${QUINTAPE_INSTALL_PROGRAMDIR})
endif()
