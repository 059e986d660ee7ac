#!/usr/bin/env bash
# The engine's layer resize to half as whole processes, one thread: engine_probe resize 0
# (createResized's interpolating kind, here an average of the covered samples weighed by their
# opacity, written as a 16-bit RGB_ALPHA PAM) against `vips resize 0.5 --kernel linear` reading
# the same picture as an opaque RGBA PNG stored without compression (so reading it costs little)
# and writing its own .v. The picture: smooth gradients with hard edges and some noise.
# Runs each pair in turn, A B A B ..., and prints the median wall times, the median of the
# ratios pair by pair (project / peer, below 1: we are faster) and the peak memory of each side
# (target: time 1.3). Run by hand, not in CI:
#   bench/engine/storage/compare_resize_vips.sh [build-dir] [WIDTHxHEIGHT ...]
#   (default: build; 1000x750 2000x1500 4000x3000; RUNS=5)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
[[ $# -gt 0 ]] && shift
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1000x750 2000x1500 4000x3000)
runs=${RUNS:-5}
probe="$build/tests/tools/engine_probe/engine_probe"
[[ -x "$probe" ]] || ninja -C "$build" engine_probe
IM=convert
[[ -x /usr/bin/convert ]] && IM=/usr/bin/convert
command -v vips >/dev/null || { echo "needs vips (libvips-tools)"; exit 1; }
export VIPS_CONCURRENCY=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

source "$root/bench/compare_timing.sh"

printf '%-12s %9s %9s %8s %9s %9s %8s\n' "to half" "ours ms" "vips ms" ours/vips "ours KB" \
    "vips KB" "KB ratio"
for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    $IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 src.ppm
    $IM src.ppm -alpha opaque -define png:color-type=6 -define png:compression-level=0 png:src.png
    $IM src.png -depth 8 pam:src.pam
    pair "$size" -- "$probe" resize 0 "$((w / 2))x$((h / 2))" src.pam out.pam -- \
        vips resize src.png out.v 0.5 --kernel linear
    rm -f src.* out.pam out.v
done
echo "(medians of $runs pairs run in turn; each side a whole process: start, read, resize, write;"
echo " memory is the peak resident set)"
