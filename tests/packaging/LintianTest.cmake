# Builds the Debian source and binary packages as tools/build_package.sh does,
# into WORK_DIR, and runs lintian on them: on the binary package no error,
# warning, informational, pedantic or experimental tag may remain (the
# overrides it ships hold the deliberate ones); on the source package no
# error or warning. Skipped where lintian is missing.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P LintianTest.cmake
find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message("lintian is not installed: skipped")
    return()
endif()

macro(run step)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${step} failed (${result}):\n${output}")
    endif()
endmacro()

run("building the packages" ${SOURCE_DIR}/tools/build_package.sh ${WORK_DIR})

# The binary cannot show fortification when no call needs it (the package
# overrides lintian's tag for that), so the compile commands must.
file(GLOB commands_file ${WORK_DIR}/quintape-*/obj-*/compile_commands.json)
file(READ ${commands_file} commands)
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

file(GLOB package ${WORK_DIR}/quintape_*.deb)
run("lintian on the binary package" ${LINTIAN} --info --display-experimental --pedantic
    --tag-display-limit 0 --fail-on error,warning,info,pedantic,experimental ${package})
if(output MATCHES "(^|\n)[EWIPX]: ")
    message(FATAL_ERROR "lintian found:\n${output}")
endif()
message("${output}")
file(GLOB source ${WORK_DIR}/quintape_*.dsc)
run("lintian on the source package" ${LINTIAN} --info --display-experimental --pedantic
    --tag-display-limit 0 --fail-on error,warning ${source})
if(output MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian found:\n${output}")
endif()
message("${output}")
