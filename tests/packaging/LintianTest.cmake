# Builds the Debian source and binary packages as tools/build_package.sh does,
# into WORK_DIR, checks that the build ran the core's tests, compiled nothing
# of the bundled giflib and put the examples where the program finds them,
# and runs lintian on the packages: on the binary package no error,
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

# dh_auto_test's ctest, in the build log: every core test program ran.
if(NOT output MATCHES "100% tests passed, 0 tests failed out of ([0-9]+)")
    message(FATAL_ERROR "the package build ran no tests:\n${output}")
endif()
foreach(program machine_tests codec_tests view_tests)
    if(NOT output MATCHES "${program}")
        message(FATAL_ERROR "the package build did not run ${program}")
    endif()
endforeach()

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
    # The package links Debian's libgif; the copy is for Windows only.
    string(JSON source GET "${commands}" ${i} file)
    if(source MATCHES "/third_party/")
        message(FATAL_ERROR "the package build compiles ${source}")
    endif()
endforeach()

file(GLOB package ${WORK_DIR}/quintape_*.deb)
# The examples as data, the link File > Load opens, and the one in the
# documentation folder.
run("listing the package" dpkg-deb --contents ${package})
foreach(entry
        "./usr/share/quintape/examples/unary_addition.txt"
        "./usr/lib/quintape/examples -> ../../share/quintape/examples"
        "./usr/share/doc/quintape/examples -> ../../quintape/examples")
    string(FIND "${output}" "${entry}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${entry}:\n${output}")
    endif()
endforeach()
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
