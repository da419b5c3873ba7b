#!/usr/bin/env bash
# The Debian package that the package preset builds: its control fields, its files, its
# dependencies (every linked library's package, the libraries loaded by name, the fonts), the
# game unpacked from it into a temporary root running from /usr/games there, and its manual page.
# Usage: package.sh PACKAGE_BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
. "$(dirname "$0")/installed_game.sh"
source_dir="$(cd "$here/../.." && pwd)"
deb="$build/zwquiz_${version}_$(dpkg --print-architecture).deb"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
[ -f "$deb" ] || fail "no package $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zwquiz ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = games ] \
    || fail "control fields: $(dpkg-deb --field "$deb")"
# The maintainer and home page are the build's settings.
cache="$build/CMakeCache.txt"
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
[ "$(field Maintainer)" = "$(setting ZW_MAINTAINER)" ] && [ "$(field Homepage)" = "$(setting ZW_HOMEPAGE)" ] \
    || fail "Maintainer '$(field Maintainer)' or Homepage '$(field Homepage)' is not the build's setting"

# The files: the game in usr/games, its assets (every file of assets/ but the authors' notes) in
# usr/share/games/zwquiz, the menu entry, metainfo, icons, manual page and documents, and nothing
# else (no headers, libraries, tests).
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort > "$tmp/files"
{
    echo usr/games/zwquiz
    (cd "$source_dir/assets" && find . -type f ! -name '*.md' | sed 's|^\./|usr/share/games/zwquiz/|')
    echo usr/share/man/man6/zwquiz.6.gz
    echo usr/share/applications/org.zwquiz.ZWQuiz.desktop
    echo usr/share/metainfo/org.zwquiz.ZWQuiz.metainfo.xml
    echo usr/share/icons/hicolor/scalable/apps/org.zwquiz.ZWQuiz.svg
    for size in 16 22 24 32 48 64 128 256 512; do echo "usr/share/icons/hicolor/${size}x${size}/apps/org.zwquiz.ZWQuiz.png"; done
    printf 'usr/share/doc/zwquiz/%s\n' CREDITS.md README.md question-lists.md copyright changelog.gz
} | sort > "$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" || fail "the package's files differ from the expected list"

# The dependencies: the package of every library the game links, found here by its soname.
# owner SONAME: the package that holds that library here (under /usr/lib or, merged, /lib).
owner() {
    local real; real="$(readlink -f "$(ldconfig -p | awk -v n="$1" '$1 == n {print $NF; exit}')")"
    [ -n "$real" ] || fail "cannot find $1 here"
    { dpkg-query -S "$real" 2>/dev/null || dpkg-query -S "${real#/usr}" 2>/dev/null; } | head -1 | cut -d: -f1
}
depends="$(field Depends)"
echo "Depends: $depends"
names="$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')"
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$tmp" ./usr/games/zwquiz
needed="$(readelf -d "$tmp/usr/games/zwquiz" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
# The libraries loaded by name stay out of the game's start.
! echo "$needed" | grep -E '^lib(curl|minizip|xlsxwriter)\.' || fail "the game links a library it should load by name"
for soname in $needed; do
    pkg="$(owner "$soname")"
    [ -n "$pkg" ] || fail "no package holds $soname here"
    echo "$names" | grep -qx "$pkg" || fail "$soname is in $pkg, which the package does not depend on"
done
# What is not linked: libcurl, loaded on the first web request, the workbook libraries, loaded
# when convert opens or writes a workbook, and the fonts the text is drawn in.
for pkg in "$(owner libcurl.so.4)" "$(owner libminizip.so.1)" "$(owner libxlsxwriter.so.4)" fonts-noto-cjk; do
    echo "$names" | grep -qx "$pkg" || fail "no dependency on $pkg"
done
! echo "$names" | grep -qE -- '-dev$|^libasan|^libubsan' || fail "a build-only package among the dependencies"

# Unpacked as dpkg would install it, the game runs from its own folders.
dpkg-deb -x "$deb" "$tmp/root"
check_installed "$tmp/root/usr" games share/games/zwquiz
check_icons "$tmp/root/usr"
check_manual "$tmp/root/usr/share/man/man6/zwquiz.6.gz" "$tmp/root/usr/games/zwquiz"
echo "package: ok ($(stat -c %s "$deb") bytes)"
