set(CFGP_RUN_ISOLATED ${CMAKE_CURRENT_LIST_DIR}/run-isolated.sh)

# Target cfgp_thread_tests builds every test labelled "threads" (and what
# those tests run); the ThreadSanitizer phase builds it and runs ctest -L threads.
add_custom_target(cfgp_thread_tests)

# cfgp_add_gtest(NAME SOURCES... [LIBS ...] [LABELS ...])
# One GoogleTest executable, registered with CTest as a single test so that
# fixtures that start real processes keep their own order. Every test runs on
# the offscreen Qt platform, started by run-isolated.sh with a fresh private
# runtime folder, config folder and program folder of its own (values a test
# sets in code win), so that tests run with ctest -j never share named objects
# or stores. The label "threads" puts a test that crosses threads into the
# ThreadSanitizer run (docs/checks.md).
function(cfgp_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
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
    add_test(NAME ${name} COMMAND ${CFGP_RUN_ISOLATED} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp"
        LABELS "${T_LABELS}" TIMEOUT 600)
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
