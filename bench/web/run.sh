#!/usr/bin/env bash
# Runs the web benchmarks (bench/web/*.mjs) against build/web/site/, with the browser tests' set-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
[[ -f "$root/build/web/site/zwquiz.wasm" ]] || { echo "bench: build the web version first (tools/web/build-site.sh)" >&2; exit 1; }
key="$(sha256sum "$root/tests/browser/package.json" | cut -c1-16)"
modules="${ZW_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zwquiz/node}/$key/node_modules"
[[ -d "$modules" ]] || { echo "bench: run the browser tests once first (tests/browser/run.sh installs puppeteer-core)" >&2; exit 1; }
export ZW_NODE_MODULES="$modules" ZW_SITE="$root/build/web/site" ZW_ROOT="$root"
for b in "$root"/bench/web/*.mjs; do node "$b"; done
