# Builds the Debian package as tools/build_package.sh does, from a Release
# build of its own in WORK_DIR, and runs lintian on it: no error, warning,
# informational, pedantic or experimental tag may remain (the overrides the
# package ships hold the deliberate ones). Skipped where lintian is missing.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P LintianTest.cmake
find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message("lintian is not installed: skipped")
    return()
endif()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
macro(run step)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
endmacro()

file(MAKE_DIRECTORY ${WORK_DIR})
run("configuring the Release build" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
    -DCMAKE_BUILD_TYPE=Release -DQUINTAPE_TESTS=OFF -DQUINTAPE_BENCH=OFF
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run("the Release build" ${CMAKE_COMMAND} --build ${WORK_DIR} -j ${cores})

# The binary cannot show fortification when no call needs it (the package
# overrides lintian's tag for that), so the compile commands must.
file(READ ${WORK_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    foreach(flag -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security)
        if(NOT command MATCHES " ${flag}( |$)")
            string(JSON source GET "${commands}" ${i} file)
            message(FATAL_ERROR "${source} is compiled without ${flag}")
        endif()
    endforeach()
endforeach()
file(GLOB old ${WORK_DIR}/quintape_*.deb)
if(old)
    file(REMOVE ${old})
endif()
run("cpack" cpack -G DEB)
file(GLOB package ${WORK_DIR}/quintape_*.deb)
run("lintian" ${LINTIAN} --info --display-experimental --pedantic --tag-display-limit 0
    --fail-on error,warning,info,pedantic,experimental ${package})
if(output MATCHES "(^|\n)[EWIPX]: ")
    message(FATAL_ERROR "lintian found:\n${output}")
endif()
message("${output}")
