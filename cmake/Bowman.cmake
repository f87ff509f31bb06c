# Helpers that keep each folder's CMakeLists.txt down to its name and its dependencies.

function(bowman_add_folder dir)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${dir} is listed as a folder of the build but has no CMakeLists.txt")
  endif()
  add_subdirectory(${PROJECT_SOURCE_DIR}/${dir})
endfunction()

# A library's tests, when it has any: tests/ mirrors src/.
function(bowman_add_tests dir)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${dir})
  endif()
endfunction()

# bowman_library(<target> [SOURCES names...] [EXCLUDE names...] [DEPS public deps...] [PRIVATE_DEPS deps...])
# Sources are the folder's .cpp files (or the SOURCES named, without their extension), less those
# EXCLUDE names; headers are included as "platform/scene/Scene.h". A folder may hold a second
# library this way when part of it sits above other folders in the dependency order.
function(bowman_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(sources)
    set(headers)
    foreach(name IN LISTS ARG_SOURCES)
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
      list(APPEND headers ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(name IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    list(REMOVE_ITEM headers ${CMAKE_CURRENT_SOURCE_DIR}/${name}.h)
  endforeach()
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

# bowman_test(<label> [GL] [DEPS libs...]); GL marks programs that open an OpenGL context.
# One GoogleTest program per test folder; every test carries the folder's label. A folder whose
# tests use content types has a Main.cpp that registers them before running the tests.
function(bowman_test label)
  cmake_parse_arguments(ARG "GL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target test_${label})
  if(TARGET ${target})
    set(target test_${label}_game)
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Main.cpp)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    BOWMAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BOWMAN_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/tests/content"
    BOWMAN_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(properties LABELS ${label})
  if(ARG_GL AND BOWMAN_SANITIZE)
    # Mesa's drivers leak on unload and are gone from the stacks by exit, so their leaks cannot
    # be suppressed by name: leak checking is off for programs that open GL.
    list(APPEND properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

# bowman_executable(<target> [DEPS libs...]): sources are the folder's .cpp files.
function(bowman_executable target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# bowman_benchmark(<name> [DEPS libs...]): bin/bench_<name> from the folder's .cpp files,
# on Google Benchmark (with its main unless a source defines one and passes NO_MAIN).
function(bowman_benchmark name)
  cmake_parse_arguments(ARG "NO_MAIN" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${sources})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()
