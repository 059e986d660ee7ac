#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the given arguments (files
# to open, relative to the folder it was called from).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
# The presets are read from the checkout; the program itself runs in the caller's folder.
(
  cd "$top"
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target lumicraft
)
exec "$top/build/app/lumicraft" "$@"
