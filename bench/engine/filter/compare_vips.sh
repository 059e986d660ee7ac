#!/usr/bin/env bash
# The filters against single-threaded libvips on the same 4000 x 3000 16-bit RGB picture
# (bench_engine_filter): prints the best wall times and the ratio ours / vips (below 1: we are
# faster). Run by hand, not in CI:
#   bench/engine/filter/compare_vips.sh [build-dir]     (default: build; REPS=3)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
bench="$build/bench/engine/filter/bench_engine_filter"
reps=${REPS:-3}
[[ -x "$bench" ]] || ninja -C "$build" bench_engine_filter

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
VIPS_CONCURRENCY=1 "$bench" --benchmark_repetitions="$reps" --benchmark_format=json >"$out" \
    2>/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
best = {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    name = r["name"].split("/real_time")[0]
    best[name] = min(best.get(name, r["real_time"]), r["real_time"])
pairs = [("BM_FilterNega", "BM_VipsInvert", "FilterNega", "vips invert", 1.5),
         ("BM_FilterOutFocus3Radius10", "BM_VipsGaussblur", "blur r10", "gaussblur", 1.5),
         ("BM_FilterMatrix3x3", "BM_VipsConv3x3", "matrix 3x3", "conv", 2.0),
         ("BM_FilterToneCurve", "BM_VipsMaplut", "tone curve", "maplut", 2.0)]
print("%-12s %-12s %9s %9s %8s %7s" % ("filter", "peer", "ours", "vips", "ratio", "target"))
for ours, peer, what, peer_name, target in pairs:
    if ours in best and peer in best:
        print("%-12s %-12s %9.1f %9.1f %8.2f %7.1f" % (what, peer_name, best[ours], best[peer],
                                                      best[ours] / best[peer], target))
print("(ms, best of the repetitions; vips limited to one thread, writing the result to memory)")
PY
