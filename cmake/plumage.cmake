# One static library per source folder: every .cpp directly in src/DIR.
# DIR may be a ;-list of folders whose files need each other.
function(plumage_library name dirs)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    # Folder not populated yet: an empty target keeps the dependency graph valid.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# Files that keep per-function machine targets (SSE2, AVX2, Highway's per-target passes) or define
# the same kernel names for each of them: compiled alone in a unity build.
function(plumage_own_unit)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# One GoogleTest binary per tests/ folder, linked against the listed libraries.
function(plumage_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(EMSCRIPTEN)
    # Whole files of what the browser does not have (other processes' use of the machine).
    foreach(native IN LISTS web_native_files_${name})
      list(FILTER sources EXCLUDE REGEX "/${native}$")
    endforeach()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(PLUMAGE_SANITIZE)
    # The sanitizers watch the game's code, which the tests drive; the tests' own code is left
    # uninstrumented, which more than halves the compiling of a sanitized test binary.
    # PLUMAGE_SANITIZED tells them the game they drive is the slower, larger sanitized one.
    target_compile_options(${name} PRIVATE -fno-sanitize=address,undefined)
    target_compile_definitions(${name} PRIVATE PLUMAGE_SANITIZED=1)
  endif()
  target_compile_definitions(${name} PRIVATE
    PLUMAGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLUMAGE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(EMSCRIPTEN)
    plumage_web_test(${name} "${web_native_only_${name}}" "${web_open_${name}}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
