#!/usr/bin/env bash
# Times the Gaussian blur of radius 10 on an 8-bit RGB picture as whole processes, one thread
# each: engine_probe (`filter CFilterShadingGauss IN OUT radius=10`, the Filter menu's Gaussian
# blur through the buffered driver, writing the layer as a 16-bit RGB_ALPHA PAM) against libvips
# (`vips gaussblur IN OUT 5.8`, writing its own .v). Both read the same PAM. Sigma 5.8 with vips'
# default minimum amplitude 0.2 gives its 21-tap mask, radius 10 (sigmas 5.58 to 6.1 all do).
# Prints the best wall times and project / peer for each size (below 1: we are faster). Run by
# hand, not in CI:
#   bench/filters/compare_blur_vips.sh [build-dir]     (default: build; runs: RUNS=5)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
probe="$build/tests/tools/engine_probe/engine_probe"
runs=${RUNS:-5}
sigma=5.8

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

# A noise picture (no uniform tiles to shortcut) as an 8-bit RGB PAM: vips writes a PPM, whose
# samples follow a PAM header unchanged.
make_pam() {
    local w=$1 h=$2 out=$3 bands=()
    for seed in 1 2 3; do
        vips gaussnoise "$work/n$seed.v" "$w" "$h" --mean 128 --sigma 48 --seed "$seed"
        vips cast "$work/n$seed.v" "$work/c$seed.v" uchar
        bands+=("$work/c$seed.v")
    done
    vips bandjoin "${bands[*]}" "$work/rgb.v"
    vips copy "$work/rgb.v" "$work/rgb.ppm"
    python3 - "$work/rgb.ppm" "$out" "$w" "$h" <<'PY'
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
    rm -f "$work"/n?.v "$work"/c?.v "$work/rgb.v" "$work/rgb.ppm"
}

source "$root/bench/compare_timing.sh"

ratio() { python3 -c "print('%.2f' % ($1 / max($2, 1)))"; }
printf "%-12s %9s %9s %10s\n" "blur r10" "ours ms" "vips ms" "ours/vips"
for size in "1000 750" "4000 3000" "8000 6000"; do
    read -r w h <<<"$size"
    src="$work/src.pam"
    make_pam "$w" "$h" "$src"
    ours=$(best_us "$work/out.pam" "$probe" filter CFilterShadingGauss "$src" "$work/out.pam" \
        radius=10)
    peer=$(best_us "$work/out.v" vips gaussblur "$src" "$work/out.v" "$sigma")
    printf "%-12s %9s %9s %10s\n" "${w}x${h}" "$(ms "$ours")" "$(ms "$peer")" \
        "$(ratio "$ours" "$peer")"
    rm -f "$src" "$work/out.pam" "$work/out.v"
done
echo "(best of $runs runs; each side a whole process: start, read the PAM, blur, write)"
