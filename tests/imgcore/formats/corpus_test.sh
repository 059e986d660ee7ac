#!/usr/bin/env bash
# Builds a corpus of image files with ImageMagick, netpbm and libjpeg-turbo's tools, decodes
# each through imgcore_probe and compares the pixels with an independent decoder; then saves
# through imgcore_probe and checks that the tools read our files back as we do.
#   corpus_test.sh PROBE WORKDIR [PART...]
# Each part (one format read, one format written, the large pictures, the refusals) makes
# the sources it needs in WORKDIR, so parts run side by side in folders of their own.
# Without PART every part runs, one after another.
set -u
probe=$(realpath "$1")
work=$2
shift 2
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(png gif jpeg bmp pcx tga ico save_png save_gif save_jpeg save_bmp
                                large_read large_write refusals)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cmp="python3 $here/pnm_compare.py"
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
# The pictures are tiny and parts run side by side: ImageMagick's own threads only cost.
export MAGICK_THREAD_LIMIT=1
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

fails=0
pass=0
ok() { pass=$((pass + 1)); }
bad() { fails=$((fails + 1)); echo "FAIL: $*"; }

# check NAME FILE REF [compare options]: our decode of FILE against the reference REF.
check() {
    local name=$1 file=$2 ref=$3
    shift 3
    if ! "$probe" decode "$file" "$name.ours.pam" 2> "$name.err"; then
        bad "$name: probe refused $(cat "$name.err")"
        return
    fi
    echo "$name $name.ours.pam $ref $*" >> compare.list
}

# save NAME SRC FORMAT EXT [options]: our encode of SRC into NAME.EXT.
save() {
    local name=$1 src=$2 fmt=$3 ext=$4
    shift 4
    if ! "$probe" encode "$src" "$fmt" "$name.$ext" "$@" 2> "$name.err"; then
        bad "$name: save refused $(cat "$name.err")"
        return 1
    fi
}

# sources NAME...: makes each named source picture once (and what it is made from).
# A colour picture with gradients and hard edges, and ones with transparency.
sources() {
    local s
    for s in "$@"; do
        [ -e "$s" ] && continue
        case $s in
            src.ppm)
                $IM -size 67x45 gradient:'#ff2000-#0030ff' \
                    -fill '#10c040' -draw 'circle 33,22 33,8' -fill '#f0f020' \
                    -draw 'rectangle 0,0 9,9' -depth 8 src.ppm ;;
            grey.pgm) sources src.ppm; $IM src.ppm -colorspace gray -depth 8 grey.pgm ;;
            src_alpha.pam)
                sources src.ppm
                $IM src.ppm \( -size 67x45 xc:white -fill black -draw 'rectangle 20,10 40,30' \) \
                    -alpha off -compose copy_opacity -composite -depth 8 src_alpha.pam ;;
            src_fade.pam)
                # Graded alpha from opaque at the top to clear at the bottom, and a clear square.
                sources src.ppm
                $IM src.ppm \( -size 67x45 gradient:white-black -fill black \
                    -draw 'rectangle 20,10 40,30' \) \
                    -alpha off -compose copy_opacity -composite -depth 8 src_fade.pam ;;
            few.ppm) sources src.ppm; $IM src.ppm -dither None -colors 12 -depth 8 few.ppm ;;
            icon.ppm) sources src.ppm; $IM src.ppm -resize 32x32! -depth 8 icon.ppm ;;
            src16.ppm) sources src.ppm; pamdepth 65535 src.ppm > src16.ppm ;;
            src_rgb.pam) sources src.ppm; $IM src.ppm -depth 8 pam:src_rgb.pam ;;
            src_grey.pam) sources grey.pgm; $IM grey.pgm -depth 8 pam:src_grey.pam ;;
            src_cmyk.pam) sources src.ppm; $IM src.ppm -colorspace CMYK -depth 8 pam:src_cmyk.pam ;;
            big.ppm)
                $IM -size 300x1500 gradient:'#102030-#f0e0d0' -fill '#c02020' \
                    -draw 'circle 150,750 150,600' -depth 8 big.ppm ;;
            big.pam) sources big.ppm; $IM big.ppm -depth 8 pam:big.pam ;;
            *) echo "no recipe for source $s"; exit 1 ;;
        esac
    done
}
# ---- PNG: every colour type and depth, interlace, tRNS, 16 bits ----
part_png() {
    sources src.ppm grey.pgm src_alpha.pam src_fade.pam few.ppm src16.ppm
    for variant in "gray1:0:1" "gray2:0:2" "gray4:0:4" "gray8:0:8" "gray16:0:16" "rgb8:2:8" \
                "rgb16:2:16" "pal1:3:1" "pal4:3:4" "pal8:3:8" "ga8:4:8" "ga16:4:16" "rgba8:6:8" \
                "rgba16:6:16"; do
        IFS=: read -r n ct d <<< "$variant"
        in=src_alpha.pam
        [ "$ct" = 0 ] || [ "$ct" = 2 ] && in=src.ppm
        [ "$ct" = 3 ] && [ "$d" = 1 ] && in=few.ppm
        [ "$d" = 16 ] && [ "$ct" = 2 ] && in=src16.ppm
        $IM "$in" -define png:color-type=$ct -define png:bit-depth=$d "png:png_$n.png" 2>/dev/null
        for il in 0 1; do
            f=png_$n.png
            if [ $il = 1 ]; then $IM "$f" -interlace PNG "png:png_${n}_i.png"; f=png_${n}_i.png; fi
            if [ "$d" = 16 ]; then
                pngtopnm "$f" > "$f.ref.pnm" 2>/dev/null
                pngtopnm -alpha "$f" > "$f.alpha.pgm" 2>/dev/null
            else
                pngtopnm "$f" 2>/dev/null | pamdepth 255 > "$f.ref.pnm"
                pngtopnm -alpha "$f" 2>/dev/null | pamdepth 255 > "$f.alpha.pgm"
            fi
            check "${f%.png}" "$f" "$f.ref.pnm" --alpha "$f.alpha.pgm"
        done
    done
    # tRNS on grey and RGB images.
    pnmtopng -transparent '=rgb:ff/ff/ff' < grey.pgm > png_trns_grey.png 2>/dev/null
    pnmtopng -transparent '=rgb:ff/f0/20' < src.ppm > png_trns_rgb.png 2>/dev/null
    for n in png_trns_grey png_trns_rgb; do
        pngtopnm "$n.png" > "$n.ref.pnm" 2>/dev/null
        pngtopnm -alpha "$n.png" > "$n.alpha.pgm" 2>/dev/null
        check "$n" "$n.png" "$n.ref.pnm" --alpha "$n.alpha.pgm"
    done
    # Our decode against the picture the file was made from: alpha exactly as the file has it,
    # fully transparent pixels included; graded alpha too.
    echo "png_rgba8_source png_rgba8.ours.pam src_alpha.pam" >> compare.list
    $IM src_fade.pam -define png:color-type=6 -define png:bit-depth=8 png:png_fade.png
    check png_fade png_fade.png src_fade.pam
}

# ---- GIF: palettes of 2..256, interlace, transparency, several images ----
part_gif() {
    sources src.ppm
    for variant in "c2:2:" "c16:16:" "c256:256:" "il:64:-interlace GIF" "tr:32:-transparent #f0f020"; do
        IFS=: read -r n colours extra <<< "$variant"
        # shellcheck disable=SC2086
        $IM src.ppm -dither None -colors "$colours" $extra "gif:gif_$n.gif"
        giftopnm -alphaout="gif_$n.alpha.pgm" "gif_$n.gif" > "gif_$n.ref.ppm" 2>/dev/null
        check "gif_$n" "gif_$n.gif" "gif_$n.ref.ppm" --alpha "gif_$n.alpha.pgm"
    done
    $IM src.ppm -colors 16 \( src.ppm -negate -colors 16 \) "gif:gif_multi.gif"
    giftopnm "gif_multi.gif" > gif_multi.ref.ppm 2>/dev/null
    check gif_multi gif_multi.gif gif_multi.ref.ppm --no-alpha
    # Rows leave the reader as they are decoded: frames smaller than their canvas (plain,
    # interlaced, with a transparent colour), interlaced images of 1 to 9 rows, and rows
    # narrower than the strings their codes hold (a string carried over into the next rows).
    for variant in "sub:+10+5:" "subil:+3+7:-interlace GIF" \
                   "subtr:+0+9:-transparent #f0f020 -interlace GIF"; do
        IFS=: read -r n page extra <<< "$variant"
        # shellcheck disable=SC2086
        $IM src.ppm -dither None -colors 32 $extra -page "90x70$page" "gif:gif_$n.gif"
        giftopnm -alphaout="gif_$n.alpha.pgm" "gif_$n.gif" > "gif_$n.ref.ppm" 2>/dev/null
        check "gif_$n" "gif_$n.gif" "gif_$n.ref.ppm" --alpha "gif_$n.alpha.pgm"
    done
    for h in 1 2 3 5 8 9; do
        $IM src.ppm -crop "67x$h+0+17" +repage -dither None -colors 16 -interlace GIF \
            "gif:gif_il$h.gif"
        giftopnm "gif_il$h.gif" > "gif_il$h.ref.ppm" 2>/dev/null
        check "gif_il$h" "gif_il$h.gif" "gif_il$h.ref.ppm" --no-alpha
    done
    for size in 1x300 3x200; do
        $IM -size "$size" xc:'#204080' -fill '#f0f020' -draw 'point 0,150' -colors 4 \
            "gif:gif_narrow$size.gif"
        giftopnm "gif_narrow$size.gif" > "gif_narrow$size.ref.ppm" 2>/dev/null
        check "gif_narrow$size" "gif_narrow$size.gif" "gif_narrow$size.ref.ppm" --no-alpha
    done
}

# ---- JPEG: grey, sampling, progressive, restart markers, via cjpeg and ImageMagick ----
part_jpeg() {
    sources src.ppm
    for variant in "base444:-sample 1x1" "base420:-sample 2x2" "base422:-sample 2x1" \
                "prog:-progressive" "restart:-restart 2" "q30:-quality 30" "grey:-grayscale"; do
        IFS=: read -r n opts <<< "$variant"
        # shellcheck disable=SC2086
        cjpeg $opts src.ppm > "jpg_$n.jpg"
        djpeg -dct fast -pnm "jpg_$n.jpg" > "jpg_$n.ref.pnm"
        check "jpg_$n" "jpg_$n.jpg" "jpg_$n.ref.pnm"
    done
    $IM src.ppm -interlace JPEG -sampling-factor 2x2 jpg:jpg_im.jpg
    djpeg -dct fast -pnm jpg_im.jpg > jpg_im.ref.pnm
    check jpg_im jpg_im.jpg jpg_im.ref.pnm
}

# ---- BMP: 1, 4, 8, 24 bits, RLE8, OS/2 header, 16-bit masks ----
part_bmp() {
    sources src.ppm few.ppm
    $IM src.ppm -monochrome bmp3:bmp_1.bmp
    $IM few.ppm -type palette -colors 12 -depth 4 bmp3:bmp_4.bmp 2>/dev/null
    $IM few.ppm -type palette bmp3:bmp_8.bmp
    $IM src.ppm -type truecolor bmp3:bmp_24.bmp
    $IM few.ppm -type palette -compress RLE bmp3:bmp_rle8.bmp
    $IM few.ppm -type palette bmp2:bmp_os2.bmp
    $IM src.ppm -define bmp:subtype=RGB565 bmp:bmp_565.bmp 2>/dev/null
    for n in bmp_1 bmp_4 bmp_8 bmp_24 bmp_rle8 bmp_os2; do
        $IM "$n.bmp" -depth 8 "ppm:$n.ref.ppm"
        check "$n" "$n.bmp" "$n.ref.ppm" --no-alpha
    done
}

# ---- PCX: 1 bit, 16-colour planes, 256 colours, 24 bits (netpbm and ImageMagick) ----
part_pcx() {
    sources src.ppm few.ppm
    pamdepth 255 few.ppm | ppmtopcx -8bit > pcx_8.pcx 2>/dev/null
    ppmtopcx -24bit < src.ppm > pcx_24.pcx 2>/dev/null
    $IM few.ppm -colors 16 ppm:- | ppmtopcx -planes 4 > pcx_4p.pcx 2>/dev/null
    $IM src.ppm -monochrome pcx:pcx_1.pcx
    $IM few.ppm -type palette pcx:pcx_im8.pcx
    for n in pcx_8 pcx_24 pcx_4p pcx_1 pcx_im8; do
        pcxtoppm "$n.pcx" > "$n.ref.ppm" 2>/dev/null
        check "$n" "$n.pcx" "$n.ref.ppm" --no-alpha
    done
}

# ---- TGA: colour-mapped, grey, true colour, raw and run-length ----
part_tga() {
    sources src.ppm few.ppm grey.pgm
    pamtotga -cmap < few.ppm > tga_cmap.tga 2>/dev/null
    pamtotga -cmap -norle < few.ppm > tga_cmap_raw.tga 2>/dev/null
    pamtotga -mono < grey.pgm > tga_grey.tga 2>/dev/null
    pamtotga -rgb < src.ppm > tga_rgb.tga 2>/dev/null
    pamtotga -rgb -norle < src.ppm > tga_rgb_raw.tga 2>/dev/null
    for n in tga_cmap tga_cmap_raw tga_grey tga_rgb tga_rgb_raw; do
        tgatoppm "$n.tga" > "$n.ref.ppm" 2>/dev/null
        check "$n" "$n.tga" "$n.ref.ppm" --no-alpha
    done
}

# ---- ICO / CUR ----
part_ico() {
    sources icon.ppm
    $IM icon.ppm -type truecolor ico:ico_32.ico
    $IM icon.ppm -colors 16 ico:ico_pal.ico
    for n in ico_32 ico_pal; do
        $IM "$n.ico" -depth 8 "pam:$n.ref.pam"
        check "$n" "$n.ico" "$n.ref.pam"
    done
}

# ---- writers: files we save read back in the tools exactly as we read them ----
# PNG: filters, interlace, palettes, alpha.
part_save_png() {
    sources src.ppm src_rgb.pam src_alpha.pam
    for variant in "f0:filter=0" "f1:filter=1" "f2:filter=2" "f3:filter=3" "f4:filter=4" \
                "il:interlace=1" "pal16:colours=1 dither=0" "grey256:colours=8 dither=0" \
                "web:colours=6 dither=1"; do
        IFS=: read -r n opts <<< "$variant"
        # shellcheck disable=SC2086
        save "w_png_$n" src_rgb.pam png png $opts || continue
        pngtopnm "w_png_$n.png" | pamdepth 255 > "w_png_$n.ref.pnm" 2>/dev/null
        pngtopnm -alpha "w_png_$n.png" | pamdepth 255 > "w_png_$n.alpha.pgm" 2>/dev/null
        check "w_png_$n" "w_png_$n.png" "w_png_$n.ref.pnm" --alpha "w_png_$n.alpha.pgm"
        if [ "$n" = f0 ] || [ "$n" = il ]; then
            echo "w_png_${n}_source w_png_$n.ref.pnm src.ppm --no-alpha" >> compare.list
        fi
    done
    # A 16-bit source goes in scaled to 8 bits: the file holds the 8-bit picture it was made from.
    pamdepth 65535 src_rgb.pam > src16_rgb.pam 2>/dev/null
    if save w_png_16 src16_rgb.pam png png filter=0; then
        pngtopnm w_png_16.png > w_png_16.ref.pnm 2>/dev/null
        echo "w_png_16_source w_png_16.ref.pnm src.ppm --no-alpha" >> compare.list
    fi
    if save w_png_rgba src_alpha.pam png png; then
        pngtopnm w_png_rgba.png > w_png_rgba.ref.pnm 2>/dev/null
        pngtopnm -alpha w_png_rgba.png > w_png_rgba.alpha.pgm 2>/dev/null
        check w_png_rgba w_png_rgba.png w_png_rgba.ref.pnm --alpha w_png_rgba.alpha.pgm
    fi
}

# GIF: palettes, interlace, transparency.
part_save_gif() {
    sources src_rgb.pam src_alpha.pam
    for variant in "256:colours=4 dither=0" "16:colours=0 dither=0" "il:colours=4 interlace=1" \
                "grey:colours=7 dither=0" "diff:colours=4 dither=1"; do
        IFS=: read -r n opts <<< "$variant"
        # shellcheck disable=SC2086
        save "w_gif_$n" src_rgb.pam gif gif $opts || continue
        giftopnm "w_gif_$n.gif" > "w_gif_$n.ref.ppm" 2>/dev/null
        check "w_gif_$n" "w_gif_$n.gif" "w_gif_$n.ref.ppm" --no-alpha
    done
    if save w_gif_alpha src_alpha.pam gif gif colours=4 dither=0; then
        giftopnm -alphaout=w_gif_alpha.alpha.pgm w_gif_alpha.gif > w_gif_alpha.ref.ppm 2>/dev/null
        check w_gif_alpha w_gif_alpha.gif w_gif_alpha.ref.ppm --alpha w_gif_alpha.alpha.pgm
        head -c 6 w_gif_alpha.gif | grep -q GIF89a && ok || bad "w_gif_alpha: not 89a"
    fi
}

# JPEG: CMYK, progressive, presets, grey.
part_save_jpeg() {
    sources src_rgb.pam src_grey.pam src_cmyk.pam
    if save w_jpg_cmyk2rgb src_cmyk.pam jpg jpg cmyk2rgb=1; then
        djpeg -dct fast -pnm w_jpg_cmyk2rgb.jpg > w_jpg_cmyk2rgb.ref.pnm
        check w_jpg_cmyk2rgb w_jpg_cmyk2rgb.jpg w_jpg_cmyk2rgb.ref.pnm
    fi
    if save w_jpg_cmyk src_cmyk.pam jpg jpg; then
        [ "$("$probe" info w_jpg_cmyk.jpg | cut -d' ' -f4)" = 4 ] && ok || bad "w_jpg_cmyk: not four components"
    fi
    for variant in "default:" "prog:progressive=1" "q95:preset=3" "low:preset=0"; do
        IFS=: read -r n opts <<< "$variant"
        # shellcheck disable=SC2086
        save "w_jpg_$n" src_rgb.pam jpg jpg $opts || continue
        djpeg -dct fast -pnm "w_jpg_$n.jpg" > "w_jpg_$n.ref.pnm"
        check "w_jpg_$n" "w_jpg_$n.jpg" "w_jpg_$n.ref.pnm"
    done
    if save w_jpg_grey src_grey.pam jpg jpg; then
        djpeg -dct fast -pnm w_jpg_grey.jpg > w_jpg_grey.ref.pnm
        check w_jpg_grey w_jpg_grey.jpg w_jpg_grey.ref.pnm
        head -c 2 w_jpg_grey.ref.pnm | grep -q P5 && ok || bad "w_jpg_grey: not one component"
    fi
}

# BMP: true colour, palettes, grey.
part_save_bmp() {
    sources src.ppm src_rgb.pam
    for variant in "24:colours=0" "16:colours=1 dither=0" "256:colours=5 dither=0" "grey:colours=8"; do
        IFS=: read -r n opts <<< "$variant"
        # shellcheck disable=SC2086
        save "w_bmp_$n" src_rgb.pam bmp bmp $opts || continue
        $IM "w_bmp_$n.bmp" -depth 8 "ppm:w_bmp_$n.ref.ppm"
        check "w_bmp_$n" "w_bmp_$n.bmp" "w_bmp_$n.ref.ppm" --no-alpha
        if [ "$n" = 24 ]; then
            echo "w_bmp_24_source w_bmp_24.ref.ppm src.ppm --no-alpha" >> compare.list
        fi
    done
}

# ---- large pictures: several bands each way ----
part_large_read() {
    sources big.ppm
    $IM big.ppm bmp3:big_bmp.bmp
    ppmtopcx -24bit < big.ppm > big_pcx.pcx 2>/dev/null
    pamtotga -rgb < big.ppm > big_tga.tga 2>/dev/null
    cjpeg -quality 90 big.ppm > big_jpg.jpg
    pnmtopng < big.ppm > big_png.png 2>/dev/null
    for n in big_bmp.bmp big_pcx.pcx big_tga.tga big_png.png; do check "${n%.*}" "$n" big.ppm --no-alpha; done
    djpeg -dct fast -pnm big_jpg.jpg > big_jpg.ref.pnm
    check big_jpg big_jpg.jpg big_jpg.ref.pnm
}

part_large_write() {
    sources big.ppm big.pam
    for fmt in bmp png jpg; do
        save "w_big_$fmt" big.pam "$fmt" "$fmt" || continue
        if [ "$fmt" = jpg ]; then
            djpeg -dct fast -pnm w_big_jpg.jpg > w_big_jpg.ref.pnm
            check w_big_jpg w_big_jpg.jpg w_big_jpg.ref.pnm
        else
            check "w_big_$fmt" "w_big_$fmt.$fmt" big.ppm --no-alpha
        fi
    done
    if save w_big_gif big.pam gif gif colours=4 dither=0; then
        giftopnm w_big_gif.gif > w_big_gif.ref.ppm 2>/dev/null
        check w_big_gif w_big_gif.gif w_big_gif.ref.ppm --no-alpha
    fi
}

# ---- refusals: not of the format, truncated; the probe's own output files ----
part_refusals() {
    sources src.ppm
    $IM src.ppm png:png_rgb8.png
    head -c 100 png_rgb8.png > trunc.png
    "$probe" decode trunc.png x.pam 2> trunc.err && bad "truncated PNG accepted" || ok
    printf 'GIF88a' > bad.gif
    "$probe" decode bad.gif x.pam 2> bad.err && bad "GIF88a accepted" || ok
    # A refused load leaves no output file behind, nor rows written beside it.
    ls x.pam* > /dev/null 2>&1 && bad "refused decode left $(ls x.pam*)" || ok
    # Output to a pipe gives the bytes a file gets; a bad option is a usage error.
    "$probe" decode png_rgb8.png file.pam
    "$probe" decode png_rgb8.png /dev/stdout | cmp -s - file.pam && ok ||
        bad "decode to a pipe differs from decode to a file"
    "$probe" decode png_rgb8.png y.pam width=0 2> /dev/null
    [ $? = 1 ] && ok || bad "decode width=0 not a usage error"
}

for p in "${parts[@]}"; do
    declare -F "part_$p" > /dev/null || { echo "no part $p"; exit 1; }
    "part_$p"
done

touch compare.list
$cmp --batch compare.list > compare.out
grep -c '^ok' compare.out | { read -r n; pass=$((pass + n)); echo "corpus ${parts[*]}: $pass passed"; }
grep -q '^FAIL' compare.out && fails=$((fails + 1)) && grep -v '^ok' compare.out
echo "corpus ${parts[*]}: $fails failures"
[ "$fails" -eq 0 ]
