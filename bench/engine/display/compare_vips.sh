#!/usr/bin/env bash
# The zoom engine against single-threaded libvips on the same 2048 x 2048 16-bit RGBA picture
# held in memory (bench_engine_display's zoom benchmarks): prints the best wall times and the
# ratios ours / vips (below 1: we are faster) for the engine alone (source tiles handed out
# from memory) and for renderRGB through a one-layer document. Run by hand, not in CI:
#   bench/engine/display/compare_vips.sh [build-dir]     (default: build; REPS=3)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
bench="$build/bench/engine/display/bench_engine_display"
reps=${REPS:-3}

if ! pkg-config --exists vips; then
    echo "installing libvips-dev ..." >&2
    sudo_cmd=""
    [[ $(id -u) -eq 0 ]] || sudo_cmd="sudo"
    $sudo_cmd apt-get install -y libvips-dev >/dev/null
fi
[[ -x "$bench" ]] || ninja -C "$build" bench_engine_display

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
VIPS_CONCURRENCY=1 "$bench" --benchmark_filter='BM_Zoom|BM_Vips' --benchmark_repetitions="$reps" \
    --benchmark_format=json >"$out" 2>/dev/null

python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
best = {}
for r in runs:
    if r.get("run_type") != "iteration":
        continue
    name = r["name"].split("/real_time")[0]
    t = r["real_time"]
    best[name] = min(best.get(name, t), t)
# Engine case (scale, smooth, average) and the vips call it is set against.
pairs = [
    ("500/0/0", "500/0", "1/2 box (mode 1)", "vips shrink 2"),
    ("250/0/0", "250/0", "1/4 box (mode 1)", "vips shrink 4"),
    ("400/0/1", "400/0", "0.4 box (mode 3)", "vips shrink 2.5"),
    ("400/0/0", "400/2", "0.4 subsample (mode 3)", "vips resize nearest"),
    ("1500/1/0", "1500/1", "1.5 smooth (mode 3)", "vips resize linear"),
    ("2000/0/0", "2000/2", "2 nearest (mode 2)", "vips resize nearest"),
    ("3000/0/0", "3000/2", "3 nearest (mode 2)", "vips resize nearest"),
]
print("%-24s %-20s %9s %9s %9s %8s %8s" % ("zoom", "peer", "engine", "renderRGB", "vips",
                                            "eng/vips", "rgb/vips"))
for ours, peer, what, peer_name in pairs:
    e = best.get("BM_ZoomEngine/" + ours)
    g = best.get("BM_ZoomRenderRGB/" + ours)
    v = best.get("BM_Vips/" + peer)
    if e is None or g is None or v is None:
        continue
    print("%-24s %-20s %9.1f %9.1f %9.1f %8.2f %8.2f" % (what, peer_name, e, g, v, e / v, g / v))
print("(ms, best of the repetitions; vips limited to one thread, writing the result to memory)")
PY
