#!/usr/bin/env bash
# ./play --web [--build] [--port N]: builds the web version into build/web/site/ and serves it
# on http://127.0.0.1:8080/ (or port N); with --build it only builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_only=0
port=8080
while (($#)); do
  case "$1" in
    --build) build_only=1 ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "play: --port expects a number" >&2; exit 2; }
      port="$2"
      shift ;;
    --port=*) port="${1#--port=}" ;;
    *) echo "play: unknown option for --web: $1 (use --build, --port N)" >&2; exit 2 ;;
  esac
  shift
done
tools/web/build-site.sh
((build_only)) && exit 0
exec python3 tools/web/serve.py build/web/site --port "$port"
