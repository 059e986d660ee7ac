#!/usr/bin/env bash
# The two streamed loads against their peers as whole processes, one thread, 4000 x 3000 unless
# given: GIF decode (imgcore_probe decode to a binary PPM) against netpbm's `giftopnm > OUT.ppm`, and
# a load resized to half (imgcore_probe decode width= height=) against `vips resize 0.5` (its
# default kernel and the linear one, each writing an uncompressed .v). Also the engine's layer
# resize (engine_probe resize, rows streamed from the file; bench/engine/storage/
# compare_resize_vips.sh runs it at several sizes).
# Runs each pair in turn, A B A B ..., and prints the median wall times, the median of the
# ratios pair by pair (project / peer, below 1: we are faster), peak memory and the target.
# Run by hand, not in CI:
#   bench/imgcore/compare_streaming.sh [build-dir] [WIDTHxHEIGHT]   (default: build; RUNS=7)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
size="${2:-4000x3000}"
runs=${RUNS:-7}
probe="$build/tests/tools/imgcore_probe/imgcore_probe"
engine="$build/tests/tools/engine_probe/engine_probe"
[[ -x "$probe" && -x "$engine" ]] || ninja -C "$build" imgcore_probe engine_probe
IM=convert
[[ -x /usr/bin/convert ]] && IM=/usr/bin/convert
for tool in giftopnm pnmquant pamtogif vips; do
    command -v "$tool" >/dev/null || { echo "needs $tool (netpbm, libvips-tools)"; exit 1; }
done
export VIPS_CONCURRENCY=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
w=${size%x*}
h=${size#*x}

# The picture: smooth gradients with hard edges and some noise; a 256-colour GIF of it, an
# opaque RGBA PNG stored without compression (reading it costs little and the same on both
# sides) and the same pixels as PAM for the engine probe.
$IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 src.ppm
pamdepth 255 src.ppm | pnmquant 256 2>/dev/null | pamtogif > src.gif 2>/dev/null
$IM src.ppm -alpha opaque -define png:color-type=6 -define png:compression-level=0 png:src.png
$IM src.png -depth 8 pam:src.pam

# once CMD...: wall ms and peak KB of one run (stdout thrown away).
once() {
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 rss.txt)"
}

# pair NAME TARGET PEER_LABEL -- OURS... -- PEER...: one warm-up each, then `runs` pairs.
pair() {
    local name=$1 target=$2 label=$3 ours=() peer=() a b
    shift 4
    while [[ $1 != -- ]]; do ours+=("$1"); shift; done
    shift
    peer=("$@")
    once "${ours[@]}" >/dev/null
    once "${peer[@]}" >/dev/null
    : > pairs.txt
    for _ in $(seq "$runs"); do
        a=$(once "${ours[@]}")
        b=$(once "${peer[@]}")
        echo "$a $b" >> pairs.txt
    done
    python3 - "$name" "$target" "$label" pairs.txt <<'PY'
import statistics, sys
name, target, label, path = sys.argv[1:5]
rows = [list(map(int, l.split())) for l in open(path) if l.strip()]
med = statistics.median
a, b = med([r[0] for r in rows]), med([r[2] for r in rows])
ratio = med([r[0] / r[2] for r in rows])
print("%-20s %9.1f %9.1f %8.2f %7s %9d %9d   %s" % (name, a / 1000, b / 1000, ratio, target,
      max(r[1] for r in rows), max(r[3] for r in rows), label))
PY
}

printf '%-20s %9s %9s %8s %7s %9s %9s   %s\n' work "ours ms" "peer ms" ours/peer target \
    "ours KB" "peer KB" peer
half="width=$((w / 2)) height=$((h / 2))"
# shellcheck disable=SC2086
pair "GIF decode" 1.3 "giftopnm IN.gif > OUT.ppm" -- \
    "$probe" decode src.gif out.ppm -- sh -c 'exec giftopnm src.gif > ref.ppm'
# shellcheck disable=SC2086
pair "resize to half" 1.3 "vips resize 0.5" -- \
    "$probe" decode src.png out.pam $half -- vips resize src.png out.v 0.5
# shellcheck disable=SC2086
pair "resize to half" 1.3 "vips resize 0.5 --kernel linear" -- \
    "$probe" decode src.png out.pam $half -- vips resize src.png out.v 0.5 --kernel linear
pair "layer resize (eng.)" 1.3 "vips resize 0.5 --kernel linear" -- \
    "$engine" resize 0 "$((w / 2))x$((h / 2))" src.pam out.pam -- \
    vips resize src.png out.v 0.5 --kernel linear
echo "($size, medians of $runs pairs run in turn; each side a whole process: start, read, work, write)"
