#!/usr/bin/env bash
# `cmake --install` of this build into a temporary prefix: the installed game runs from any folder
# on its installed assets, and the menu entry, metainfo, icons and documents are where menus and
# software centres look.
# Usage: install_prefix.sh BUILD_DIR
set -euo pipefail
build="$1"
. "$(dirname "$0")/installed_game.sh"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
check_installed "$prefix"
check_icons "$prefix"
for f in share/applications/org.zwquiz.ZWQuiz.desktop share/metainfo/org.zwquiz.ZWQuiz.metainfo.xml \
         share/doc/zwquiz/CREDITS.md share/doc/zwquiz/README.md share/doc/zwquiz/copyright \
         share/doc/zwquiz/changelog.gz; do
    [ -s "$prefix/$f" ] || fail "no $f"
done
check_manual "$prefix/share/man/man6/zwquiz.6.gz" "$prefix/bin/zwquiz"
# The authors' notes in the asset folders stay in the source tree.
! find "$prefix/share/zwquiz" -name '*.md' | grep -q . || fail "notes installed among the assets"
echo "install into a prefix: ok"
