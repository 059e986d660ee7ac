#!/usr/bin/env bash
# Times the same resizes as whole processes: imgcore_probe (a load resized on the way), libvips
# (`vips resize`) and ImageMagick (`convert -resize`), each on one thread with a bilinear
# (triangle) filter, reading the same PNG and writing an uncompressed RGBA result (PAM for us
# and ImageMagick, libvips' own .v). Prints the best wall times and project / peer for each
# (below 1: we are faster). Run by hand, not in CI:
#   bench/imgcore/compare_vips.sh [build-dir]     (default: build; runs: RUNS=5)
# The source is an opaque RGBA PNG stored without compression, so reading it costs little
# and the same on every side.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
probe="$build/tests/tools/imgcore_probe/imgcore_probe"
runs=${RUNS:-5}
IM=/usr/bin/convert

if ! command -v vips >/dev/null || [[ ! -x $IM ]]; then
    echo "installing libvips-tools / imagemagick ..." >&2
    sudo_cmd=""
    [[ $(id -u) -eq 0 ]] || sudo_cmd="sudo"
    $sudo_cmd apt-get install -y libvips-tools imagemagick >/dev/null
fi
if [[ ! -x "$probe" ]]; then
    ninja -C "$build" imgcore_probe
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A gradient-with-noise picture as a binary PPM.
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

source "$root/bench/compare_timing.sh"

export VIPS_CONCURRENCY=1
ratio() { python3 -c "print('%.2f' % ($1 / max($2, 1)))"; }
printf "%-24s %9s %9s %10s %8s %10s\n" "resize" "ours ms" "vips ms" "magick ms" "ours/vips" \
    "ours/magick"
# The first job is tiny: it shows what starting each process costs.
for job in "16 16 8 8 0.5" "2048 2048 1024 1024 0.5" "2048 2048 256 256 0.125" "2048 2048 3072 3072 1.5" \
            "1024 1024 3072 3072 3"; do
    read -r sw sh tw th scale <<<"$job"
    src="$work/src_${sw}x${sh}.png"
    if [[ ! -f "$src" ]]; then
        make_ppm "$sw" "$sh" "$work/src.ppm"
        $IM "$work/src.ppm" -alpha opaque -define png:color-type=6 \
            -define png:compression-level=0 "png:$src"
    fi
    ours=$(best_us "$work/out.pam" "$probe" decode "$src" "$work/out.pam" width="$tw" height="$th")
    vips_t=$(best_us "$work/out.v" vips resize "$src" "$work/out.v" "$scale" --kernel linear)
    magick_t=$(best_us "$work/out.pam" $IM -limit thread 1 "$src" -filter Triangle \
        -resize "${tw}x${th}!" "pam:$work/out.pam")
    printf "%-24s %9s %9s %10s %8s %10s\n" "${sw}x${sh} -> ${tw}x${th}" "$(ms "$ours")" \
        "$(ms "$vips_t")" "$(ms "$magick_t")" "$(ratio "$ours" "$vips_t")" \
        "$(ratio "$ours" "$magick_t")"
done
echo "(best of $runs runs; each side a whole process: start, read the PNG, resize, write)"
