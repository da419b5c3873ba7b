#!/usr/bin/env bash
# Builds the game's C libraries for the web (WebAssembly, Debian's emscripten) from Debian
# source packages and prints the folder they are installed in (include/, lib/).
#
# Sources come only from `apt-get source` through a private APT configuration: its own
# sources list with deb-src entries for the mirrors this machine's deb entries use, its own
# lists and cache folders, passed as APT_CONFIG. The system's APT setup is not touched.
#
# The result lives outside the clone, in $ZW_WEB_CACHE (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/zwquiz/web-libs), in a folder named after a hash of the
# source versions offered, the emscripten version and this script, so it is built once and
# reused by later builds and CI runs on the same machine. A lock serialises concurrent runs;
# a build goes into a temporary folder that is renamed into place only when complete.
#
# Options: --print-key (print the folder name that the current versions give, build nothing)
# Environment: ZW_JOBS (parallel jobs, default: all cores), ZW_WEB_CACHE.
# Progress goes to stderr; the only line on stdout is the installed folder.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${ZW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zwquiz/web-libs}"
jobs="${ZW_JOBS:-$(nproc)}"
say() { echo "web-libs: $*" >&2; }

# Source package name -> the library it gives.
packages=(zlib freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image libxml2 sqlite3 libsndfile)

mkdir -p "$cache"
exec 9>"$cache/lock"
if ! flock -n 9; then
  say "another build of the web libraries is running; waiting for it"
  flock 9
fi

# ---- the private APT configuration ----
apt_dir="$cache/apt"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" "$apt_dir/lists/partial" \
         "$apt_dir/cache/archives/partial"
python3 "$here/apt-sources.py" >"$apt_dir/etc/sources.list.new"
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/etc/sources.list";
Dir::Etc::SourceParts "$apt_dir/etc/sources.list.d";
Dir::Etc::Preferences "$apt_dir/etc/preferences";
Dir::Etc::PreferencesParts "$apt_dir/etc/preferences.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
stamp="$apt_dir/lists/.updated"
# The lists are refreshed when the mirrors changed or once a day; offline, old lists serve.
if ! cmp -s "$apt_dir/etc/sources.list.new" "$apt_dir/etc/sources.list" ||
   [[ ! -e "$stamp" || -n "$(find "$stamp" -mmin +1440)" ]]; then
  mv "$apt_dir/etc/sources.list.new" "$apt_dir/etc/sources.list"
  say "updating the private source lists"
  if apt-get update -qq >&2; then touch "$stamp"
  elif [[ ! -e "$stamp" ]]; then say "apt-get update failed and there are no older lists"; exit 1
  else say "apt-get update failed; using the lists from before"; fi
else
  rm -f "$apt_dir/etc/sources.list.new"
fi

# Every version the mirrors offer of a source package, newest first.
versions_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package:/{ok = ($2 == p)} ok && /^Version:/{print $2}' |
    sort -u | sort -r -V
}

emcc_version="$(dpkg-query -W -f='${Version}' emscripten)"
key_text="emscripten $emcc_version"$'\n'"$(sha256sum "$0" "$here/apt-sources.py" | cut -d' ' -f1)"
for p in "${packages[@]}"; do
  v="$(versions_of "$p" | tr '\n' ' ')"
  [[ -n "$v" ]] || { say "no source package $p on the mirrors"; exit 1; }
  key_text+=$'\n'"$p $v"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
if [[ "${1:-}" == "--print-key" ]]; then echo "$key"; exit 0; fi
prefix="$cache/$key"
if [[ -e "$prefix/versions.txt" ]]; then
  echo "$prefix"
  exit 0
fi

# ---- a cold build ----
# Under the lock no other build runs: a build folder still here is from one that was killed.
rm -rf "$cache"/build.*
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
work="$(mktemp -d "$cache/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
stage="$work/stage"           # DESTDIR: files land in $stage$prefix, so paths inside name $prefix
root="$stage$prefix"
mkdir -p "$root/include" "$root/lib/pkgconfig" "$work/src"
say "building into $prefix with $jobs jobs (a log per library in $work/*.log while it runs)"
started=$SECONDS

# Downloads and unpacks a source package (Debian's patches applied), newest version that the
# mirror really has; prints its folder.
fetch_source() {
  local p="$1" v dir
  for v in $(versions_of "$p"); do
    rm -rf "$work/src/$p" && mkdir -p "$work/src/$p"
    if (cd "$work/src/$p" && apt-get source -qq "$p=$v") >"$work/$p.fetch.log" 2>&1; then
      echo "$p $v" >>"$root/versions.txt.part"
      dir="$(find "$work/src/$p" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
      [[ -n "$dir" ]] || { say "cannot find the unpacked $p"; return 1; }
      echo "$dir"
      return 0
    fi
    say "$p $v is listed but not on the mirror; trying an older version"
  done
  say "no version of $p could be fetched (see $work/$p.fetch.log)"
  return 1
}

cmake_lib() {
  local name="$1" src="$2"
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$root" -DCMAKE_FIND_ROOT_PATH="$root" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$work/$name.log" 2>&1
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1
  DESTDIR="$stage" cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
}

build() {
  local name="$1" t=$SECONDS
  shift
  if ! "$@"; then
    say "building $name failed; the end of its log:"
    tail -n 30 "$work/$name.log" >&2 || true
    exit 1
  fi
  say "$name built in $((SECONDS - t)) s"
}

build_zlib() {
  # The dfsg tarball lacks a file that zlib's CMakeLists needs: compile the sources directly.
  local src
  src="$(fetch_source zlib)" || return 1
  (cd "$src" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
      inftrees trees uncompr zutil; do
     emcc -O2 -DHAVE_UNISTD_H -c "$f.c" -o "$work/zlib-$f.o" || exit 1
   done) >"$work/zlib.log" 2>&1 || return 1
  emar rcs "$root/lib/libz.a" "$work"/zlib-*.o
  cp "$src/zlib.h" "$src/zconf.h" "$root/include/"
}

build_freetype() {
  local src
  src="$(fetch_source freetype)" || return 1
  cmake_lib freetype "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$root"
}

build_harfbuzz() {
  local src
  src="$(fetch_source harfbuzz)" || return 1
  cmake_lib harfbuzz "$src" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}

build_sdl2() {
  local src
  src="$(fetch_source libsdl2)" || return 1
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_sdl2_ttf() {
  local src
  src="$(fetch_source libsdl2-ttf)" || return 1
  cmake_lib sdl2-ttf "$src" -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$root/lib/cmake/SDL2"
}

build_sdl2_image() {
  local src
  src="$(fetch_source libsdl2-image)" || return 1
  cmake_lib sdl2-image "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2_DIR="$root/lib/cmake/SDL2"
}

build_libxml2() {
  # Threads stay on: with them off 2.9.14 does not compile, and emscripten's stubs cover them.
  local src
  src="$(fetch_source libxml2)" || return 1
  cmake_lib libxml2 "$src" -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_THREADS=ON \
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_MODULES=OFF
}

build_sqlite() {
  # The amalgamation is generated on the host (needs tclsh), then compiled for the web.
  local src
  src="$(fetch_source sqlite3)" || return 1
  (mkdir -p "$work/sqlite-host" && cd "$work/sqlite-host" && "$src/configure" --disable-tcl >/dev/null &&
     make -j "$jobs" sqlite3.c sqlite3.h &&
     emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
       -c sqlite3.c -o sqlite3.o) >"$work/sqlite.log" 2>&1 || return 1
  emar rcs "$root/lib/libsqlite3.a" "$work/sqlite-host/sqlite3.o"
  cp "$work/sqlite-host/sqlite3.h" "$src/src/sqlite3ext.h" "$root/include/" 2>/dev/null ||
    cp "$work/sqlite-host/sqlite3.h" "$root/include/"
}

build_sndfile() {
  # No external codec libraries: WAV and the other built-in formats only.
  local src
  src="$(fetch_source libsndfile)" || return 1
  cmake_lib sndfile "$src" -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON
}

build zlib build_zlib
build freetype build_freetype
build harfbuzz build_harfbuzz
build sdl2 build_sdl2
build sdl2-ttf build_sdl2_ttf
build sdl2-image build_sdl2_image
build libxml2 build_libxml2
build sqlite build_sqlite
build sndfile build_sndfile

{
  printf '# built %s with emscripten %s, %s jobs, %s s\n' "$(date -u +%FT%TZ)" "$emcc_version" "$jobs" \
    "$((SECONDS - started))"
  cat "$root/versions.txt.part"
} >"$root/versions.txt"
rm -f "$root/versions.txt.part"
mv "$root" "$prefix"
say "done in $((SECONDS - started)) s"
echo "$prefix"
