# cmake -D RUNNER=... -D EXECUTABLE=... -D OUTPUT=... -P CfgpTestCases.cmake
# Run after a test program is linked: asks it for its cases (in the same
# isolation its cases run in) and writes them to OUTPUT as the list
# cfgp_cases, one "Suite.Case" filter each, for the CTest file that
# cfgp_add_gtest wrote to register one entry per case. A program that cannot
# list its cases fails the build.
foreach(var RUNNER EXECUTABLE OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CfgpTestCases.cmake needs -D ${var}=...")
    endif()
endforeach()

# Listing runs no test: leak checks at its exit would only slow the build.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
execute_process(
    COMMAND "${RUNNER}" "${EXECUTABLE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# The listing: "Suite." lines, each followed by "  Case" lines; parameterised
# ones carry a "  # GetParam() = ..." or "  # TypeParam = ..." comment.
set(cases "")
set(suite "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
        string(APPEND cases "    [==[${suite}.${CMAKE_MATCH_1}]==]\n")
    endif()
endforeach()
if(cases STREQUAL "")
    message(FATAL_ERROR "${EXECUTABLE} lists no test case")
endif()
file(WRITE "${OUTPUT}.new" "set(cfgp_cases\n${cases})\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
