# Checks on an installed copy of the game, sourced by the install and package tests.
# check_installed ROOT [GAMES ASSETS]: ROOT/bin/zwquiz and its assets in ROOT/share/zwquiz as
# `cmake --install --prefix ROOT` puts them, or the folders GAMES and ASSETS below ROOT instead
# (the package's games/ and share/games/zwquiz, ROOT being its usr/).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The start menu's title in a dump of a one-second headless run from another folder.
menu_title() {
    python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["scene"] == "ZW_StartMenu", d["scene"]
title = {o["path"]: o for o in d["objects"]}["Canvas/Title"]
assert title["shown"], title
print(title["text"])'
}

check_installed() {
    local root="$1" games="${2:-bin}" assets="${3:-share/zwquiz}"
    local bin="$root/$games/zwquiz" away
    away="$(mktemp -d)"
    [ -x "$bin" ] || fail "no executable at $games/zwquiz"
    [ -f "$root/$assets/scenes/ZW_StartMenu.json" ] || fail "no assets in $assets"

    # Started from an unrelated folder, with nothing pointing it at its assets, it reaches the start menu.
    local title
    title="$(cd "$away" && env -u ZW_ASSETS "$bin" --headless --seconds 1 --dump - 2>"$away/err.txt" | menu_title)" \
        || { cat "$away/err.txt" >&2; fail "the installed game did not reach the start menu"; }
    [ "$title" = "ZW 問答" ] || fail "start menu title '$title'"
    # ... from the installed assets, not from the tree it was built from: a change to the installed
    # copy shows.
    sed -i 's/"text": "ZW 問答"/"text": "ZW 問答 installed"/' "$root/$assets/scenes/ZW_StartMenu.json"
    title="$(cd "$away" && env -u ZW_ASSETS "$bin" --headless --seconds 1 --dump - 2>/dev/null | menu_title)"
    [ "$title" = "ZW 問答 installed" ] || fail "the installed game read its start menu elsewhere ('$title')"

    # Without a display it says how to run it without a window, by its own name (no ./play).
    (cd "$away" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 "$bin" --frames 1 \
        >/dev/null 2>"$away/nodisplay.txt") && fail "the installed game started without a display"
    grep -q "zwquiz --headless" "$away/nodisplay.txt" || { cat "$away/nodisplay.txt" >&2; fail "no hint that names zwquiz"; }
    ! grep -q "./play" "$away/nodisplay.txt" || fail "the installed game's hint names ./play"

    # ZW_ASSETS and --assets still choose another folder over the installed one.
    local fixture="$here/../sdl/assets"
    (cd "$away" && ZW_ASSETS="$fixture" "$bin" --headless --scene RunnerSmoke --dump - 2>/dev/null) \
        | grep -q '"scene":"RunnerSmoke"' || fail "ZW_ASSETS did not choose the asset folder"
    (cd "$away" && env -u ZW_ASSETS "$bin" --headless --assets "$fixture" --scene RunnerSmoke --dump - 2>/dev/null) \
        | grep -q '"scene":"RunnerSmoke"' || fail "--assets did not choose the asset folder"

    (cd "$away" && "$bin" --version) | grep -qE '^zwquiz [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
    (cd "$away" && "$bin" --help) | grep -q -- "--screenshot FILE" || fail "--help does not list the runner options"
    rm -rf "$away"
}

# check_icons ROOT: the drawn icon, and a PNG of each size that is that size.
check_icons() {
    local root="$1" id="org.zwquiz.ZWQuiz"
    [ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
    for size in 16 22 24 32 48 64 128 256 512; do
        file "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," \
            || fail "no ${size}x${size} icon"
    done
    grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the menu entry names another icon"
}

# check_manual PAGE GAME: the manual page renders without a warning and names every command and
# option that GAME's --help lists.
check_manual() {
    local page="$1" game="$2" text warnings name
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
    text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)"
    echo "$text" | grep -q '^NAME' || fail "the manual page did not render"
    local help; help="$("$game" --help)"
    # Commands: the usage lines' "zwquiz NAME"; options: every --long one and the short -h.
    local names
    names="$(echo "$help" | sed -n 's/^ *\(usage: \)\{0,1\}zwquiz \([a-z][a-z]*\).*/\2/p' | sort -u)
$(echo "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u)
-h"
    [ "$(echo "$names" | grep -c .)" -gt 10 ] || fail "could not read the commands and options from --help"
    for name in $names; do
        echo "$text" | grep -qE -- "(^|[^a-z-])$name([^a-z-]|\$)" || fail "the manual page does not name $name"
    done
}
