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
set(plumage_web_flags -fexceptions -msimd128 -msse2 -mtail-call)
add_compile_options(${plumage_web_flags} -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_link_options(${plumage_web_flags})
# tinygltf is built without stb (web/deps.sh); its header must say so where the game includes it.
add_compile_definitions(TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
