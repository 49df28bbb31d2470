#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages into PREFIX (the first argument),
# once: scripts/web keys PREFIX by the versions and this file, so a change here builds them anew.
# Never emscripten's ports: they download from elsewhere.
# No configure step: each library's ready configuration (or a few lines written here) stands in for it,
# and every object is compiled by one pool of jobs, with the flags emcc itself would pass to clang.
# Position-independent objects are refused: the packaged llvm-nm cannot read them, and emcc stops.
set -euo pipefail
prefix=$1
sources=$2
jobs=${PLUMAGE_WEB_JOBS:-4}
flags="-O2 -msimd128 -msse2 -DNDEBUG"
rm -rf "$prefix" "$prefix.work"
# The unpacked sources and the objects are scratch: in memory when there is room, since writing and
# deleting their thousands of files on a disk can take longer than compiling them; else by the prefix.
if [[ -d /dev/shm && -w /dev/shm ]] && (($(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > 1000000)); then
  work=$(mktemp -d /dev/shm/plumage-web-deps.XXXXXX)
else
  work=$prefix.work
fi
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/obj" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/lib/cmake" "$prefix/share/cmake"

step() { echo "web deps: $* (at $SECONDS s)" >&2; }

# Source packages, fetched once in one apt-get call and unpacked (with Debian's patches) side by side.
packages=(zlib libpng1.6 freetype sqlite3 libsdl2 libsdl2-mixer box2d tinygltf highway)
mkdir -p "$sources"
missing=()
for p in "${packages[@]}"; do
  ls "$sources/${p}"_*.dsc >/dev/null 2>&1 || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  step "fetching ${missing[*]}"
  (cd "$sources" && apt-get source -qq --download-only "${missing[@]}")
fi
step "unpacking"
pids=()
for p in "${packages[@]}"; do
  dsc=$(ls "$sources/${p}"_*.dsc | tail -n 1)
  (cd "$work" && dpkg-source -q -x "$dsc" >"$p.unpack.log" 2>&1 || { cat "$p.unpack.log" >&2 && exit 1; }) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
cp -r /usr/src/googletest "$work/googletest"
src() { ls -d "$work/$1"-[0-9]*/ | head -n 1 | sed 's:/$::'; }
zlib=$(src zlib) png=$(src libpng1.6) ft=$(src freetype) sqlite=$(src sqlite3) sdl=$(src libsdl2)
mixer=$(src libsdl2-mixer) box2d=$(src box2d) gltf=$(src tinygltf) hwy=$(src highway) gtest=$work/googletest

# emcc's own compile is clang with these flags; calling clang directly spares a Python start per object.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
echo 'int x;' >"$work/probe.c"
probe=$(cd "$work" && emcc -v -c probe.c -o probe.o 2>&1)
cc=$(grep -m 1 -o '^ *"[^"]*clang[^"]*"' <<<"$probe" | tr -d ' "')
cxx=${cc%/*}/clang++${cc##*/clang}
ar=${cc%/*}/llvm-ar${cc##*/clang}
[[ -x $cc && -x $cxx && -x $ar ]] || { echo "web deps: no clang behind emcc ($cc)" >&2; exit 1; }
base=$(emcc $flags --cflags)
base_eh=$(emcc $flags -fexceptions --cflags)
export cc cxx base base_eh

step "configuring"
# zlib: what its configure finds on emscripten.
sed -i -e 's|#ifdef HAVE_UNISTD_H.*|#if 1    /* was set to #if 1 by ./configure */|' \
  -e 's|#ifdef HAVE_STDARG_H.*|#if 1    /* was set to #if 1 by ./configure */|' "$zlib/zconf.h"
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

# libpng: the prebuilt default configuration, tied to this zlib as its CMake build does.
zvernum=$(sed -n 's/^#define ZLIB_VERNUM \(0x[0-9a-f]*\).*/\1/p' "$zlib/zlib.h")
sed "s|^#define PNG_ZLIB_VERNUM 0.*|#define PNG_ZLIB_VERNUM $zvernum|" "$png/scripts/pnglibconf.h.prebuilt" >"$png/pnglibconf.h"
mkdir -p "$prefix/include/libpng16"
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/libpng16/"
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/"

# FreeType: the Unix configuration, zlib from above, and the modules for the game's TrueType fonts: the
# auto-hinter (its light hinting), the TrueType driver, SFNT tables, glyph names and the smooth rasterizer.
mkdir -p "$work/ftconfig/freetype/config"
sed -e 's/#undef \+HAVE_UNISTD_H/#define HAVE_UNISTD_H 1/' -e 's/#undef \+HAVE_FCNTL_H/#define HAVE_FCNTL_H 1/' \
  "$ft/builds/unix/ftconfig.h.in" >"$work/ftconfig/freetype/config/ftconfig.h"
sed 's|/\* #define FT_CONFIG_OPTION_SYSTEM_ZLIB \*/|#define FT_CONFIG_OPTION_SYSTEM_ZLIB|' \
  "$ft/include/freetype/config/ftoption.h" >"$work/ftconfig/freetype/config/ftoption.h"
ft_modules=(autofit truetype sfnt psnames smooth)
printf 'FT_USE_MODULE( %s )\n' "FT_Module_Class, autofit_module_class" "FT_Driver_ClassRec, tt_driver_class" \
  "FT_Module_Class, sfnt_module_class" "FT_Module_Class, psnames_module_class" \
  "FT_Renderer_Class, ft_smooth_renderer_class" >"$work/ftconfig/freetype/config/ftmodule.h"
mkdir -p "$prefix/include/freetype2"
cp -r "$ft/include/." "$prefix/include/freetype2/"
cp "$work/ftconfig/freetype/config/"*.h "$prefix/include/freetype2/freetype/config/"

# SQLite: the amalgamation is generated natively by a job below (it needs tclsh and a host compiler).
# SDL2: its emscripten configuration, with what SDL's CMake build finds there besides: the C library,
# the dummy and offscreen video drivers (the tests under Node open the dummy one), no loading of objects.
cfg=$sdl/include/SDL_config_emscripten.h
grep -q '^#define SDL_LOADSO_DLOPEN 1' "$cfg" && grep -q '^#endif /\* _SDL_config_emscripten_h_ \*/' "$cfg"
sed -i -e 's/^#define SDL_LOADSO_DLOPEN 1/#define SDL_LOADSO_DUMMY 1/' -e '/^#endif \/\* _SDL_config_emscripten_h_ \*\//d' "$cfg"
cat >>"$cfg" <<'H'
#define HAVE_LIBC 1
#define HAVE_FLOAT_H 1
#define HAVE_STDDEF_H 1
#define HAVE_FOPEN64 1
#define HAVE_GETAUXVAL 1
#define HAVE_INDEX 1
#define HAVE_RINDEX 1
#define HAVE_STRCASESTR 1
#define HAVE__EXIT 1
#define HAVE_O_CLOEXEC 1
#define HAVE_POLL 1
#define SDL_JOYSTICK_VIRTUAL 1
#define SDL_VIDEO_DRIVER_DUMMY 1
#define SDL_VIDEO_DRIVER_OFFSCREEN 1

#endif /* _SDL_config_emscripten_h_ */
H
mkdir -p "$prefix/include/SDL2"
cp "$sdl/include/"*.h "$prefix/include/SDL2/"
cp "$mixer/include/SDL_mixer.h" "$prefix/include/SDL2/"

# Headers only: Debian's installed nlohmann-json is the same on every architecture (tinygltf uses it).
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
cp -r "$box2d/include/box2d" "$prefix/include/"
cp "$gltf/tiny_gltf.h" "$prefix/include/"
(cd "$hwy" && find hwy -name '*.h' ! -path 'hwy/tests/*' ! -path 'hwy/contrib/*' ! -path 'hwy/examples/*' -exec cp --parents {} "$prefix/include/" \;)
cp -r "$gtest/googletest/include/gtest" "$gtest/googlemock/include/gmock" "$prefix/include/"

# Each library's flags past emcc's: its defines and includes, as its own build gives them.
export cflags_z="-D_LARGEFILE64_SOURCE=1 -DHAVE_HIDDEN"
export cflags_png16="-I$prefix/include"
export cflags_freetype="-DFT2_BUILD_LIBRARY -fvisibility=hidden -I$work/ftconfig -I$ft/include -I$prefix/include"
export cflags_sqlite3="-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0"
export cflags_SDL2="-DSDL_STATIC_LIB -DSDL_BUILD_MAJOR_VERSION=2 -DSDL_BUILD_MINOR_VERSION=26 -DSDL_BUILD_MICRO_VERSION=5
  -fno-strict-aliasing -fvisibility=hidden -I$sdl/include -idirafter $sdl/src/video/khronos"
export cflags_SDL2_mixer="-DBUILD_SDL -DMUSIC_OGG -DMUSIC_WAV -DOGG_USE_STB -DSDL_BUILD_MAJOR_VERSION=2
  -DSDL_BUILD_MICRO_VERSION=2 -DSDL_BUILD_MINOR_VERSION=6 -fvisibility=hidden -I$mixer/include -I$mixer/src
  -I$mixer/src/codecs -I$prefix/include/SDL2"
export cflags_box2d="-fvisibility=hidden -fvisibility-inlines-hidden -std=c++11 -I$box2d/include -I$box2d/src"
export cflags_tinygltf="-DTINYGLTF_NO_STB_IMAGE -DTINYGLTF_NO_STB_IMAGE_WRITE -std=gnu++11 -I$gltf -isystem $prefix/include"
export cflags_hwy="-DHWY_STATIC_DEFINE -fvisibility=hidden -fvisibility-inlines-hidden -Wno-builtin-macro-redefined
  -D__DATE__=\"redacted\" -D__TIMESTAMP__=\"redacted\" -D__TIME__=\"redacted\" -fmerge-all-constants -fno-cxx-exceptions
  -fno-slp-vectorize -fno-vectorize -fmath-errno -fno-exceptions -matomics -std=c++11 -I$hwy"
gt_flags="-fexceptions -DGTEST_HAS_PTHREAD=0 -std=c++11 -isystem $gtest/googletest/include -isystem $gtest/googletest"
export cflags_gtest=$gt_flags cflags_gtest_main=$gt_flags
export cflags_gmock="$gt_flags -isystem $gtest/googlemock/include -isystem $gtest/googlemock"
export cflags_gmock_main=$cflags_gmock
export work sqlite

# One object: LIBRARY SOURCE, into obj/LIBRARY/ (named by its path, so like-named files stay apart).
compile() {
  local lib=$1 src=$2 var=cflags_$1 compiler=$cc base_flags=$base
  [[ $src == *.c ]] || compiler=$cxx
  [[ $lib == g[mt]* ]] && base_flags=$base_eh
  if [[ $lib == sqlite3 ]]; then
    # The amalgamation, made as its own makefile makes it (the configured one matches it byte for byte).
    mkdir -p "$work/sqlite-native"
    (cd "$work/sqlite-native" && make -s -f "$sqlite/main.mk" TOP="$sqlite" BCC="cc -O2" TCC=cc TCLSH_CMD=tclsh \
      NAWK=awk OPTS=-DSQLITE_ENABLE_MATH_FUNCTIONS sqlite3.c >make.log 2>&1) || {
      cat "$work/sqlite-native/make.log" >&2
      exit 255
    }
  fi
  local obj
  obj=$work/obj/$lib/$(echo "$src" | tr / _).o
  mkdir -p "$work/obj/$lib"
  # shellcheck disable=SC2086  # the flags are words
  if ! "$compiler" $base_flags ${!var} -w -c "$src" -o "$obj" 2>"$obj.log"; then
    echo "web deps: $lib: $src failed:" >&2
    cat "$obj.log" >&2
    exit 255
  fi
}
export -f compile

jobs_file=$work/jobs
list() {  # LIBRARY DIR FILE...: sources relative to DIR
  local lib=$1 dir=$2
  shift 2
  (cd "$dir" && for f in "$@"; do
    [[ -f $f ]] || { echo "web deps: $lib: no $dir/$f" >&2; exit 1; }
    echo "$lib $dir/$f"
  done) >>"$jobs_file"
}
# The longest first, so that two cores finish together.
echo "sqlite3 $work/sqlite-native/sqlite3.c" >"$jobs_file"
list gtest "$gtest/googletest/src" gtest-all.cc
list tinygltf "$gltf" tiny_gltf.cpp
list gmock "$gtest/googlemock/src" gmock-all.cc
list hwy "$hwy/hwy" aligned_allocator.cc nanobenchmark.cc per_target.cc print.cc targets.cc
list gtest_main "$gtest/googletest/src" gtest_main.cc
list gmock_main "$gtest/googlemock/src" gmock_main.cc
list box2d "$box2d/src" $(cd "$box2d/src" && ls */*.cpp)
list freetype "$ft" src/base/{ftbase,ftbbox,ftbdf,ftbitmap,ftcid,ftfstype,ftgasp,ftglyph,ftgxval}.c \
  src/base/{ftinit,ftmm,ftotval,ftpatent,ftpfr,ftstroke,ftsynth,fttype1,ftwinfnt,ftdebug}.c src/gzip/ftgzip.c \
  builds/unix/ftsystem.c $(for m in "${ft_modules[@]}"; do echo "src/$m/$m.c"; done)
# SDL2: the core and the parts its emscripten configuration names (with the dummy video and audio drivers).
list SDL2 "$sdl/src" $(cd "$sdl/src" && ls ./*.c atomic/*.c audio/*.c cpuinfo/*.c dynapi/*.c events/*.c file/*.c \
  joystick/*.c haptic/*.c hidapi/*.c libm/*.c locale/*.c misc/*.c power/*.c render/*.c sensor/*.c stdlib/*.c \
  thread/*.c timer/*.c video/*.c video/yuv2rgb/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c \
  filesystem/emscripten/*.c haptic/dummy/*.c joystick/emscripten/*.c joystick/virtual/*.c loadso/dummy/*.c locale/emscripten/*.c \
  misc/emscripten/*.c power/emscripten/*.c render/software/*.c render/opengles2/*.c sensor/dummy/*.c \
  thread/generic/*.c timer/unix/*.c video/emscripten/*.c video/dummy/*.c video/offscreen/*.c)
# SDL2_mixer: Ogg Vorbis (stb_vorbis) and WAVE, the formats of the game's sounds (and the ID3 tags that
# WAVE files may carry); no other decoder.
list SDL2_mixer "$mixer/src" mixer.c music.c effect_position.c effect_stereoreverse.c effects_internal.c utils.c \
  codecs/load_aiff.c codecs/load_voc.c codecs/mp3utils.c codecs/music_ogg_stb.c codecs/music_wav.c
list png16 "$png" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c \
  pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
list z "$zlib" adler32.c crc32.c deflate.c infback.c inffast.c inflate.c inftrees.c trees.c zutil.c compress.c \
  uncompr.c gzclose.c gzlib.c gzread.c gzwrite.c

step "compiling $(wc -l <"$jobs_file") objects with $jobs jobs"
xargs -P "$jobs" -L 1 bash -c 'compile "$@"' _ <"$jobs_file"
cp "$work/sqlite-native/sqlite3.h" "$work/sqlite-native/sqlite3ext.h" "$prefix/include/"

step "archiving"
for lib in $(cut -d' ' -f1 "$jobs_file" | uniq); do
  "$ar" rcs "$prefix/lib/lib$lib.a" "$work/obj/$lib/"*.o &
done
wait

# What the game's CMake finds: pkg-config files for SDL2, SDL2_mixer and Highway; CMake packages for box2d,
# tinygltf and googletest (zlib, libpng, FreeType and SQLite through CMake's own modules).
pc() {  # NAME VERSION LIBS CFLAGS [REQUIRES]
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for the browser build
Version: $2
Requires: ${5:-}
Libs: -L\${libdir} $3
Cflags: $4
PC
}
pc sdl2 2.26.5 "-lSDL2 -lm" "-I\${includedir} -I\${includedir}/SDL2"
pc SDL2_mixer 2.6.2 "-lSDL2_mixer" "-I\${includedir}/SDL2" sdl2
pc libhwy 1.0.3 "-lhwy" "-I\${includedir} -DHWY_STATIC_DEFINE"
pc zlib 1.2.13 "-lz" "-I\${includedir}"
pc libpng16 1.6.39 "-lpng16" "-I\${includedir}/libpng16" zlib
pc freetype2 24.3.18 "-lfreetype" "-I\${includedir}/freetype2" zlib

package() {  # NAME VERSION BODY: a CMake package of imported static libraries
  mkdir -p "$prefix/lib/cmake/$1"
  printf '%s\n' "$3" >"$prefix/lib/cmake/$1/$1Config.cmake"
  cat >"$prefix/lib/cmake/$1/$1ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION $2)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CMAKE
}
imported() {  # TARGET LIBRARY [PROPERTY VALUE]...
  local target=$1 library=$2
  shift 2
  printf 'if(NOT TARGET %s)\n  add_library(%s STATIC IMPORTED)\n  set_target_properties(%s PROPERTIES\n' \
    "$target" "$target" "$target"
  printf '    IMPORTED_LOCATION "%s/lib/lib%s.a"\n    INTERFACE_INCLUDE_DIRECTORIES "%s/include"\n' \
    "$prefix" "$library" "$prefix"
  while [[ $# -gt 0 ]]; do
    printf '    %s "%s"\n' "$1" "$2"
    shift 2
  done
  printf '  )\nendif()\n'
}
package box2d 2.4.1 "$(imported box2d::box2d box2d)"
package TinyGLTF 2.7.0 "include(CMakeFindDependencyMacro)
find_dependency(nlohmann_json 3)
$(imported TinyGLTF::TinyGLTF tinygltf INTERFACE_LINK_LIBRARIES '\$<LINK_ONLY:nlohmann_json::nlohmann_json>')"
package GTest 1.12.1 "$(imported GTest::gtest gtest INTERFACE_COMPILE_OPTIONS -DGTEST_HAS_PTHREAD=0 \
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "$prefix/include")
$(imported GTest::gtest_main gtest_main INTERFACE_LINK_LIBRARIES GTest::gtest)
$(imported GTest::gmock gmock INTERFACE_LINK_LIBRARIES GTest::gtest)
$(imported GTest::gmock_main gmock_main INTERFACE_LINK_LIBRARIES GTest::gmock)"

step "done: $prefix"
