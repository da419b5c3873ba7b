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
# Text, pictures, sound and the store are the browser's own (Canvas 2D, createImageBitmap, Web
# Audio, IndexedDB): no FreeType, HarfBuzz, SDL_ttf, libsndfile, SQLite or zlib.
packages=(libsdl2 libsdl2-image libxml2)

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

# Every library is optimised for size (-Oz): the module is downloaded on the first visit, and
# the libraries' share of a frame's time is too small to tell -Oz from -O3 (the game's own code,
# the bulk of it, stays at -O3: at -Oz its frames took 1.75 times as long).
cmake_lib() {
  local name="$1" src="$2"
  shift 2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" \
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

build_sdl2() {
  local src
  src="$(fetch_source libsdl2)" || return 1
  # Lean: without the software renderer, the pixel format blitters and YUV, which the game's
  # WebGL renderer never uses (a surface becomes a texture in its own format), and which were
  # about a tenth of the module.
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG -DSDL_LEAN_AND_MEAN=1"
}

build_sdl2_image() {
  # PNG only: the game's pictures are PNG, and every other loader would be in the module.
  local src f off=()
  src="$(fetch_source libsdl2-image)" || return 1
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_lib sdl2-image "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON "${off[@]}" -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$root/lib/cmake/SDL2"
}

build_libxml2() {
  # Threads stay on: with them off 2.9.14 does not compile, and emscripten's stubs cover them.
  local src
  src="$(fetch_source libxml2)" || return 1
  cmake_lib libxml2 "$src" -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_THREADS=ON \
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_MODULES=OFF \
    -DLIBXML2_WITH_HTML=OFF -DLIBXML2_WITH_XPATH=OFF -DLIBXML2_WITH_XPTR=OFF -DLIBXML2_WITH_XINCLUDE=OFF \
    -DLIBXML2_WITH_SCHEMAS=OFF -DLIBXML2_WITH_SCHEMATRON=OFF -DLIBXML2_WITH_C14N=OFF -DLIBXML2_WITH_CATALOG=OFF \
    -DLIBXML2_WITH_PATTERN=OFF -DLIBXML2_WITH_READER=OFF -DLIBXML2_WITH_WRITER=OFF -DLIBXML2_WITH_DEBUG=OFF
}

build sdl2 build_sdl2
build sdl2-image build_sdl2_image
build libxml2 build_libxml2

{
  printf '# built %s with emscripten %s, %s jobs, %s s\n' "$(date -u +%FT%TZ)" "$emcc_version" "$jobs" \
    "$((SECONDS - started))"
  cat "$root/versions.txt.part"
} >"$root/versions.txt"
rm -f "$root/versions.txt.part"
mv "$root" "$prefix"
say "done in $((SECONDS - started)) s"
echo "$prefix"
