#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the given arguments.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
cmake --preset default -S "$top" >/dev/null
cmake --build --preset default -j "$(nproc)" --target lumicraft
exec "$top/build/app/lumicraft" "$@"
