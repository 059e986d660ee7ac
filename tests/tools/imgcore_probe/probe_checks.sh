#!/usr/bin/env bash
# Checks of imgcore_probe's own options on formats the library reads: decode options (sizes,
# image and sub-image choice, load records, a Photo CD pac written here, PPM output), the codec
# libraries a decode loads (and a load or save without libtiff), `layers` on a one-image file,
# `preview` of a JPEG's JFIF thumbnail, a CMYK picture saved into RGB formats, and the usage
# errors.
#   probe_checks.sh PROBE WORKDIR
# Exits 77 (skipped) when ImageMagick or python3 is missing.
set -u
probe=$(realpath "$1")
work=$2
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
command -v "$IM" > /dev/null && command -v python3 > /dev/null || { echo "SKIP: no tools"; exit 77; }
export MAGICK_THREAD_LIMIT=1
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

fails=0
pass=0
expect() {  # expect WHAT WANTED GOT
    if [ "$2" = "$3" ]; then
        pass=$((pass + 1))
    else
        fails=$((fails + 1))
        echo "FAIL: $1: wanted [$2] got [${3:0:200}]"
    fi
}
status() { "$@" > /dev/null 2>&1; echo $?; }

$IM -size 40x30 gradient:'#ff2000-#0030ff' -depth 8 src.png

# ---- decode: sizes ----
"$probe" decode src.png wh.pam width=20 height=15
"$probe" decode src.png size.pam size=20,15
expect "size=20,15 is width=20 height=15" 0 "$(cmp -s wh.pam size.pam; echo $?)"
expect "size=20,15 header" "20 15" "$(sed -n '2p;3p' size.pam | awk '{printf "%s%s", sep, $2; sep=" "}')"
for bad in size=0,5 size=20 size=20,x width=0 image=-1 image=x sub=2 res=-1 res=70000; do
    expect "decode $bad is a usage error" 1 "$(status "$probe" decode src.png bad.pam "$bad")"
done
[ -e bad.pam ] && { fails=$((fails + 1)); echo "FAIL: a refused option left bad.pam"; }

# ---- decode: image and sub-image choice on a one-image file ----
"$probe" decode src.png plain.pam
"$probe" decode src.png image0.pam image=0 sub=0
expect "image=0 is the plain decode" 0 "$(cmp -s plain.pam image0.pam; echo $?)"
expect "image=1 of one image" 1 "$(status "$probe" decode src.png none.pam image=1)"
"$probe" decode src.png none.pam sub=1 2> sub.err
expect "sub=1 without a mask" "src.png: no image 0 sub-image 1" "$(cat sub.err)"
expect "no file for a missing image" "" "$(ls none.pam* 2> /dev/null)"

# ---- decode: load records ----
"$probe" decode src.png res.pam res=300
expect "res=300 keeps the pixels" 0 "$(cmp -s plain.pam res.pam; echo $?)"
"$probe" decode src.png x.pam grey=1 2> grey.err
expect "grey on PNG" "unknown option grey for png" "$(cat grey.err)"
expect "merged on PNG" 1 "$(status "$probe" decode src.png x.pam merged=1)"
expect "pcdsize on PNG" 1 "$(status "$probe" decode src.png x.pam pcdsize=2)"

# ---- decode: the Photo CD load record (size index, grey) ----
# A pac of three resolutions with Y 100, C1 160, C2 137 everywhere: colour (140, 138, 148),
# grey 140, by the PhotoYCC rules.
python3 - flat.pcd << 'EOF'
import sys
f = bytearray(786432)
f[0:2] = b'\xff\xff'
f[2048:2052] = b'PCD_'
for offset, w, h in ((8192, 192, 128), (47104, 384, 256), (196608, 768, 512)):
    pair = bytes([100]) * (2 * w) + bytes([160]) * (w // 2) + bytes([137]) * (w // 2)
    f[offset:offset + len(pair) * (h // 2)] = pair * (h // 2)
open(sys.argv[1], 'wb').write(f)
EOF
pixel() {  # pixel FILE.pam: the size and the first pixel's samples
    python3 -c '
import sys
head, px = open(sys.argv[1], "rb").read().split(b"ENDHDR\n", 1)
h = dict(l.split(" ", 1) for l in head.decode().split("\n")[1:] if " " in l)
print(h["WIDTH"], h["HEIGHT"], *px[:4])' "$1"
}
expect "PCD info" "768 512 8 3 ﾌｫﾄCD" "$("$probe" info flat.pcd)"
"$probe" decode flat.pcd pcd.pam
expect "PCD colour" "768 512 140 138 148 255" "$(pixel pcd.pam)"
"$probe" decode flat.pcd pcd.pam pcdsize=0 grey=1
expect "PCD Base/16 in grey" "192 128 140 140 140 255" "$(pixel pcd.pam)"
"$probe" decode flat.pcd pcd.pam size=200,100
expect "PCD asked for 200 x 100" "200 100 140 138 148 255" "$(pixel pcd.pam)"
expect "pcdsize=5 is a usage error" 1 "$(status "$probe" decode flat.pcd x.pam pcdsize=5)"
expect "PCD layers" "$(printf '0\t\t0\t0\t768\t512\t1\t255\t1\t1')" "$("$probe" layers flat.pcd)"

# ---- decode: a binary PPM when the output's name ends in .ppm (RGB, the alpha dropped) ----
$IM -size 9x7 gradient:'#102030-#f0e0d0' -depth 16 wide.png
for src in src.png wide.png; do
    "$probe" decode "$src" "$src.pam"
    "$probe" decode "$src" "$src.ppm"
    python3 - "$src.pam" "$src.ppm" << 'EOF2' > ppm.got
import sys
pam = open(sys.argv[1], 'rb').read()
head, px = pam.split(b'ENDHDR\n', 1)
h = dict(l.split(' ', 1) for l in head.decode().split('\n')[1:] if ' ' in l)
w, hh, m = int(h['WIDTH']), int(h['HEIGHT']), int(h['MAXVAL'])
b = 2 if m > 255 else 1
rgb = b''.join(px[i:i + 3 * b] for i in range(0, len(px), 4 * b))
want = b'P6\n%d %d\n%d\n' % (w, hh, m) + rgb
print('same' if open(sys.argv[2], 'rb').read() == want else 'differs', m)
EOF2
    expect "$src as PPM is the PAM without its alpha" "same $([ $src = wide.png ] && echo 65535 || echo 255)" \
        "$(cat ppm.got)"
done
if command -v djpeg > /dev/null; then
    $IM -size 64x48 plasma:fractal -seed 3 -quality 80 plasma.jpg
    "$probe" decode plasma.jpg plasma.ppm
    djpeg -dct fast -pnm -outfile plasma.djpeg.ppm plasma.jpg
    expect "JPEG as PPM is djpeg's PPM byte for byte" 0 "$(cmp -s plasma.ppm plasma.djpeg.ppm; echo $?)"
fi

# ---- decode: a format's codec library is loaded only when that format is read ----
$IM src.png -compress lzw src.tif
$IM src.png -quality 90 src.jpg
inits() {  # inits FILE: the codec libraries (and libtiff's own) a decode of FILE started
    LD_DEBUG=libs "$probe" decode "$1" inits.pam 2>&1 |
        grep -oE 'calling init: [^ ]*/lib(jpeg|png16|tiff|webp|zstd|lzma|Lerc|jbig|deflate|z)\.so' |
        sed 's|.*/||' | sort | tr '\n' ' '
}
expect "a JPEG decode loads libjpeg alone" "libjpeg.so " "$(inits src.jpg)"
expect "a PNG decode loads libpng and zlib" "libpng16.so libz.so " "$(inits src.png)"
expect "a TIFF decode loads libtiff" 1 "$(inits src.tif | grep -c 'libtiff.so')"
# Without libtiff (hidden in a private mount namespace) the other formats read as before, and a
# TIFF load or save names the missing library.
tiff=$(LD_DEBUG=libs "$probe" decode src.tif inits.pam 2>&1 | grep -oE 'calling init: [^ ]*/libtiff\.so[^ ]*' |
    sed 's/calling init: //')
if [ -n "$tiff" ] && unshare -m --propagation private true 2> /dev/null; then
    hidden() { unshare -m --propagation private sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' \
        sh "$tiff" "$@"; }
    hidden "$probe" decode src.jpg nolib.pam
    st=$?
    "$probe" decode src.jpg lib.pam
    expect "a JPEG decodes without libtiff" "0 0" "$st $(cmp -s nolib.pam lib.pam; echo $?)"
    hidden "$probe" decode src.tif nolib.pam 2> nolib.err
    expect "a TIFF load without libtiff" "2 iXERR 1001: プログラムの実行エラーが発生しました。 1" \
        "$? $(head -n 1 nolib.err) $(grep -c "${tiff##*/}" nolib.err)"
    hidden "$probe" encode lib.pam tif nolib.tif 2> nolib.err
    expect "a TIFF save without libtiff" "2 iXERR 1001: プログラムの実行エラーが発生しました。 " \
        "$? $(head -n 1 nolib.err) $(ls nolib.tif* 2> /dev/null)"
else
    echo "skipped: no private mount namespace for the missing-library checks"
fi

# ---- layers: one image, named by nothing, the whole canvas ----
printf '0\t\t0\t0\t40\t30\t1\t255\t1\t1\n' > layers.want
"$probe" layers src.png > layers.got
expect "layers of a PNG" 0 "$(cmp -s layers.want layers.got; echo $?)"
expect "layers of a missing file" 2 "$(status "$probe" layers missing.png)"

# ---- preview: a JFIF thumbnail of 2 x 2 raw RGB pixels (only a picture above 256 pixels offers
# its thumbnail) ----
$IM -size 320x240 xc:'#808080' -quality 90 base.jpg
python3 - base.jpg thumb.jpg << 'EOF'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'\xff\xd8'
pos = 2
if data[2:4] == b'\xff\xe0':  # drop the JFIF segment convert wrote
    pos = 4 + struct.unpack('>H', data[4:6])[0]
thumb = bytes([250, 10, 20, 0, 0, 0, 0, 0, 0, 1, 2, 3])
body = b'JFIF\x00\x01\x02\x00\x00\x01\x00\x01' + bytes([2, 2]) + thumb
app0 = b'\xff\xe0' + struct.pack('>H', len(body) + 2) + body
open(sys.argv[2], 'wb').write(b'\xff\xd8' + app0 + data[pos:])
EOF
"$probe" preview thumb.jpg 0 0 thumb.pam
python3 - thumb.pam << 'EOF' > thumb.got
import sys
data = open(sys.argv[1], 'rb').read()
head, pixels = data.split(b'ENDHDR\n', 1)
print(' '.join(head.decode().split('\n')[1:3]), ' '.join(str(b) for b in pixels))
EOF
expect "preview pixels" "WIDTH 2 HEIGHT 2 250 10 20 255 0 0 0 255 0 0 0 255 1 2 3 255" "$(cat thumb.got)"
"$probe" preview thumb.jpg 2 2 thumb2.pam
expect "preview at its own size given" 0 "$(cmp -s thumb.pam thumb2.pam; echo $?)"
"$probe" preview src.png 0 0 p.pam 2> p.err
expect "PNG has no preview" "2 src.png: no preview" "$? $(cat p.err)"
expect "preview W not a number" 1 "$(status "$probe" preview thumb.jpg x 2 p.pam)"

# ---- encode: options belong to their format ----
"$probe" encode plain.pam png x.png compression=1 2> enc.err
expect "png has no compression option" "1 unknown option compression for png" "$? $(cat enc.err)"

# ---- encode: a CMYK picture into RGB formats ----
# The source offers CMYK pixels as RGB too (each colour full less its ink and black): PNG and
# BMP saves read back in ImageMagick as those colours, not black.
$IM src.png -evaluate multiply 0.7 -colorspace CMYK -depth 8 pam:cmyk.pam
for fmt in png bmp; do
    "$probe" encode cmyk.pam "$fmt" "cmyk.$fmt" 2> "cmyk_$fmt.err"
    expect "CMYK PAM saved as $fmt" "0 " "$? $(cat "cmyk_$fmt.err")"
    $IM "cmyk.$fmt" -depth 8 "ppm:cmyk_$fmt.back.ppm"
    python3 - cmyk.pam "cmyk_$fmt.back.ppm" << 'EOF2' > "cmyk_$fmt.got"
import sys
pam = open(sys.argv[1], 'rb').read()
end = pam.index(b'ENDHDR\n') + 7
head = dict(line.split() for line in pam[3:end - 7].decode().split('\n') if line)
assert head['TUPLTYPE'] == 'CMYK' and head['MAXVAL'] == '255'
inks = pam[end:]
ppm = open(sys.argv[2], 'rb').read()
back = ppm[ppm.index(b'\n255\n') + 5:]
n = int(head['WIDTH']) * int(head['HEIGHT'])
want = bytes(max(0, 255 - inks[4 * i + 3] - inks[4 * i + j]) for i in range(n) for j in range(3))
wrong = [i for i in range(n) if back[3 * i:3 * i + 3] != want[3 * i:3 * i + 3]]
print(len(wrong), 'black' if not any(back[:3 * n]) else 'coloured')
EOF2
    expect "CMYK PAM as $fmt: the colours of its inks" "0 coloured" "$(cat "cmyk_$fmt.got")"
done

echo "probe checks: $pass passed, $fails failed"
[ "$fails" -eq 0 ]
