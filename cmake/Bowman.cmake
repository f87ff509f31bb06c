# Helpers that keep each folder's CMakeLists.txt down to its name and its dependencies.

function(bowman_add_folder dir)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir})
  endif()
endfunction()

# Types register themselves with the content registry from static initialisers, so our own
# libraries are linked whole: nothing else references a component only content creates.
function(bowman_wrap_deps out)
  set(result)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^bowman_")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# bowman_library(<target> [DEPS public deps...] [PRIVATE_DEPS deps...])
# Sources are the folder's .cpp files; headers are included as "platform/scene/Scene.h".
function(bowman_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  bowman_wrap_deps(ARG_DEPS ${ARG_DEPS})
  bowman_wrap_deps(ARG_PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# bowman_test(<label> [DEPS libs...])
# One GoogleTest program per test folder; every test carries the folder's label.
function(bowman_test label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target test_${label})
  if(TARGET ${target})
    set(target test_${label}_game)
  endif()
  bowman_wrap_deps(ARG_DEPS ${ARG_DEPS})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    BOWMAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BOWMAN_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/tests/content"
    BOWMAN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${label})
endfunction()

# bowman_executable(<target> [DEPS libs...]): sources are the folder's .cpp files.
function(bowman_executable target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  bowman_wrap_deps(ARG_DEPS ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# bowman_benchmark(<name> [DEPS libs...]): bin/bench_<name> from the folder's .cpp files,
# on Google Benchmark (with its main unless a source defines one and passes NO_MAIN).
function(bowman_benchmark name)
  cmake_parse_arguments(ARG "NO_MAIN" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  bowman_wrap_deps(ARG_DEPS ${ARG_DEPS})
  add_executable(bench_${name} ${sources})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()
