# The browser build (emcmake, from scripts/web): libraries from the prefix PLUMAGE_WEB_DEPS, which
# web/deps.sh builds from Debian's sources. Never emscripten's ports: they download from elsewhere.
if(NOT PLUMAGE_WEB_DEPS)
  message(FATAL_ERROR "PLUMAGE_WEB_DEPS must name the web libraries' prefix: build with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${PLUMAGE_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${PLUMAGE_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${PLUMAGE_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PLUMAGE_BENCH OFF CACHE BOOL "" FORCE)

# libc++ 13 has only <experimental/coroutine>: web/include/coroutine puts it in std. Symmetric
# transfer in the routines' awaiters needs tail calls; the SSE2 kernels run on WebAssembly SIMD.
# Only those tail calls: clang 14 also turns a call returning a struct through the caller's own stack
# into one (Matrix4::TRS came back zeroed, her transforms with it), so no sibling calls otherwise.
set(plumage_web_flags -fexceptions -msimd128 -msse2 -mtail-call -fno-optimize-sibling-calls)
add_compile_options(${plumage_web_flags} -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_link_options(${plumage_web_flags})
# tinygltf is built without stb (web/deps.sh); its header must say so where the game includes it.
add_compile_definitions(TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)

# Tests and the headless runner run under Node on the real file system. Debian's Node refuses the
# option emcmake passes (--experimental-wasm-threads), and its fetch would shadow emscripten's loader.
find_program(PLUMAGE_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PLUMAGE_NODE};--no-experimental-fetch CACHE STRING "" FORCE)
set(plumage_node_link_options -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
  -sEXIT_RUNTIME=1
  # Compiled at -O3 already: the link skips the optimiser's long passes, which cost more than the tests save.
  -O1)

# One test binary as one test under Node (a Node start a case would take longer than the cases),
# without the cases that the gtest filters NATIVE_ONLY and OPEN name (tests/CMakeLists.txt).
function(plumage_web_test name native_only open)
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE ${plumage_node_link_options})
  string(REPLACE ";" "" left_out "${native_only}:${open}")
  string(REGEX REPLACE "^:+|:+$" "" left_out "${left_out}")
  set(filter)
  if(left_out)
    set(filter --gtest_filter=-${left_out})
  endif()
  add_test(NAME web.${name} COMMAND ${name} ${filter})
  set_tests_properties(web.${name} PROPERTIES LABELS web TIMEOUT 600)
endfunction()
