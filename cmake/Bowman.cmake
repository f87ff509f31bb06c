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

# Types register themselves with the content registry from static initialisers, which the
# linker drops from an archive when nothing references them. So every executable links each of
# our static libraries it depends on whole, once: see bowman_link_whole below.
# Kept for callers that wrap their dependency lists; the lists pass through unchanged.
function(bowman_wrap_deps out)
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

# Collects the static bowman_* libraries `target` depends on, directly or transitively.
function(bowman_collect_archives target out)
  set(seen ${${out}})
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(deps ${target} ${prop})
    if(NOT deps)
      continue()
    endif()
    foreach(dep IN LISTS deps)
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:WHOLE_ARCHIVE,(.*)>$" "\\1" dep "${dep}")
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(NOT TARGET ${dep} OR dep IN_LIST seen)
        continue()
      endif()
      get_target_property(type ${dep} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND seen ${dep})
        bowman_collect_archives(${dep} seen)
      endif()
    endforeach()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(bowman_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    bowman_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Run once every target exists: whole-archive options ahead of the objects, so each archive's
# members are all in, and the ordinary link items that follow add nothing twice.
function(bowman_link_whole)
  bowman_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set(archives)
    bowman_collect_archives(${target} archives)
    set(files)
    foreach(lib IN LISTS archives)
      get_target_property(libtype ${lib} TYPE)
      if(libtype STREQUAL "STATIC_LIBRARY")
        list(APPEND files "$<TARGET_FILE:${lib}>")
      endif()
    endforeach()
    if(files)
      target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
    endif()
  endforeach()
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

# bowman_test(<label> [GL] [DEPS libs...]); GL marks programs that open an OpenGL context.
# One GoogleTest program per test folder; every test carries the folder's label.
function(bowman_test label)
  cmake_parse_arguments(ARG "GL" "" "DEPS" ${ARGN})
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
