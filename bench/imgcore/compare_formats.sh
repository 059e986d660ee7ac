#!/usr/bin/env bash
# Runs the format benchmarks against libjpeg-turbo's djpeg/cjpeg, the libpng-based netpbm
# tools and netpbm's GIF tools on the same picture with the same settings, and prints the
# ratio ours / tool for each (below 1: we are faster). Run by hand:
#   bench/imgcore/compare_formats.sh BUILD_DIR [WIDTHxHEIGHT]
set -euo pipefail
build=${1:?usage: compare_formats.sh BUILD_DIR [WxH]}
size=${2:-1024x768}
bench="$build/bench/imgcore/formats/bench_imgcore_formats"
[ -x "$bench" ] || { echo "no $bench (build bench_imgcore_formats)"; exit 1; }
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The picture: smooth gradients with hard-edged shapes and some noise.
$IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 "$dir/bench.ppm"
# Reference files with the settings our benchmark uses: JPEG quality 75, 4:4:4, optimized
# Huffman tables, fast integer DCT; PNG with the Sub filter at zlib's default level.
cjpeg -quality 75 -sample 1x1 -optimize -dct fast "$dir/bench.ppm" > "$dir/bench.jpg"
pnmtopng -sub < "$dir/bench.ppm" > "$dir/bench.png" 2>/dev/null
pamdepth 255 "$dir/bench.ppm" | pnmquant 256 2>/dev/null > "$dir/bench256.ppm"
ppmtogif < "$dir/bench256.ppm" > "$dir/bench.gif" 2>/dev/null

# Milliseconds per run of a command (best of several batches).
time_ms() {
    local best=999999 runs=10
    for _ in 1 2 3; do
        local t0 t1
        t0=$(date +%s%N)
        for _ in $(seq $runs); do eval "$1" > /dev/null 2>&1; done
        t1=$(date +%s%N)
        local ms=$(( (t1 - t0) / runs / 1000 ))
        [ "$ms" -lt "$best" ] && best=$ms
    done
    echo "$best"  # microseconds
}

IMGCORE_BENCH_DIR="$dir" "$bench" --benchmark_format=json --benchmark_min_time=0.3 > "$dir/ours.json"
ours() {
    python3 -c "import json,sys
d=json.load(open('$dir/ours.json'))
for b in d['benchmarks']:
    if b['name']=='$1':
        t=b['real_time']; u=b['time_unit']
        print(int(t*{'ns':1e-3,'us':1,'ms':1e3,'s':1e6}[u]))"
}

printf '%-14s %12s %12s %8s   %s\n' benchmark "ours (us)" "tool (us)" ratio tool
row() {
    local name=$1 tool=$2 cmd=$3
    local o t
    o=$(ours "$name")
    t=$(time_ms "$cmd")
    printf '%-14s %12s %12s %8s   %s\n' "$name" "$o" "$t" "$(python3 -c "print(f'{$o/$t:.2f}')")" "$tool"
}
row BM_JpegDecode "djpeg -dct fast" "djpeg -dct fast -ppm $dir/bench.jpg"
row BM_JpegEncode "cjpeg" "cjpeg -quality 75 -sample 1x1 -optimize -dct fast $dir/bench.ppm"
row BM_PngDecode "pngtopnm" "pngtopnm $dir/bench.png"
row BM_PngEncode "pnmtopng -sub" "pnmtopng -sub < $dir/bench.ppm"
row BM_GifLzwDecode "giftopnm (whole file)" "giftopnm $dir/bench.gif"
row BM_GifLzwEncode "ppmtogif (whole file)" "ppmtogif < $dir/bench256.ppm"
echo "(tool times include process start and PNM output; GIF rows compare the LZW coder alone"
echo " with whole-file tools, so read them as an upper bound of our cost)"
