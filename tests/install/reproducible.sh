#!/usr/bin/env bash
# Two builds of one source give the same package, byte for byte: the package preset's build in this
# tree, and a second one of a copy of the tree in another folder, with the same SOURCE_DATE_EPOCH
# (the last commit's date, as the package build takes it).
# Usage: reproducible.sh PACKAGE_BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
name="zwquiz_${version}_$(dpkg --print-architecture).deb"
first="$build/$name"
[ -f "$first" ] || fail "no package $first"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# The copy: the files git knows of (committed or not, but not ignored), as the tree has them now.
mkdir "$tmp/copy"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
    | tar --null -T - -c | tar -x -C "$tmp/copy"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
(cd "$tmp/copy" && cmake --preset package >/dev/null && cmake --build --preset package -j 4 >"$tmp/build.log" 2>&1) \
    || { tail -30 "$tmp/build.log" >&2; fail "the second build failed"; }
second="$tmp/copy/build/package/$name"

sha256sum "$first" "$second"
if ! cmp -s "$first" "$second"; then
    # Which members and files differ, to start from.
    dpkg-deb --ctrl-tarfile "$first" | tar -xO ./md5sums >"$tmp/first.md5sums" || true
    dpkg-deb --ctrl-tarfile "$second" | tar -xO ./md5sums >"$tmp/second.md5sums" || true
    diff "$tmp/first.md5sums" "$tmp/second.md5sums" >&2 || true
    diff <(dpkg-deb --field "$first") <(dpkg-deb --field "$second") >&2 || true
    fail "the two builds differ"
fi
echo "reproducible: ok"
