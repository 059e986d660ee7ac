#!/usr/bin/env bash
# Times CI's run (.ci/run's three steps) on a clean clone, on the cores given, and prints one
# line per step: the whole step, its build (set-up, configure and compile) and its tests.
#   scripts/ci-times.sh CORES FOLDER [COMMIT]     e.g. scripts/ci-times.sh 0,1 /tmp/ci-cold
# Cold: point CCACHE_DIR at an empty folder first. Warm: run it again in the same FOLDER, so
# the compiler cache hits in direct mode. Logs stay in FOLDER.logs/.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores=${1:?cores, e.g. 0,1}
folder=${2:?clone folder}
commit=${3:-HEAD}
commit=$(git -C "$top" rev-parse "$commit")
logs="$folder.logs"
rm -rf "$folder" "$logs"
mkdir -p "$logs"
git clone -q "$top" "$folder"
git -C "$folder" checkout -q "$commit"
cd "$folder"

step() { # NAME COMMAND...
  local name=$1 start rc tests
  shift
  start=$(date +%s)
  taskset -c "$cores" "$@" > "$logs/$name.log" 2>&1
  rc=$?
  local whole=$(($(date +%s) - start))
  tests=$(awk '/Total Test time \(real\)/ { printf "%.0f", $(NF-1) }' "$logs/$name.log")
  printf '%-8s exit %d  %5d s' "$name" "$rc" "$whole"
  [[ -n "$tests" ]] && printf '  (build %d s, tests %d s)' $((whole - tests)) "$tests"
  printf '\n'
}

echo "commit ${commit:0:8} on cores $cores, CCACHE_DIR=${CCACHE_DIR:-default}"
begin=$(date +%s)
step default bash scripts/test.sh
step asan bash scripts/test.sh --sanitize
step fuzz bash -c 'cmake --preset fuzz > /dev/null && cmake --build --preset fuzz -j2 --target fuzz_tile8_decode'
total=$(($(date +%s) - begin))
printf 'total    %d s = %d.%d min\n' "$total" $((total / 60)) $((total % 60 * 10 / 60))
