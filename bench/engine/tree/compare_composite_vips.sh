#!/usr/bin/env bash
# Compositing ten RGBA layers against `vips composite` in mode over (2) on ten layers of the same
# kind, one thread each (VIPS_CONCURRENCY=1). Every sample is noise, alpha too, so no layer
# hides the ones below it and no tile is uniform. vips reads its own .v files, made once before
# any timing, and writes a .v file.
#
# Rows:
# - the program's own commands on a document of ten 4000 x 3000 8-bit RGB layers with opacity
#   planes of noise, every layer in the normal mode (bench_app, layer_composite_commands_bench):
#   the save as BMP (flattening band by band; the BMP writer only copies rows), the save as PNG
#   (the same flattening plus libpng's deflate of 48 MB of noise, which vips' composite does not
#   do), Merge Visible Layers, the print to the PDF printer (plus Qt's PDF writing of the
#   page's image) and the first complete paint at 100 % of a view as large as the image. Ours is
#   the command's time inside the running program (the document's layers already in memory, as
#   vips' .v files are on disk), the mean of the benchmark's three runs; the same command on a
#   document of one such layer, taken off, leaves the compositing of the ten apart from the
#   writer's own work. Its memory is the peak the command adds to the resident size before it
#   ("beyond the layers"), against vips' whole peak resident set (vips holds no document: all of
#   its memory is the composite's).
# - `engine_probe render` of the ten layers read from PAM files, banded (64 rows of every layer
#   at a time) and whole=1 (every layer loaded whole at 16 bits first), as whole processes
#   against vips' whole process; its memory is the whole peak (the layers included).
# Each pair runs in turn, A B A B ...; printed: the median times, the median of the ratios pair
# by pair (project / peer, below 1: we are faster) and the largest peak memory of each side
# (targets: time 1.3, memory beyond the layers at most one layer, 45.8 MiB at 4000 x 3000).
# Run by hand, not in CI:
#   bench/engine/tree/compare_composite_vips.sh [build-dir] [WIDTHxHEIGHT ...]
#   (default: build; probe sizes 2000x1500 4000x3000; RUNS=7; CPU=N pins both sides to core N;
#   COMMANDS=0 leaves out the command rows, PROBE=0 the probe rows)
set -euo pipefail

root="$(cd "$(dirname "$0")/../../.." && pwd)"
build="${1:-build}"
[[ "$build" = /* ]] || build="$root/$build"
[[ $# -gt 0 ]] && shift
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(2000x1500 4000x3000)
runs=${RUNS:-7}
probe="$build/tests/tools/engine_probe/engine_probe"
benchapp="$build/bench/app/bench_app"
[[ -x "$probe" ]] || ninja -C "$build" engine_probe
[[ -x "$benchapp" ]] || ninja -C "$build" bench_app
command -v vips >/dev/null || { echo "needs vips (apt-get install -y libvips-tools)"; exit 1; }
export VIPS_CONCURRENCY=1
export QT_QPA_PLATFORM=offscreen
pin=()
[[ -n "${CPU:-}" ]] && pin=(taskset -c "$CPU")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

source "$root/bench/compare_timing.sh"

# noise_layers W H: l0.pam .. l9.pam, noise in every sample, a different picture per layer;
# l0.v .. l9.v the same pictures in vips' own format.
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
    for i in $(seq 0 9); do vips copy "l$i.pam" "l$i.v"; done
}

peer=(vips composite "l0.v l1.v l2.v l3.v l4.v l5.v l6.v l7.v l8.v l9.v" out.v "2 2 2 2 2 2 2 2 2")

# One run of a command benchmark: its mean milliseconds and the KiB it added beyond the layers.
bench_ms_kb() {
    "${pin[@]}" "$benchapp" --benchmark_filter="^$1/" --benchmark_format=json 2>/dev/null |
        python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
print("%d %d" % (b["real_time"] * scale * 1000, b["peakBeyondMiB"] * 1024))'
}

# command_pair NAME BENCHMARK [1]: $runs pairs, in turn, of the benchmark on ten layers (and, with
# 1, on one layer) and one vips run. Printed: ours on ten layers, ours on ten less ours on one
# (the compositing of the ten apart from the writer's own work), vips, the median ratios pair by
# pair of both to vips, the largest peak beyond the layers of ours on ten, vips' largest peak.
command_pair() {
    local name=$1 bm=$2 single=${3:-0} rows
    once_us_kb "${pin[@]}" "${peer[@]}" >/dev/null
    rows=$(for _ in $(seq "$runs"); do
        if [[ $single == 1 ]]; then one=$(bench_ms_kb "$bm/1"); else one="0 0"; fi
        echo "$(bench_ms_kb "$bm/10") $one $(once_us_kb "${pin[@]}" "${peer[@]}")"
    done)
    python3 - "$name" <<PY
import statistics, sys
rows = [list(map(int, l.split())) for l in """$rows""".splitlines() if l.strip()]
med = statistics.median
ten, one, v = (med([r[i] for r in rows]) for i in (0, 2, 4))
print("%-24s %8.1f %8.1f %8.1f %6.2f %6.2f %9.1f %8.1f" % (sys.argv[1], ten / 1000,
      (ten - one) / 1000, v / 1000, med([r[0] / r[4] for r in rows]),
      med([(r[0] - r[2]) / r[4] for r in rows]), max(r[1] for r in rows) / 1024,
      max(r[5] for r in rows) / 1024))
PY
}

if [[ "${COMMANDS:-1}" != 0 ]]; then
    noise_layers 4000 3000
    printf '%-24s %8s %8s %8s %6s %6s %9s %8s\n' "10 x 4000x3000" "ours ms" "10-1 ms" "vips ms" \
        ours/v 10-1/v "beyondMiB" "vipsMiB"
    command_pair "save as BMP (flatten)" BM_SaveAsBmpFlattens 1
    command_pair "save as PNG (flatten)" BM_SaveAsPngFlattens 1
    command_pair "merge visible layers" BM_MergeVisibleLayers
    command_pair "print to PDF printer" BM_PrintToPdfPrinter 1
    command_pair "first paint at 100 %" BM_FirstCompletePaintAt100Percent 1
    rm -f l*.v l*.pam out.v
    echo "(ours: the command inside the program, mean of 3 runs; 10-1: ten layers less one layer;"
    echo " beyondMiB: peak memory the command adds to the document's layers; vips: whole process;"
    echo " medians of $runs pairs in turn)"
fi

if [[ "${PROBE:-1}" != 0 ]]; then
    printf '%-12s %9s %9s %8s %9s %9s %8s\n' "probe" "ours ms" "vips ms" ours/vips "ours KB" \
        "vips KB" "KB ratio"
    for size in "${sizes[@]}"; do
        noise_layers "${size%x*}" "${size#*x}"
        layers=(l0.pam l1.pam l2.pam l3.pam l4.pam l5.pam l6.pam l7.pam l8.pam l9.pam)
        pair "$size" -- "${pin[@]}" "$probe" render "${layers[@]}" out.pam -- \
            "${pin[@]}" "${peer[@]}"
        pair "$size whole" -- "${pin[@]}" "$probe" render whole=1 "${layers[@]}" out.pam -- \
            "${pin[@]}" "${peer[@]}"
        rm -f l*.v l*.pam out.pam out.v
    done
    echo "(probe rows: whole processes, each reads ten PAMs (ours) or .v files (vips), composites"
    echo " and writes; memory is the whole peak resident set, the layers included)"
fi
