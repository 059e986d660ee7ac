#!/usr/bin/env bash
# Times the Gaussian blur of radius 10 on an 8-bit RGB picture as whole processes, one thread
# each, like for like: engine_probe (`filter CFilterShadingGauss IN.pam OUT.pam radius=10
# out=rgb8`, the Filter menu's Gaussian blur through the buffered driver on an 8-bit layer,
# writing 8-bit RGB) against libvips (`vips gaussblur IN.v OUT.v 4.65`, VIPS_CONCURRENCY=1).
# Each side reads its own native file of the same pixels (the PAM and vips' .v, both made once
# before any timing) and writes 8-bit RGB.
#
# The same amount of blur: radius 10 weighs the pixels of a 21 x 21 disc on a grid of step 2
# (trunc(10 x 0.1) + 1) with a fade exp(-4.5 d^2 / r^2) over a floor, and interpolates between
# grid pixels. Its response to one grid pixel has a standard deviation of 3.91 pixels per axis;
# vips' integer mask of sigma 4.65 (minimum amplitude 0.2, 17 taps) has 3.92. (Sigma 5.8, which
# this script used before, matches the kernel's reach, 21 taps, but spreads 4.89 pixels: a
# quarter more blur and more work for vips.)
#
# Runs a warm-up of each side, then RUNS pairs in turn (ours, vips, ours, ...); prints for each
# size the median wall ms of each side, the median of the pair-by-pair ratios ours / vips, the
# largest peak resident KB of each side and their ratio (below 1: we are faster or smaller).
# PIN=N pins both sides to processor N. Run by hand, not in CI:
#   bench/filters/compare_blur_vips.sh [build-dir]     (default: build; RUNS=7, PIN unset)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
probe="$build/tests/tools/engine_probe/engine_probe"
runs=${RUNS:-7}
sigma=4.65

if ! command -v vips >/dev/null; then
    echo "installing libvips-tools ..." >&2
    sudo_cmd=""
    [[ $(id -u) -eq 0 ]] || sudo_cmd="sudo"
    $sudo_cmd apt-get install -y libvips-tools >/dev/null
fi
if [[ ! -x "$probe" ]]; then
    ninja -C "$build" engine_probe
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VIPS_CONCURRENCY=1
pin=()
[[ -z "${PIN:-}" ]] || pin=(taskset -c "$PIN")

# A noise picture (no uniform tiles to shortcut) as vips' .v and as an 8-bit RGB PAM of the same
# samples: vips writes a PPM, whose samples follow a PAM header unchanged.
make_inputs() {
    local w=$1 h=$2 bands=()
    for seed in 1 2 3; do
        vips gaussnoise "$work/n$seed.v" "$w" "$h" --mean 128 --sigma 48 --seed "$seed"
        vips cast "$work/n$seed.v" "$work/c$seed.v" uchar
        bands+=("$work/c$seed.v")
    done
    vips bandjoin "${bands[*]}" "$work/src.v"
    vips copy "$work/src.v" "$work/rgb.ppm"
    python3 - "$work/rgb.ppm" "$work/src.pam" "$w" "$h" <<'PY'
import shutil, sys
src, dst, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
with open(src, "rb") as f, open(dst, "wb") as out:
    fields = []
    while len(fields) < 4:
        line = f.readline()
        if not line.startswith(b"#"):
            fields += line.split()
    assert fields == [b"P6", str(w).encode(), str(h).encode(), b"255"], fields
    out.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" % (w, h))
    shutil.copyfileobj(f, out, 1 << 20)
PY
    rm -f "$work"/n?.v "$work"/c?.v "$work/rgb.ppm"
}

source "$root/bench/compare_timing.sh"

printf "%-12s %9s %9s %8s %9s %9s %8s\n" "blur r10" "ours ms" "vips ms" "ours/vips" "ours KB" \
    "vips KB" "KB ratio"
for size in "1000 750" "4000 3000" "8000 6000"; do
    read -r w h <<<"$size"
    make_inputs "$w" "$h"
    pair "${w}x${h}" -- "${pin[@]}" "$probe" filter CFilterShadingGauss "$work/src.pam" \
        "$work/out.pam" radius=10 out=rgb8 -- "${pin[@]}" vips gaussblur "$work/src.v" \
        "$work/out.v" "$sigma"
    rm -f "$work/src.pam" "$work/src.v" "$work/out.pam" "$work/out.v"
done
echo "(medians of $runs alternating pairs after a warm-up each; whole processes: start, read the"
echo " native file, blur, write 8-bit RGB; peak KB the largest of the runs)"
