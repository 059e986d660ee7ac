#!/usr/bin/env bash
# Times the noise removal (the fixed 3 x 3 median) on a 4000 x 3000 16-bit RGB picture as whole
# processes, one thread each: engine_probe (`filter FilterMedian IN OUT`, the engine the Filter
# menu's noise removal runs, writing a 16-bit RGB_ALPHA PAM) against ImageMagick
# (`convert -limit thread 1 IN -statistic Median 3x3 OUT`). Both read the same PAM. Prints the
# best wall times and project / peer (below 1: we are faster). Run by hand, not in CI:
#   bench/filters/compare_median_convert.sh [build-dir]     (default: build; runs: RUNS=3)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
probe="$build/tests/tools/engine_probe/engine_probe"
runs=${RUNS:-3}

if [[ ! -x "$probe" ]]; then
    ninja -C "$build" engine_probe
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -seed 7 -size 4000x3000 plasma:red-blue -attenuate 0.3 +noise Gaussian -depth 16 \
    "$work/in.pam"

best() {
    local best_ms=""
    for _ in $(seq "$runs"); do
        local start end ms
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [[ -z "$best_ms" || $ms -lt $best_ms ]]; then best_ms=$ms; fi
    done
    echo "$best_ms"
}

ours=$(best "$probe" filter FilterMedian "$work/in.pam" "$work/ours.pam")
peer=$(best convert -limit thread 1 "$work/in.pam" -statistic Median 3x3 -depth 16 "$work/peer.pam")
echo "median 3x3, 4000 x 3000 16-bit: engine_probe ${ours} ms, convert ${peer} ms," \
    "ratio $(awk -v a="$ours" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')"
