# Helpers shared by every area of the tree.

# cb_add_library(NAME SOURCES ... DEPS ...): one static library per area, with src/ as include root.
function(cb_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # Paths into the tree hold for the build only: an installed library (the SDK) carries its own.
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src>)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC $<BUILD_INTERFACE:CB_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets">)
endfunction()

# cb_add_test(NAME SOURCES ... DEPS ...): one GoogleTest program per area, registered with CTest.
function(cb_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} cb_test_support GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null"
    TIMEOUT 300)
endfunction()

# cb_add_bench(NAME SOURCES ... DEPS ...): one Google Benchmark program per area.
function(cb_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Adds every listed sub-folder that has a CMakeLists.txt, so areas can land one at a time.
# CB_ONLY_AREAS (a list) restricts the build to some areas while others are being written.
set(CB_ONLY_AREAS "" CACHE STRING "Build only these areas (empty: all)")
function(cb_add_areas)
  foreach(area ${ARGN})
    if(CB_ONLY_AREAS AND NOT area IN_LIST CB_ONLY_AREAS)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
      add_subdirectory(${area})
    endif()
  endforeach()
endfunction()
