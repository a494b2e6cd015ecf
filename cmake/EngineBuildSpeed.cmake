# Build speed: every library of the engine compiles its sources in batches
# (unity builds) against one precompiled set of standard headers, so that the
# headers are parsed and their templates instantiated once per batch rather
# than once per file; test programs use a precompiled set with GoogleTest.
# Settings live here alone, so that a new library or a moved file is covered
# without an edit. File-local names (anonymous namespaces, static functions)
# must therefore differ between the files of one library.
#
# -DENGINE_UNITY_BUILD=OFF compiles file by file (to check that each file
# includes what it uses); ENGINE_UNITY_BATCH sets how many files share one
# batch (errors still name the original file and line); 0 puts each library
# in one batch, which shows every clash of file-local names at once.

option(ENGINE_UNITY_BUILD "Compile each library's sources in batches" ON)
set(ENGINE_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
option(ENGINE_PRECOMPILE_HEADERS "Precompile the standard library (and GoogleTest for tests)" ON)

# GCC inlines less in a large translation unit: past --param large-unit-insns
# (10,000 instructions by default) inlining may grow the unit by only 40%. A
# file alone seldom passes that size and a batch nearly always does, so a
# batch kept small hot calls out of line (the script reader's string_view
# comparisons among them) and parsed scripts with 18% more instructions than
# the same files compiled one by one. A batch counts as large only past the
# allowance of the files it holds (0: a whole library, never). GCC takes
# optimisation parameters from a precompiled header it uses, not from the
# command line, so the header holder below gets the same option.
set(ENGINE_UNITY_OPTIONS)
if(ENGINE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  if(ENGINE_UNITY_BATCH GREATER 0)
    math(EXPR unit_insns "${ENGINE_UNITY_BATCH} * 10000")
  else()
    set(unit_insns 100000000)
  endif()
  set(ENGINE_UNITY_OPTIONS --param=large-unit-insns=${unit_insns})
endif()

# The headers nearly every engine file includes.
set(ENGINE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdlib> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <utility> <vector>)
# Test programs add the test framework and what their fixtures use.
set(ENGINE_TEST_PCH_HEADERS ${ENGINE_PCH_HEADERS}
  <filesystem> <fstream> <sstream> <gtest/gtest.h>)

# Holders of the precompiled headers, which the other targets reuse: a
# precompiled header is valid only for the compiler options it was made with,
# and every engine target is built with the same ones. The fuzz programs add
# their own options and make no use of these.
if(ENGINE_PRECOMPILE_HEADERS)
  set(pch_source ${CMAKE_BINARY_DIR}/engine_pch/Precompiled.cpp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/engine_pch)
  if(NOT EXISTS ${pch_source})
    file(WRITE ${pch_source} "// Holds the precompiled headers only.\n")
  endif()
  add_library(engine_pch OBJECT ${pch_source})
  target_link_libraries(engine_pch PRIVATE engine_third_party)
  target_precompile_headers(engine_pch PRIVATE ${ENGINE_PCH_HEADERS})
  target_compile_options(engine_pch PRIVATE ${ENGINE_UNITY_OPTIONS})
endif()

# Called once GoogleTest has been found.
function(engine_test_pch)
  if(ENGINE_PRECOMPILE_HEADERS AND NOT TARGET engine_test_pch)
    add_library(engine_test_pch OBJECT ${CMAKE_BINARY_DIR}/engine_pch/Precompiled.cpp)
    target_link_libraries(engine_test_pch PRIVATE engine_third_party GTest::gtest)
    target_precompile_headers(engine_test_pch PRIVATE ${ENGINE_TEST_PCH_HEADERS})
  endif()
endfunction()

# engine_build_faster(<target> [TEST])
# Applies the batches and the shared precompiled headers to a target; TEST
# takes the test programs' set and compiles file by file, since test files
# reuse the same file-local names (scripts, fixtures) from file to file.
function(engine_build_faster target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ENGINE_UNITY_BUILD AND NOT ARG_TEST)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${ENGINE_UNITY_BATCH})
    target_compile_options(${target} PRIVATE ${ENGINE_UNITY_OPTIONS})
  endif()
  if(ENGINE_PRECOMPILE_HEADERS)
    if(ARG_TEST)
      engine_test_pch()
      target_precompile_headers(${target} REUSE_FROM engine_test_pch)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC 12 loses the system-header status of the library's inlined
        # string copies when they come from a precompiled header, and
        # reports its known false out-of-bounds and overflowing copies in
        # the test bodies.
        target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM engine_pch)
    endif()
  endif()
endfunction()
