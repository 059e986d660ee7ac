#!/usr/bin/env bash
# TIFF against outside tools: files that libtiff's tiffcp makes (every compression, tiles,
# strip sizes, both byte orders) decode through imgcore_probe to the pixels ImageMagick reads;
# 16-bit RGB, grey and CMYK keep every bit; separate planes are refused; the files we save pass
# tiffinfo and read back in ImageMagick as the pixels we saved.
#   tif_checks.sh PROBE WORKDIR       (exit 77: a tool is missing)
set -u
probe=$(realpath "$1")
work=$2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for tool in tiffcp tiffinfo tifftopnm python3; do
    command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
command -v "$IM" > /dev/null || { echo "SKIP: no ImageMagick"; exit 77; }
export MAGICK_THREAD_LIMIT=1
cmp="python3 $here/pnm_compare.py"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
: > compare.list

fails=0
pass=0
ok() { pass=$((pass + 1)); }
bad() { fails=$((fails + 1)); echo "FAIL: $*"; }

# Sources: colour with odd sizes, grey, bilevel, and a palette file (all 8-bit, no alpha),
# made as uncompressed TIFFs that tiffcp then rewrites.
$IM -size 67x43 -seed 3 plasma:fractal -depth 8 -type TrueColor -compress none src_rgb.tif
$IM -size 67x43 gradient:black-white -depth 8 -type Grayscale -compress none src_grey.tif
$IM -size 70x43 -seed 5 plasma:fractal -threshold 50% -type Bilevel -depth 1 -compress none \
    src_bw.tif
$IM -size 67x43 -seed 9 plasma:fractal -colors 16 -depth 8 -type Palette -compress none \
    src_pal.tif

# decoded NAME FILE: our decode of FILE against ImageMagick's.
decoded() {
    local name=$1 file=$2
    if ! "$probe" decode "$file" "$name.ours.pam" 2> "$name.err"; then
        bad "$name: probe refused $(cat "$name.err")"
        return
    fi
    if ! $IM "$file" -depth 8 "$name.ref.ppm" 2> /dev/null; then
        bad "$name: ImageMagick could not read $file"
        return
    fi
    echo "$name $name.ours.pam $name.ref.ppm --tol 1 --no-alpha" >> compare.list
}

# tiffcp options per case: compression, tiles, strip sizes, byte orders.
while read -r name src opts; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    if ! tiffcp $opts "$src" "$name.tif" 2> "$name.tiffcp"; then
        bad "$name: tiffcp $opts failed"
        continue
    fi
    decoded "$name" "$name.tif"
done << 'EOF'
rgb_none src_rgb.tif -c none
rgb_lzw src_rgb.tif -c lzw
rgb_lzw_pred src_rgb.tif -c lzw:2
rgb_packbits src_rgb.tif -c packbits
rgb_zip src_rgb.tif -c zip
rgb_tiled src_rgb.tif -t -w 16 -l 16
rgb_tiled_lzw src_rgb.tif -c lzw -t -w 32 -l 16
rgb_rows1 src_rgb.tif -r 1
rgb_rows7 src_rgb.tif -r 7 -c packbits
rgb_big src_rgb.tif -B -c lzw
rgb_little src_rgb.tif -L -r 5
grey_lzw src_grey.tif -c lzw
grey_tiled_big src_grey.tif -B -t -w 16 -l 32
bw_g3 src_bw.tif -c g3
bw_g3_2d src_bw.tif -c g3:2d
bw_g4 src_bw.tif -c g4
bw_packbits src_bw.tif -c packbits -B
pal_lzw src_pal.tif -c lzw
pal_tiled src_pal.tif -t -w 16 -l 16 -B
EOF

# 16-bit files keep every bit: RGB and grey made by ImageMagick (a blurred plasma, so the low
# bytes differ from the high ones) decode sample for sample as tifftopnm -byrow reads them.
# CMYK reaches RGB as each colour full less its ink and black, worked at 16 bits and narrowed
# by the high byte, from the inks ImageMagick reads.
$IM -size 67x43 -seed 3 plasma:fractal -blur 0x3 -type TrueColor -depth 16 -compress none \
    src16_rgb.tif
while read -r name opts; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    $IM src16_rgb.tif $opts -depth 16 "$name.tif"
    if ! "$probe" decode "$name.tif" "$name.ours.pam" 2> "$name.err"; then
        bad "$name: probe refused $(cat "$name.err")"
        continue
    fi
    if ! tifftopnm -byrow "$name.tif" > "$name.ref.pnm" 2> /dev/null; then
        bad "$name: tifftopnm could not read it"
        continue
    fi
    if grep -q '^MAXVAL 65535$' "$name.ours.pam"; then ok; else bad "$name: not decoded at 16 bits"; fi
    echo "$name $name.ours.pam $name.ref.pnm --no-alpha" >> compare.list
done << 'EOF2'
rgb16_none -compress none
rgb16_lzw -compress lzw
rgb16_zip -compress zip
grey16_none -colorspace Gray -compress none
grey16_lzw -colorspace Gray -compress lzw
grey16_zip -colorspace Gray -compress zip
EOF2
tiffcp -c lzw:2 -t -w 16 -l 16 rgb16_none.tif rgb16_tiled.tif
"$probe" decode rgb16_tiled.tif rgb16_tiled.ours.pam 2> /dev/null
echo "rgb16_tiled rgb16_tiled.ours.pam rgb16_none.ref.pnm --no-alpha" >> compare.list
for comp in none lzw zip; do
    name=cmyk16_$comp
    $IM src16_rgb.tif -colorspace CMYK -depth 16 -compress "$comp" "$name.tif"
    if ! "$probe" decode "$name.tif" "$name.ours.pam" 2> "$name.err"; then
        bad "$name: probe refused $(cat "$name.err")"
        continue
    fi
    $IM "$name.tif" -depth 16 "pam:$name.inks.pam"
    python3 - "$name.inks.pam" "$name.ref.ppm" << 'EOF2'
import sys
data = open(sys.argv[1], 'rb').read()
end = data.index(b'ENDHDR\n') + 7
head = dict(line.split() for line in data[3:end - 7].decode().split('\n') if line)
w, h = int(head['WIDTH']), int(head['HEIGHT'])
assert head['TUPLTYPE'] == 'CMYK' and head['MAXVAL'] == '65535' and head['DEPTH'] == '4'
body, out = data[end:], bytearray()
for i in range(w * h):
    c, m, y, k = (int.from_bytes(body[8 * i + 2 * j:8 * i + 2 * j + 2], 'big') for j in range(4))
    out += bytes(max(0, 65535 - k - ink) >> 8 for ink in (c, m, y))
open(sys.argv[2], 'wb').write(b'P6\n%d %d\n255\n' % (w, h) + bytes(out))
EOF2
    echo "$name $name.ours.pam $name.ref.ppm --no-alpha" >> compare.list
done

# Separate planes are refused (the probe answers 2 for a refusal).
tiffcp -p separate src_rgb.tif planar.tif 2> /dev/null
"$probe" decode planar.tif planar.pam 2> planar.err
rc=$?
if [ "$rc" = 2 ]; then ok; else bad "planar separate: probe answered $rc"; fi

# Our saves: tiffinfo reads every directory without complaint and ImageMagick reads the
# pixels we wrote.
$IM src_rgb.tif -depth 8 pam:src_rgb.pam
while read -r name src opts; do
    [ -n "$name" ] || continue
    # shellcheck disable=SC2086
    if ! "$probe" encode "$src" tif "$name.tif" $opts 2> "$name.err"; then
        bad "$name: save refused $(cat "$name.err")"
        continue
    fi
    if tiffinfo -D "$name.tif" > "$name.info" 2>&1 && ! grep -qi "error\|warning" "$name.info"
    then ok; else bad "$name: tiffinfo: $(grep -i 'error\|warning' "$name.info" | head -2)"; fi
    $IM "$name.tif" -depth 8 "pam:$name.back.pam" 2> /dev/null
    echo "$name.back $name.back.pam $src" >> compare.list
done << 'EOF'
save_none src_rgb.pam compression=0
save_packbits src_rgb.pam compression=1
save_lzw src_rgb.pam compression=2
save_lzw_mm src_rgb.pam compression=2 byteorder=1
save_packbits_mm src_rgb.pam compression=1 byteorder=1
EOF

# Alpha goes out as a fourth sample marked associated (ImageMagick then divides the colours
# by it): the alpha ImageMagick reads is the alpha we saved.
$IM src_rgb.tif -alpha set -channel A -fx '0.1+0.9*i/w' -depth 8 pam:src_rgba.pam
if "$probe" encode src_rgba.pam tif save_alpha.tif compression=2 2> save_alpha.err; then
    tiffinfo -D save_alpha.tif > save_alpha.info 2>&1
    if grep -q "Extra Samples: 1<assoc-alpha>" save_alpha.info; then ok; else
        bad "save_alpha: no associated alpha sample"; fi
    $IM save_alpha.tif -alpha extract -depth 8 save_alpha.a.pgm
    $IM src_rgba.pam -alpha extract -depth 8 src_rgba.a.pgm
    if cmp -s save_alpha.a.pgm src_rgba.a.pgm; then ok; else bad "save_alpha: alpha differs"; fi
else
    bad "save_alpha: save refused $(cat save_alpha.err)"
fi

# A palette save: 16 colours without dithering; tiffinfo accepts it and ImageMagick reads
# the pixels our decoder reads.
if "$probe" encode src_rgb.pam tif save_pal.tif colours=1 dither=0 2> save_pal.err; then
    if tiffinfo -D save_pal.tif > save_pal.info 2>&1 &&
        grep -q "palette color" save_pal.info; then ok; else bad "save_pal: tiffinfo"; fi
    decoded save_pal save_pal.tif
else
    bad "save_pal: save refused $(cat save_pal.err)"
fi

# The pixel comparisons, in one process.
$cmp --batch compare.list > compare.out
pass=$((pass + $(grep -c '^ok' compare.out)))
while read -r _ name; do bad "$name: other pixels than ImageMagick's"; done < <(grep '^FAIL' compare.out)

echo "tif checks: $pass passed, $fails failed"
[ "$fails" = 0 ]
