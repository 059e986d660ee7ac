#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             release build with assertions, in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build, in build-asan/
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"

preset=default
[[ "${1:-}" == "--sanitize" ]] && preset=asan
jobs=$(nproc)

cmake --preset "$preset" -S "$top" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
# A fresh build folder has no test times, so ctest would start the tests in listing order and a
# long test listed late would run alone at the end. tests/costs/ holds the longest tests' times
# (scripts/test-costs.sh renews them); after its first run ctest keeps its own.
bin="$top/build"
[[ "$preset" == asan ]] && bin="$top/build-asan"
costs="$bin/Testing/Temporary/CTestCostData.txt"
if [[ ! -s "$costs" ]]; then
  mkdir -p "$(dirname "$costs")"
  { awk '{ print $1, 1, $2 }' "$top/tests/costs/$preset.txt"; echo ---; } > "$costs"
fi
export QT_QPA_PLATFORM=offscreen
# Two test slots per core: an entry takes two, one that mostly waits (PROCESSORS 1) takes one,
# so two waiting entries share a core (cmake/LumicraftTestSuites.cmake).
ctest --preset "$preset" -j $((jobs * 2))
