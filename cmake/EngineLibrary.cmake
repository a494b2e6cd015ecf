# engine_library(<name> [DEPENDS libs...])
# Builds every .cpp below the current source folder into a static library
# "engine_<name>". Files are globbed so that adding a class to a subsystem
# needs no edit here.
function(engine_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(engine_${name} STATIC ${sources})
    target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(engine_${name} PUBLIC ${ARG_DEPENDS})
    engine_build_faster(engine_${name})
  else()
    # A subsystem with headers only so far.
    add_library(engine_${name} INTERFACE)
    target_include_directories(engine_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(engine_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# engine_test(<name> DEPENDS libs...)
# One test executable per test folder; every .cpp in it is part of it.
function(engine_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE ${ARG_DEPENDS} engine_test_support GTest::gtest GTest::gmock)
  engine_build_faster(tests_${name} TEST)
  gtest_discover_tests(tests_${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ENGINE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
