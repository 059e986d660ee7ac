#!/bin/sh
# Checks of app_probe adjust and app_probe icc. Adjustment layers: the record each editor opens
# with against the conversions worked out here, the composite after the editor's apply and after
# the .zjx is saved and opened again against engine_probe filter on an adjustment layer with the
# converted values, the refusals. ICC settings: the lists of a folder of profiles, the OK steps'
# tables against engine_probe cmm-build, the match flags, the refused blocks.
#   adjust_checks.sh APP_PROBE ENGINE_PROBE ENV_DIR hue|point|replace|plain|exits|icc-list|icc-apply
set -u
probe=$1
engine=$2
envdir=$3
part=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An opaque 16-bit 8 x 4 picture: primaries, greys and mixed colours in every row.
python3 - "$work/in.pam" <<'PY' || fail "writing the picture"
import struct, sys
w, h = 8, 4
colours = [(65535, 0, 0), (0, 65535, 0), (0, 0, 65535), (32768, 32768, 32768),
           (65535, 65535, 65535), (0, 0, 0), (51400, 20560, 8224), (4626, 40000, 61680)]
rows = b""
for y in range(h):
    for x in range(w):
        r, g, b = colours[(x + y) % len(colours)]
        rows += struct.pack(">4H", r, (g + y * 997) % 65536, b, 65535)
head = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
open(sys.argv[1], "wb").write(head.encode() + rows)
PY

# Little-endian int32 fields into a file.
le32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
record() {
    out=$1
    shift
    for v in "$@"; do le32 "$v"; done >"$out" || fail "writing $out"
}

# adjust IN KIND OUT WANT [ARG...]: the editor's opening record (printed before any record= is
# applied) is WANT; OUT is saved.
shows() {
    in=$1 kind=$2 out=$3 want=$4
    shift 4
    "$probe" adjust "$in" "$kind" "$out" show=1 "$@" >"$work/show.txt" 2>"$work/err.txt" ||
        { cat "$work/err.txt" >&2; fail "$kind: adjust $in $*"; }
    [ "$(cat "$work/show.txt")" = "$want" ] ||
        fail "$kind: $in opens with '$(cat "$work/show.txt")', not '$want'"
}

# engine_probe's adjustment layer of CLASS over the same picture, as NAME.pam.
reference() {
    name=$1 class=$2
    shift 2
    "$engine" filter "$class" "$work/in.pam" "$work/$name.pam" adjust=1 "$@" ||
        fail "engine_probe filter $class $*"
}

# The composite of a .zjx is the reference NAME.
composite_is() {
    zjx=$1 name=$2
    "$probe" zjx-read "$zjx" "$work/got.pam" || fail "reading $zjx"
    cmp -s "$work/got.pam" "$work/$name.pam" || fail "$zjx: composite differs from $name"
}

case $part in
hue)
    # A new single-hue layer opens at zero; hue 30, lightness 49, saturation -20 become
    # 3000, 49 x 65535 / 100 = 32112.15 and -20 x 65535 / 100, to the nearest.
    record "$work/hls.bin" 30 49 -20 1
    shows "$work/in.pam" hls1 "$work/one.zjx" "0 0 0 0" record="$work/hls.bin"
    reference hls1 FilterHLS hue=3000 lightness=$((49 * 65535 / 100)) \
        saturation=$((-20 * 65535 / 100)) mode=1
    composite_is "$work/one.zjx" hls1
    # Opened again as typed: 32112 x 100 / 65535 = 49.0005, -13107 back to -20; saved again
    # unchanged.
    shows "$work/one.zjx" hls1 "$work/again.zjx" "30 49 -20 0"
    composite_is "$work/again.zjx" hls1
    # The all-hues layer keeps mode 0; the same record over the reopened layer stores the same.
    record "$work/all.bin" -120 -35 60 0
    "$probe" adjust "$work/in.pam" hlsa "$work/all.zjx" record="$work/all.bin" || fail "hlsa record"
    # -35 x 655.35 = -22937.25, 60 x 655.35 = 39321.
    reference hlsa FilterHLS hue=-12000 lightness=-22937 saturation=39321 mode=0
    composite_is "$work/all.zjx" hlsa
    shows "$work/all.zjx" hlsa "$work/all2.zjx" "-120 -35 60 0" record="$work/all.bin"
    composite_is "$work/all2.zjx" hlsa
    ;;
point)
    # Colour balance: the midtones (100, -50, 0) store 100 x 256 / 100 and -50 x 256 / 100; the
    # reopened layer shows them in range 1 and zeros elsewhere.
    record "$work/colb.bin" 3264 1 100 -50 0
    shows "$work/in.pam" colb "$work/colb.zjx" "0 0 0 0 0 0 0 0 0 0" record="$work/colb.bin"
    reference colb FilterColorBrance3 mode=1 strengths=256,-128,0
    composite_is "$work/colb.zjx" colb
    shows "$work/colb.zjx" colb "$work/colb2.zjx" "1 0 0 0 100 -50 0 0 0 0"
    composite_is "$work/colb2.zjx" colb
    # A range outside 0..2 keeps the layer's; 30 x 256 / 100 = 76.8 is stored as 77 and opens as
    # 30 again.
    record "$work/colb9.bin" 3264 9 30 0 -30
    "$probe" adjust "$work/colb.zjx" colb "$work/colb9.zjx" record="$work/colb9.bin" || fail "colb 9"
    shows "$work/colb9.zjx" colb "$work/colb10.zjx" "1 0 0 0 30 0 -30 0 0 0"
    # Brightness-contrast: the record's values as they stand.
    record "$work/brco.bin" 3273 40 -30
    shows "$work/in.pam" brco "$work/brco.zjx" "0 0" record="$work/brco.bin"
    reference brco FilterBrightContrast contrast=40 brightness=-30
    composite_is "$work/brco.zjx" brco
    shows "$work/brco.zjx" brco "$work/brco2.zjx" "40 -30"
    composite_is "$work/brco2.zjx" brco
    ;;
replace)
    # A new layer: black for black at tolerance 65535, shown as 200. Red (hue 0, saturation 100,
    # lightness 50) to blue (240, 100, 50) at tolerance 100: each 8-bit channel x 257, tolerance
    # 100 x 65535 / 200 = 32767.5 to the nearest, softness 0.005.
    record "$work/repl.bin" 0 100 50 240 100 50 100 0 0
    shows "$work/in.pam" repl "$work/repl.zjx" "0 0 0 0 0 0 200 0 0" record="$work/repl.bin"
    reference repl FilterReplace first=0,0,65535 second=65535,0,0 value=32768 tolerance=0.005 \
        mode=0
    composite_is "$work/repl.zjx" repl
    # Reopened: the colours read from the saved colour layers.
    shows "$work/repl.zjx" repl "$work/repl2.zjx" "0 100 50 240 100 50 100 0 0"
    composite_is "$work/repl2.zjx" repl
    # Tolerance 200 and method 7 (read as 0): 65535 back, colour to colour.
    record "$work/full.bin" 120 100 50 0 0 100 200 7 0
    "$probe" adjust "$work/in.pam" repl "$work/full.zjx" record="$work/full.bin" || fail "repl 200"
    reference full FilterReplace first=65535,65535,65535 second=0,65535,0 value=65535 \
        tolerance=0.005 mode=0
    composite_is "$work/full.zjx" full
    ;;
plain)
    # Inversion and grey keep no settings: nothing shown, the filter's defaults composited.
    shows "$work/in.pam" nega "$work/nega.zjx" ""
    reference nega FilterNega
    composite_is "$work/nega.zjx" nega
    "$probe" adjust "$work/in.pam" mono "$work/mono.zjx" || fail "mono"
    reference mono FilterMono tint=65535,65535,65535,65535
    composite_is "$work/mono.zjx" mono
    # A new tone layer opens on the identity curve and composites as the engine's default curve.
    "$probe" adjust "$work/in.pam" tone "$work/tone.zjx" show=1 >"$work/show.txt" || fail "tone"
    [ "$(cut -d' ' -f2- "$work/show.txt")" = "$(seq -s' ' 0 255)" ] ||
        fail "a new tone layer's curve is not the identity"
    reference tone FilterToneCurve
    composite_is "$work/tone.zjx" tone
    # The legacy 8940-byte block, freehand: the composite curve inverted (16-bit units, read as
    # v / 256), red, green and blue as they are. The layer then holds the curve 65535 - 257 i.
    python3 - "$work/tone.bin" <<'PY' || fail "writing the tone block"
import struct, sys
levels = [100] * 4 + [0] * 4 + [255] * 4 + [0] * 4 + [255] * 4 + [0] * 4
tables = [65535 - 257 * i for i in range(256)] + [257 * i for i in range(256)] * 3
b = struct.pack("<3i", 0, 1, 0) + struct.pack("<24i", *levels) + b"\0" * (4 * 20 * 8)
b += struct.pack("<1024i", *tables)
open(sys.argv[1], "wb").write(b + b"\0" * (8940 - len(b)))
PY
    seq 0 255 | awk '{ print 65535 - 257 * $1 }' >"$work/inverse.txt"
    "$probe" adjust "$work/in.pam" tone "$work/inv.zjx" record="$work/tone.bin" || fail "tone record"
    reference inverse FilterToneCurve curve="$work/inverse.txt"
    composite_is "$work/inv.zjx" inverse
    "$probe" adjust "$work/inv.zjx" tone "$work/inv2.zjx" show=1 >"$work/show.txt" ||
        fail "tone reopened"
    [ "$(cut -d' ' -f2- "$work/show.txt")" = "$(seq -s' ' 255 -1 0)" ] ||
        fail "the reopened tone layer's curve is not the inverse"
    composite_is "$work/inv2.zjx" inverse
    ;;
exits)
    record "$work/short.bin" 30 49 -20
    "$probe" adjust "$work/in.pam" hls1 "$work/short.zjx" record="$work/short.bin" 2>"$work/err.txt"
    [ $? = 2 ] || fail "a 12-byte hue record is refused"
    grep -q "JQ::Err 100005" "$work/err.txt" || fail "the refusal names 100005"
    [ -e "$work/short.zjx" ] && fail "a refused record writes no file"
    record "$work/tag.bin" 3273 1 100 -50 0
    "$probe" adjust "$work/in.pam" colb "$work/tag.zjx" record="$work/tag.bin" 2>/dev/null
    [ $? = 2 ] || fail "a colour-balance record with another tag is refused"
    "$probe" adjust "$work/in.pam" nega "$work/nega.zjx" record="$work/tag.bin" 2>/dev/null
    [ $? = 2 ] || fail "a record for inversion is refused"
    "$probe" adjust "$work/in.pam" tone "$work/tone.zjx" record="$work/tag.bin" 2>/dev/null
    [ $? = 2 ] || fail "a tone record that is no tone-curve state is refused"
    [ -e "$work/tone.zjx" ] && fail "a refused tone record writes no file"
    "$probe" adjust "$work/in.pam" brco "$work/brco.zjx" || fail "brco"
    "$probe" adjust "$work/brco.zjx" colb "$work/other.zjx" show=1 >/dev/null 2>&1
    [ $? = 2 ] || fail "a top layer of another kind is refused"
    "$probe" zjx-write "$work/in.pam" "$work/flat.zjx" || fail "a document without adjustment"
    "$probe" adjust "$work/flat.zjx" brco "$work/other.zjx" 2>/dev/null
    [ $? = 2 ] || fail "a top layer that is no adjustment layer is refused"
    "$probe" adjust "$work/in.pam" sepia "$work/x.zjx" 2>/dev/null
    [ $? = 1 ] || fail "an unknown kind is a usage error"
    "$probe" adjust "$work/missing.pam" brco "$work/x.zjx" 2>/dev/null
    [ $? = 1 ] || fail "a missing picture is an I/O error"
    "$probe" adjust "$work/in.pam" brco "$work/x.zjx" show=2 2>/dev/null
    [ $? = 1 ] || fail "show=2 is a usage error"
    ;;
icc-list)
    mkdir "$work/empty" "$work/icc"
    "$probe" icc folder="$work/empty" >"$work/list.txt" || fail "an empty folder"
    [ -s "$work/list.txt" ] && fail "an empty folder lists profiles"
    cp /usr/share/color/icc/sRGB.icc "$work/icc/b.icc" 2>/dev/null || exit 77
    cp "$work/icc/b.icc" "$work/icc/a.icc"
    printf 'not a profile' >"$work/icc/c.icc"
    mkdir "$work/icc/d.icc"
    "$probe" icc folder="$work/icc" >"$work/list.txt" || fail "a folder of profiles"
    desc=$("$engine" icc "$work/icc/a.icc" info | sed -n 's/^description //p')
    printf 'monitor\t%s\ta.icc\nmonitor\t%s\tb.icc\n' "$desc" "$desc" | cmp -s - "$work/list.txt" ||
        { cat "$work/list.txt" >&2; fail "the monitor list: two sRGB copies in name order"; }
    grep -q "ﾃﾞﾌｫﾙﾄ" "$work/list.txt" && fail "the default item is listed"
    ;;
icc-apply)
    [ -r /usr/share/color/icc/sRGB.icc ] || exit 77
    mkdir "$work/env" "$work/icc"
    cp "$envdir/defaultCMM.ycm" "$work/env/" || fail "no defaultCMM.ycm in $envdir"
    cp /usr/share/color/icc/sRGB.icc "$work/icc/monitor.icc"
    # The block: modes (monitor ICC, scanner ICC, printer 7 read as none), gamma 2.2, intent 0,
    # then four paths and four descriptions of 260 bytes.
    block() {
        python3 - "$@" <<'PY' || fail "writing the block"
import struct, sys
out, size, mon, scan, prn = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
texts = sys.argv[6:] + [""] * (8 - len(sys.argv[6:]))
b = struct.pack("<3ifi", mon, scan, prn, 2.2, 0)
for t in texts:
    raw = t.encode()
    b += raw + b"\0" * (260 - len(raw))
open(out, "wb").write((b + b"\0" * size)[:size])
PY
    }
    block "$work/ok.bin" 2100 2 1 7 "$work/icc/monitor.icc"
    LUMICRAFT_ENV="$work/env" "$probe" icc folder="$work/icc" apply="$work/ok.bin" >"$work/out.txt" ||
        fail "the OK steps"
    grep -qx "scanner-match 1" "$work/out.txt" || fail "scanner mode 1 matches scanner input"
    grep -qx "printer-match 0" "$work/out.txt" || fail "printer mode 7 reads as none"
    "$engine" cmm-build "$work/want.ycm" fallback="$work/env/defaultCMM.ycm" \
        monitor="$work/icc/monitor.icc" || fail "engine_probe cmm-build"
    cmp -s "$work/env/userCMM.ycm" "$work/want.ycm" || fail "userCMM.ycm differs from cmm-build's"
    [ -e "$work/env/userCMM.ycm.new" ] && fail "a file left beside userCMM.ycm"
    # A block of another size is refused and writes nothing.
    rm "$work/env/userCMM.ycm"
    block "$work/short.bin" 2099 2 1 1 "$work/icc/monitor.icc"
    LUMICRAFT_ENV="$work/env" "$probe" icc folder="$work/icc" apply="$work/short.bin" \
        >/dev/null 2>"$work/err.txt"
    [ $? = 2 ] || fail "a 2099-byte block is refused"
    grep -q "JQ::Err 100005" "$work/err.txt" || fail "the refusal names 100005"
    [ -e "$work/env/userCMM.ycm" ] && fail "a refused block writes userCMM.ycm"
    ;;
*)
    fail "unknown part $part"
    ;;
esac
exit 0
