#!/usr/bin/env bash
# Debian's package checker, pedantic and with its information lines, on the package the package
# preset builds: no error, warning, information or pedantic line but the one below.
# Usage: lintian.sh PACKAGE_BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
deb="$build/zwquiz_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }

# The reader's warning about more answers than buttons keeps the game's fixed wording, which
# spells "accommodate" with one m.
allowed='^I: zwquiz: spelling-error-in-binary accomodate accommodate \[usr/games/zwquiz\]$'

out="$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1)" || true
echo "$out"
unexpected="$(echo "$out" | grep -E '^[A-Z]: ' | grep -vE "$allowed" || true)"
[ -z "$unexpected" ] || { echo "FAIL: lintian reports:" >&2; echo "$unexpected" >&2; exit 1; }
echo "lintian: ok"
