# The version is set once, in the top CMakeLists.txt's project(); the
# program, the command and the Windows version resource take it from there.
# Debian's changelog and the software centre's release list must name it
# too, by hand: this checks that their newest entries agree with it.
# Run as: cmake -DSOURCE_DIR=... -DVERSION=... -P VersionTest.cmake
set(failures)

# "quintape (1.0-1) unstable; ...": the upstream part is what comes before
# the last "-", without a "+ds" or "~" suffix of Debian's own.
file(STRINGS ${SOURCE_DIR}/debian/changelog first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^quintape \\(([^)]+)\\) ")
    list(APPEND failures "debian/changelog begins with no version: ${first_line}")
else()
    set(debian_version ${CMAKE_MATCH_1})
    string(REGEX REPLACE "-[^-]*$" "" upstream "${debian_version}")
    string(REGEX REPLACE "[+~].*$" "" upstream "${upstream}")
    if(NOT upstream STREQUAL VERSION)
        list(APPEND failures "debian/changelog's newest entry is ${debian_version}, not ${VERSION}-N")
    endif()
endif()

# The first <release> of the metainfo file is the newest.
file(READ ${SOURCE_DIR}/ui/resources/io.github.quintape.Quintape.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
    list(APPEND failures "the metainfo file names no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    list(APPEND failures "the metainfo file's newest release is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
