#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages into PREFIX (the first argument),
# once: scripts/web keys PREFIX by the versions and this file, so a change here builds them anew.
# Never emscripten's ports: they download from elsewhere.
# Position-independent objects are refused: the packaged llvm-nm cannot read them, and emcc stops.
set -euo pipefail
prefix=$1
sources=$2
jobs=${PLUMAGE_WEB_JOBS:-4}
flags="-O2 -msimd128 -msse2"
work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"

# Source packages, fetched once and unpacked (with Debian's patches) for every build.
packages=(zlib libpng1.6 freetype sqlite3 libsdl2 libsdl2-mixer box2d tinygltf highway)
mkdir -p "$sources"
(cd "$sources" && for p in "${packages[@]}"; do
  ls "${p}"_*.dsc >/dev/null 2>&1 || apt-get source -qq --download-only "$p"
done)
for dsc in "$sources"/*.dsc; do
  (cd "$work" && dpkg-source -q -x "$dsc" >/dev/null 2>&1)
done
src() { ls -d "$work/$1"-[0-9]*/ | head -n 1; }

cm() {  # cmake build and install of the tree $1 with options
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" >"$dir/configure.log"
  cmake --build "$dir/build-web" -j"$jobs" >"$dir/build.log"
  cmake --install "$dir/build-web" >/dev/null
}

step() { echo "web deps: $*" >&2; }

step zlib
(cd "$(src zlib)" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >configure.log &&
  emmake make -j"$jobs" install >build.log)

step libpng
cm "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"

step freetype
cm "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"  # one zlib, not its own copy as well

step sqlite
# The amalgamation is generated natively (it needs tclsh), then compiled for the browser.
s=$(src sqlite3)
(cd "$s" && mkdir -p native && cd native && ../configure >configure.log && make sqlite3.c >build.log)
emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$s/native/sqlite3.c" -o "$s/sqlite3.o"
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" "$s/sqlite3.o"
cp "$s/native/sqlite3.h" "$s/native/sqlite3ext.h" "$prefix/include/"

step SDL2
cm "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

step SDL2_mixer
cm "$(src libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# Its CMake build writes no pkg-config file; the game finds it as on Debian.
[[ -f "$prefix/lib/pkgconfig/SDL2_mixer.pc" ]] || cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SDL2_mixer
Description: mixer library for SDL2
Version: 2.6.2
Requires: sdl2
Libs: -L\${libdir} -lSDL2_mixer
Cflags: -I\${includedir}/SDL2
PC

step box2d
cm "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

step nlohmann-json
# Headers only: Debian's installed copy is the same on every architecture.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

step tinygltf
# The game decodes no pictures through it (it skips a glTF's images), so stb stays out.
cm "$(src tinygltf)" -DTINYGLTF_BUILD_LOADER_EXAMPLE=OFF -DTINYGLTF_BUILD_GL_EXAMPLES=OFF \
  -DTINYGLTF_BUILD_VALIDATOR_EXAMPLE=OFF -DBUILD_TESTING=OFF -Dstb_INCLUDE_DIRS="$prefix/include" -Dstb_LIBRARY= \
  -DCMAKE_CXX_FLAGS="$flags -DTINYGLTF_NO_STB_IMAGE -DTINYGLTF_NO_STB_IMAGE_WRITE"

step highway
# The photo filters' vector passes: on WebAssembly its SIMD128 target, picked at build time.
cm "$(src highway)" -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF -DHWY_FORCE_STATIC_LIBS=ON

step googletest
gt=$work/googletest
cp -r /usr/src/googletest "$gt"
cm "$gt" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS="$flags -fexceptions"

rm -rf "$work"
step "done: $prefix"
