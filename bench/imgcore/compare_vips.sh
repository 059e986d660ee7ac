#!/usr/bin/env bash
# Runs our resize benchmark beside the same resizes done by libvips (`vips resize`) and
# ImageMagick (`convert -resize`) and prints the time ratios. Run by hand, not in CI.
#
#   bench/imgcore/compare_vips.sh [build-dir]     (default: build)
#
# Both tools run single-threaded with a bilinear (triangle) filter, on images in their own
# memory-mapped formats (.v, .mpc) so file I/O stays small; their times still include
# process start and a read and write of the image, ours is the resize alone. A ratio above 1
# means ours is faster.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
bench="$build/bench/imgcore/core/bench_imgcore_core"
runs=5

if ! command -v vips >/dev/null || ! command -v convert >/dev/null; then
    echo "installing libvips-tools / imagemagick ..." >&2
    sudo_cmd=""
    [[ $(id -u) -eq 0 ]] || sudo_cmd="sudo"
    $sudo_cmd apt-get install -y libvips-tools imagemagick >/dev/null
fi
if [[ ! -x "$bench" ]]; then
    ninja -C "$build" bench_imgcore_core
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The same gradient-with-noise picture as the benchmark's source, as a binary PPM.
make_ppm() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
seed, out = 12345, bytearray()
for y in range(h):
    for x in range(w):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        n = (seed >> 16) & 15
        out += bytes(((x * 255 // max(w - 1, 1) + n) & 255, (y * 255 // max(h - 1, 1) + n) & 255,
                      ((x + y) * 127 // (w + h) + 2 * n) & 255))
with open(path, "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h) + out)
PY
}

# Best wall time of $runs runs of a command, in milliseconds.
best_ms() {
    local best="" t0 t1 ms
    for _ in $(seq "$runs"); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s%N)
        ms=$(( (t1 - t0) / 1000000 ))
        if [[ -z "$best" || $ms -lt $best ]]; then best=$ms; fi
    done
    echo "$best"
}

# Our times, in ms, of the four plain (no alpha) resizes.
json="$work/ours.json"
"$bench" --benchmark_filter='BM_Resize/.*alpha:0' --benchmark_format=json \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$json" 2>/dev/null

ours_ms() {  # sw sh tw th
    python3 - "$json" "$1" "$2" "$3" "$4" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
want = "BM_Resize/sw:%s/sh:%s/tw:%s/th:%s/alpha:0_median" % tuple(sys.argv[2:6])
for b in data["benchmarks"]:
    if b["name"] == want:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        print("%.2f" % (b["real_time"] * scale))
        break
PY
}

export VIPS_CONCURRENCY=1
printf "%-28s %10s %10s %10s %8s %8s\n" "resize" "ours ms" "vips ms" "magick ms" "vips/us" "magick/us"
for job in "2048 2048 1024 1024 0.5 50%" "2048 2048 256 256 0.125 12.5%" \
            "2048 2048 3072 3072 1.5 150%" "1024 1024 3072 3072 3 300%"; do
    read -r sw sh tw th scale pct <<<"$job"
    src="$work/src_${sw}x${sh}"
    if [[ ! -f "$src.v" ]]; then
        make_ppm "$sw" "$sh" "$src.ppm"
        vips copy "$src.ppm" "$src.v"
        convert "$src.ppm" "$src.mpc"
    fi
    ours=$(ours_ms "$sw" "$sh" "$tw" "$th")
    vips_t=$(best_ms vips resize "$src.v" "$work/out.v" "$scale" --kernel linear)
    magick_t=$(best_ms convert -limit thread 1 "$src.mpc" -filter Triangle -resize "$pct" "$work/out.mpc")
    ratio() { python3 -c "print('%.2f' % ($1 / max($2, 0.01)))"; }
    printf "%-28s %10s %10s %10s %8s %8s\n" "${sw}x${sh} -> ${tw}x${th}" "$ours" "$vips_t" "$magick_t" \
        "$(ratio "$vips_t" "$ours")" "$(ratio "$magick_t" "$ours")"
done
