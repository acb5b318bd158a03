set(CFGP_RUN_ISOLATED ${CMAKE_CURRENT_LIST_DIR}/run-isolated.sh)
set(CFGP_TEST_CASES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CfgpTestCases.cmake)
# OFF registers every test program as one entry, as before cases had entries
# of their own: for comparing the cost of a process per case.
option(CFGP_TEST_PER_CASE "One CTest entry per test case" ON)

# Target cfgp_thread_tests builds every test labelled "threads" (and what
# those tests run); the ThreadSanitizer phase builds it and runs ctest -L threads.
add_custom_target(cfgp_thread_tests)

# cfgp_add_gtest(NAME SOURCES... [LIBS ...] [LABELS ...] [ENVIRONMENT ...]
#                [ONE_PROCESS reason])
# One GoogleTest executable. Each of its test cases is a CTest entry of its
# own, "NAME.Suite.Case", so that a failure names the case: after linking, the
# build asks the program for its cases (CfgpTestCases.cmake) and the CTest
# file reads that list. Every case runs in a process of its own on the
# offscreen Qt platform, started by run-isolated.sh with a fresh private
# runtime folder, config folder, program folder and temporary folder (values a
# test sets in code win), so that cases run with ctest -j never share named
# objects or stores, and no case depends on another having run first.
# ENVIRONMENT adds NAME=VALUE pairs for every case. ONE_PROCESS, with the
# reason, registers the whole program as the single entry NAME instead, for
# cases that must share one process. The label "threads" puts a test that
# crosses threads into the ThreadSanitizer run (docs/checks.md).
function(cfgp_add_gtest name)
    cmake_parse_arguments(T "" "ONE_PROCESS" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    if("threads" IN_LIST T_LABELS)
        add_dependencies(cfgp_thread_tests ${name})
    endif()
    add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        CFGP_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        CFGP_LIB_DIR="${CMAKE_BINARY_DIR}/lib"
        CFGP_DEMO_DIR="${CFGP_DEMO_DIR}"
        CFGP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    _cfgp_register_cases(${name} ${name} "${T_LABELS}" "${T_ENVIRONMENT}" "${T_ONE_PROCESS}")
endfunction()

# The CTest entries of a program's cases (cfgp_add_gtest, cfgp_add_gtest_run):
# entries named "name.Suite.Case" that run program's cases.
function(_cfgp_register_cases name program labels extra_environment one_process)
    set(environment
        QT_QPA_PLATFORM=offscreen
        LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp
        TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp
        ${extra_environment})
    if(NOT one_process STREQUAL "" OR NOT CFGP_TEST_PER_CASE)
        add_test(NAME ${name} COMMAND ${CFGP_RUN_ISOLATED} $<TARGET_FILE:${program}>)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment}" LABELS "${labels}" TIMEOUT 600)
        return()
    endif()

    set(cases ${CMAKE_CURRENT_BINARY_DIR}/${program}_cases.cmake)
    if(name STREQUAL program)
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -D RUNNER=${CFGP_RUN_ISOLATED}
                    -D EXECUTABLE=$<TARGET_FILE:${program}> -D OUTPUT=${cases}
                    -P ${CFGP_TEST_CASES_SCRIPT}
            BYPRODUCTS ${cases}
            COMMENT "Listing the test cases of ${name}"
            VERBATIM)
    endif()
    # Read by ctest: one entry per listed case, or one failing entry that says
    # the program was not built.
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(GENERATE OUTPUT ${include} CONTENT "\
if(EXISTS [==[${cases}]==])
  include([==[${cases}]==])
  foreach(case IN LISTS cfgp_cases)
    add_test(\"${name}.\${case}\" [==[${CFGP_RUN_ISOLATED}]==]
             [==[$<TARGET_FILE:${program}>]==] \"--gtest_filter=\${case}\")
    set_tests_properties(\"${name}.\${case}\" PROPERTIES
      ENVIRONMENT [==[${environment}]==]
      LABELS [==[${labels}]==]
      SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]
      TIMEOUT 300)
  endforeach()
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# cfgp_add_gtest_run(NAME PROGRAM program [LABELS ...] [ENVIRONMENT ...])
# The cases of a program of cfgp_add_gtest in the same folder once more, as
# entries "NAME.Suite.Case" with other environment values (a scale factor,
# say), without building the program twice.
function(cfgp_add_gtest_run name)
    cmake_parse_arguments(T "" "PROGRAM" "LABELS;ENVIRONMENT" ${ARGN})
    _cfgp_register_cases(${name} ${T_PROGRAM} "${T_LABELS}" "${T_ENVIRONMENT}" "")
endfunction()

# cfgp_add_fuzzer(NAME SOURCES... [LIBS ...])
# A libFuzzer target, made only in a CFGP_FUZZ tree. Everything in that tree is
# compiled with coverage instrumentation, so the libraries it links count
# towards its coverage like its own source. Target cfgp_fuzzers builds them all.
if(CFGP_FUZZ)
    add_custom_target(cfgp_fuzzers)
endif()
function(cfgp_add_fuzzer name)
    if(NOT CFGP_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${F_SOURCES} ${F_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(cfgp_fuzzers ${name})
endfunction()
