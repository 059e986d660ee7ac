#!/usr/bin/env bash
# A 10-layer composite as whole processes, one thread: engine_probe render (ten RGBA layers,
# mode 1 at full opacity, composited tile by tile as the views draw them at 100 %, written as a
# 16-bit RGB_ALPHA PAM) against `vips composite` in mode over (2) on the same ten pictures, each
# read from vips' own .v file and written to one. Every sample is noise, alpha too, so no layer
# hides the ones below it and no tile is uniform.
# Runs each pair in turn, A B A B ..., and prints the median wall times, the median of the
# ratios pair by pair (project / peer, below 1: we are faster) and the peak memory of each side
# (targets: time 1.5, memory 2). Run by hand, not in CI:
#   bench/engine/tree/compare_composite_vips.sh [build-dir] [WIDTHxHEIGHT ...]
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
command -v vips >/dev/null || { echo "needs vips (libvips-tools)"; exit 1; }
export VIPS_CONCURRENCY=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

source "$root/bench/compare_timing.sh"

# noise_layers W H: l0.pam .. l9.pam, noise in every sample, a different picture per layer.
noise_layers() {
    python3 - "$1" "$2" <<'PY'
import random, sys
w, h = int(sys.argv[1]), int(sys.argv[2])
for i in range(10):
    with open("l%d.pam" % i, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h))
        f.write(random.Random(i).randbytes(w * h * 4))
PY
}

printf '%-12s %9s %9s %8s %9s %9s %8s\n' layers "ours ms" "vips ms" ours/vips "ours KB" \
    "vips KB" "KB ratio"
for size in "${sizes[@]}"; do
    noise_layers "${size%x*}" "${size#*x}"
    layers=()
    peers=()
    for i in $(seq 0 9); do
        vips copy "l$i.pam" "l$i.v"
        layers+=("l$i.pam")
        peers+=("l$i.v")
    done
    pair "$size" -- "$probe" render "${layers[@]}" out.pam -- \
        vips composite "${peers[*]}" out.v "2 2 2 2 2 2 2 2 2"
    rm -f l*.v l*.pam out.pam out.v
done
echo "(medians of $runs pairs run in turn; each side a whole process: start, read ten layers,"
echo " composite, write; memory is the peak resident set)"
