#!/usr/bin/env bash
# Builds the web version into build/web/site/: installs what is missing (tools/web/debian-packages.txt),
# builds or reuses the web libraries (tools/web/build-libs.sh, cached outside the clone), then
# the web preset. ZW_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/install-packages.sh tools/debian-packages.txt tools/web/debian-packages.txt
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${ZW_JOBS:-$(nproc)}"
ZW_JOBS="$jobs" cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# Browsers without WebAssembly tail calls must be able to run the module.
if wasm-dis build/web/site/zwquiz.wasm | grep -q 'return_call'; then
  echo "build-site: the module uses tail calls (return_call), which not every browser runs" >&2
  exit 1
fi
echo "The web version is in build/web/site/"
