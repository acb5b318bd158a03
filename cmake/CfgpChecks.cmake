# Build variants that hold the code to the house rules; CI turns them on one
# tree at a time (scripts/test.sh, docs/checks.md).
#   CFGP_WERROR  every compiler warning fails the build
#   CFGP_TSAN    ThreadSanitizer, for the tests that cross threads
#   CFGP_FUZZ    libFuzzer targets; every library in the tree is instrumented
#                for coverage, so the fuzzer sees the code it tests (clang)
option(CFGP_WERROR "Treat compiler warnings as errors" OFF)
option(CFGP_TSAN "Build with ThreadSanitizer" OFF)
option(CFGP_FUZZ "Build the libFuzzer targets, all code instrumented (clang only)" OFF)

if(CFGP_WERROR)
    # Sets COMPILE_WARNING_AS_ERROR on every target made after this point;
    # cmake --compile-no-warning-as-error overrides it for a local build.
    set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()

if(CFGP_TSAN)
    if(CFGP_SANITIZE OR CFGP_FUZZ)
        message(FATAL_ERROR "CFGP_TSAN cannot be combined with CFGP_SANITIZE or CFGP_FUZZ")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(CFGP_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CFGP_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # fuzzer-no-link: coverage counters and comparison hooks in every object,
    # the libFuzzer driver only in the fuzz targets (cfgp_add_fuzzer).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
