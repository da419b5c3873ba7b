#!/usr/bin/env bash
# Runs the browser tests (tests/browser/*.test.mjs) against build/web/site/ in Debian's Chromium,
# driven by puppeteer-core, which is installed from npm into a cache outside the clone (keyed by
# package.json) on the first run. Never downloads a browser.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
[[ -f "$root/build/web/site/zwquiz.wasm" ]] || { echo "browser tests: build the web version first (tools/web/build-site.sh)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "browser tests: chromium is missing (tools/web/debian-packages.txt)" >&2; exit 1; }
command -v npm >/dev/null || "$root/tools/install-packages.sh" <(echo npm)

key="$(sha256sum "$here/package.json" | cut -c1-16)"
modules="${ZW_NODE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zwquiz/node}/$key"
if [[ ! -e "$modules/.installed" ]]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$modules/"
  # Puppeteer's own browser download is off: the tests use Debian's Chromium.
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error >&2)
  touch "$modules/.installed"
fi
export ZW_NODE_MODULES="$modules/node_modules" ZW_SITE="$root/build/web/site" ZW_ROOT="$root"
exec node --test --test-concurrency=1 "$here"/*.test.mjs
