#!/usr/bin/env bash
# Times whole processes against whole processes: imgcore_probe beside libjpeg-turbo's
# djpeg/cjpeg and netpbm's PNG and GIF tools, each decoding or encoding the same file with the
# same settings on one thread and writing its result to a file. Prints the best wall time and
# the peak memory of each side and the ratio project / peer (below 1: we are faster).
# TIFF is timed against libtiff's tiffcp.
# Run by hand:
#   bench/imgcore/compare_formats.sh BUILD_DIR [WIDTHxHEIGHT]     (runs: RUNS=5)
# Decoders write what their peer writes: a binary PPM against djpeg and giftopnm (RGB), PAM
# against pngtopam (RGBA); encoders read the same pixels as PAM (ours) or PPM (the tools).
set -euo pipefail
build=${1:?usage: compare_formats.sh BUILD_DIR [WxH]}
size=${2:-2048x1536}
runs=${RUNS:-5}
probe="$build/tests/tools/imgcore_probe/imgcore_probe"
[ -x "$probe" ] || { echo "no $probe (build imgcore_probe)"; exit 1; }
probe=$(realpath "$probe")
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# The picture: smooth gradients with hard-edged shapes and some noise, and a 256-colour copy.
$IM -size "$size" -seed 7 plasma:fractal -blur 0x1 -depth 8 bench.ppm
$IM bench.ppm -depth 8 pam:bench.pam
pamdepth 255 bench.ppm | pnmquant 256 2>/dev/null > bench256.ppm
$IM bench256.ppm -depth 8 pam:bench256.pam
# The files both sides decode, made by the tools with the settings both sides encode with:
# JPEG quality 75, 4:4:4, optimised Huffman tables, fast integer DCT; PNG with the Sub filter
# at zlib's default level; GIF of the 256-colour copy.
cjpeg -quality 75 -sample 1x1 -optimize -dct fast bench.ppm > bench.jpg
pnmtopng -sub < bench.ppm > bench.png 2>/dev/null
pamtogif < bench256.ppm > bench.gif 2>/dev/null

# measure OUT CMD...: runs CMD (stdout to OUT) `runs` times from a removed OUT; prints the best
# wall time in ms and the largest peak memory in KB.
measure() {
    local out=$1 best="" peak=0 t0 t1 us rss
    shift
    for _ in $(seq "$runs"); do
        rm -f out.*
        t0=$(date +%s%N)
        /usr/bin/time -f %M -o rss.txt "$@" > "$out" 2>/dev/null
        t1=$(date +%s%N)
        us=$(( (t1 - t0) / 1000 ))
        rss=$(tail -n 1 rss.txt)
        if [[ -z "$best" || $us -lt $best ]]; then best=$us; fi
        if (( rss > peak )); then peak=$rss; fi
    done
    echo "$best $peak"
}

printf '%-12s %10s %10s %8s %10s %10s   %s\n' work "ours ms" "peer ms" "ours/peer" \
    "ours KB" "peer KB" peer
# row NAME PEER_LABEL PEER_OUT -- OURS... -- PEER...
row() {
    local name=$1 label=$2 peer_out=$3 ours=() peer=()
    shift 4
    while [[ $1 != -- ]]; do ours+=("$1"); shift; done
    shift
    peer=("$@")
    read -r o orss < <(measure /dev/null "${ours[@]}")
    read -r p prss < <(measure "$peer_out" "${peer[@]}")
    printf '%-12s %10.1f %10.1f %8.2f %10s %10s   %s\n' "$name" "$(bc -l <<< "$o/1000")" \
        "$(bc -l <<< "$p/1000")" "$(bc -l <<< "$o/$p")" "$orss" "$prss" "$label"
}
row "JPEG decode" "djpeg -dct fast -pnm" /dev/null -- \
    "$probe" decode bench.jpg out.ppm -- djpeg -dct fast -pnm -outfile out.ppm bench.jpg
row "JPEG encode" "cjpeg -quality 75 -sample 1x1 -optimize -dct fast" /dev/null -- \
    "$probe" encode bench.pam jpg out.jpg quality=75 sampling=0 -- \
    cjpeg -quality 75 -sample 1x1 -optimize -dct fast -outfile out.jpg bench.ppm
row "PNG decode" "pngtopam -alphapam" out.pam -- \
    "$probe" decode bench.png out.pam -- pngtopam -alphapam bench.png
row "PNG encode" "pnmtopng -sub" out.png -- \
    "$probe" encode bench.pam png out.png filter=1 -- pnmtopng -sub bench.ppm
row "GIF decode" "giftopnm" out.ppm -- "$probe" decode bench.gif out.ppm -- giftopnm bench.gif
row "GIF encode" "pamtogif (256 colours in)" out.gif -- \
    "$probe" encode bench256.pam gif out.gif colours=4 dither=0 -- pamtogif bench256.ppm
# PSD: the picture as ImageMagick writes it (PackBits), decoded by each side to PAM.
$IM bench.ppm -compress RLE bench.psd
row "PSD decode" "ImageMagick convert to PAM" out.pam -- \
    "$probe" decode bench.psd out.pam -- $IM bench.psd pam:-
# TIFF: LZW with horizontal differencing, as both sides write it by default; the peer is
# libtiff's tiffcp copying TIFF to TIFF (decode: to an uncompressed file; encode: from one).
$IM bench.ppm -depth 8 -compress none bench_plain.tif
tiffcp -c lzw:2 bench_plain.tif bench.tif
row "TIFF decode" "tiffcp -c none (LZW in)" /dev/null -- \
    "$probe" decode bench.tif out.pam -- tiffcp -c none bench.tif out.tif
row "TIFF encode" "tiffcp -c lzw:2 (plain in)" /dev/null -- \
    "$probe" encode bench.pam tif out.tif compression=2 -- tiffcp -c lzw:2 bench_plain.tif out.tif
echo "($size, best of $runs runs; each side a whole process: start, read, work, write)"
