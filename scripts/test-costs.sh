#!/usr/bin/env bash
# Renews tests/costs/<preset>.txt from the times ctest kept in the preset's build folder: every
# test of at least 3 s, longest first. scripts/test.sh gives these times to a fresh build folder,
# so that ctest starts the long tests first instead of leaving one to run alone at the end.
# Run it after a full test run on a quiet machine, when long tests were added or got quicker.
#   scripts/test-costs.sh [default|asan]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset=${1:-default}
bin="$top/build"
[[ "$preset" == asan ]] && bin="$top/build-asan"
awk '$1 == "---" { exit } NF >= 3 && $3 >= 3 { printf "%s %.1f\n", $1, $3 }' \
  "$bin/Testing/Temporary/CTestCostData.txt" | sort -k2,2gr -k1,1 > "$top/tests/costs/$preset.txt"
