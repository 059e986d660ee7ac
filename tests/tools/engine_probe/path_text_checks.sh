#!/bin/sh
# Checks of engine_probe path's text and view outputs: measuring against the rules of the
# spacing (the font's own advances are the only numbers taken from the probe), bounds against
# the flattened points, records written by a tiny writer read and written back byte for byte,
# thumbnails and handles against positions worked out by hand, and exit codes.
#   path_text_checks.sh PROBE CHECK
#   CHECK = measure | bounds | record | icon | handles | exits | hostile
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# near A B: |A - B| < 0.001
near() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 0.001) }'; }

case $check in
measure)
    cat > "$work/m.txt" <<'END'
text "ab" spacing=10 size=40
measure
text "ww" spacing=-50 size=20
measure
text "ww" spacing=-50 size=20 align=3
measure
text "あいう" size=30 spacing=2
measure
END
    "$probe" path "$work/m.txt" > "$work/out.txt" || fail "measure"
    [ "$(wc -l < "$work/out.txt")" = 4 ] || fail "four lines: $(cat "$work/out.txt")"
    set -- $(sed -n 1p "$work/out.txt")
    # width = advances + one gap of 10; the height is the size; two characters.
    near "$1" "$(awk -v s="$3" 'BEGIN { print s + 10 }')" || fail "ab width $1 for advances $3"
    [ "$2" = 40 ] && [ "$4" = 2 ] || fail "ab height and count: $*"
    set -- $(sed -n 2p "$work/out.txt")
    # Two equal advances a: the gap is -min(50, 0.8 a), so the width is 2a - 0.8a.
    near "$1" "$(awk -v s="$3" 'BEGIN { a = s / 2; g = 0.8 * a; if (g > 50) g = 50; print 2 * a - g }')" ||
        fail "negative spacing: $*"
    set -- $(sed -n 3p "$work/out.txt")
    near "$1" "$(awk -v s="$3" 'BEGIN { print s - 50 }')" || fail "justified spacing: $*"
    set -- $(sed -n 4p "$work/out.txt")
    [ "$4" = 3 ] || fail "three double-byte characters count 3: $*"
    near "$1" "$(awk -v s="$3" 'BEGIN { print s + 4 }')" || fail "double-byte width: $*"
    ;;
bounds)
    # One straight segment of length 100; the flattened line stops short of its end anchor.
    printf 'seg 0 0 0 0 100 0 100 0\ntext "a" size=10\nbounds\ntext "aaaaaaaaaaaaaaaaaaaa" size=20\nmeasure\nbounds\ntext "aaaaaaaaaaaaaaaaaaaa" size=20 align=1\nbounds\n' > "$work/b.txt"
    "$probe" path "$work/b.txt" points="$work/p.txt" > "$work/out.txt" || fail "bounds"
    last=$(awk 'NR > 1 && $1 != "open" { x = $1 } END { print x }' "$work/p.txt")
    set -- $(sed -n 1p "$work/out.txt")
    # A short text grows the line's box by 1.5 x its height on every side.
    near "$1" -15 && near "$2" -15 && near "$3" "$(awk -v l="$last" 'BEGIN { print l + 15 }')" &&
        near "$4" 15 || fail "short text: $* (line ends at $last)"
    width=$(sed -n 2p "$work/out.txt" | cut -d' ' -f1)
    set -- $(sed -n 3p "$work/out.txt")
    # Left aligned, the excess runs on beyond the end: the box reaches the text's width.
    near "$1" -30 && near "$3" "$(awk -v w="$width" 'BEGIN { print w + 30 }')" ||
        fail "long text: $* (width $width)"
    set -- $(sed -n 4p "$work/out.txt")
    # Centred, half of the excess goes beyond each end.
    near "$1" "$(awk -v w="$width" -v l="$last" 'BEGIN { print -(w - l) / 2 - 30 }')" &&
        near "$3" "$(awk -v w="$width" -v l="$last" 'BEGIN { print l + (w - l) / 2 + 30 }')" ||
        fail "centred text: $* (width $width, line $last)"
    ;;
record)
    python3 - "$work" <<'END' || fail "writing the records"
import struct, sys
work = sys.argv[1]
def i32(*v): return struct.pack('<%di' % len(v), *v)
def marker(): return i32(99999998, 0)
def value(kind, body): return i32(kind, len(body)) + body + marker()
def header(): return i32(0, 0, -1, -1, 0, 0) + marker()
codes = [0x82A0, ord('b')]
face = b'\x82\x6c\x82\x72 \x96\xbe\x92\xa9\x00'
values = [
    value(2, i32(len(face)) + face + marker()),
    value(4, struct.pack('<f', 24.0) + marker()),
    value(3, struct.pack('<f', 3.0) + marker()),
    value(7, b'\x00' + marker()),
    value(5, i32(0) + struct.pack('<4H', 1, 2, 3, 0) + marker()),
    value(6, struct.pack('<H', 0xFFFF) + marker()),
    value(1, i32(len(codes)) + struct.pack('<%dH' % len(codes), *codes) + marker()),
]
def text(values, spare3=5):
    return marker() + i32(spare3, 2, 0, 0, 0) + marker() + i32(len(values)) + b''.join(values) + marker()
def path(entries):
    out = header() + i32(0, 0, 99999999, len(entries))
    for kind, body in entries:
        out += i32(kind, len(body)) + body
    return out + i32(0, 0, 99999999)
open(work + '/text.bin', 'wb').write(path([(514, header() + text(values))]))
bad = value(1, i32(1000) + b'ab' + marker())
open(work + '/bad.bin', 'wb').write(path([(514, header() + text([bad]))]))
unknown = value(9, b'xyz')
open(work + '/unknown.bin', 'wb').write(path([(514, header() + text([unknown] + values))]))
END
    printf 'measure\n' > "$work/m.txt"
    "$probe" path "$work/m.txt" read="$work/text.bin" record="$work/back.bin" > "$work/out.txt" ||
        fail "reading a text record"
    cmp -s "$work/text.bin" "$work/back.bin" || fail "the text record is not written back as read"
    set -- $(cat "$work/out.txt")
    [ "$2" = 24 ] && [ "$4" = 2 ] || fail "the record's text measures $*"
    "$probe" path "$work/m.txt" read="$work/bad.bin" 2> "$work/err.txt"
    [ $? = 2 ] && grep -q 100005 "$work/err.txt" || fail "a count beyond the value's body"
    "$probe" path "$work/m.txt" read="$work/unknown.bin" record="$work/u.bin" > "$work/u.txt" ||
        fail "a value of kind 9"
    cmp -s "$work/u.bin" "$work/text.bin" || fail "the kind 9 value is not dropped"
    cmp -s "$work/u.txt" "$work/out.txt" || fail "the kind 9 value changes the text"
    ;;
icon)
    : > "$work/s.txt"
    for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
        y=$((i * 40))
        printf 'chain\nseg 0 %d 0 %d 600 %d 600 %d\n' $y $y $y $y >> "$work/s.txt"
    done
    "$probe" path "$work/s.txt" icon=32,32,640,480,"$work/i.pam" || fail "icon"
    "$probe" path "$work/s.txt" icon=16,8,0,0,"$work/z.pam" || fail "icon of a document without area"
    python3 - "$work/i.pam" "$work/z.pam" <<'END' || fail "icon pixels"
import sys
def pam(name):
    data = open(name, 'rb').read()
    head, _, body = data.partition(b'ENDHDR\n')
    fields = dict(line.split(b' ', 1) for line in head.split(b'\n')[1:] if b' ' in line)
    assert fields[b'TUPLTYPE'] == b'RGB' and fields[b'DEPTH'] == b'3' and fields[b'MAXVAL'] == b'255'
    w, h = int(fields[b'WIDTH']), int(fields[b'HEIGHT'])
    assert len(body) == w * h * 3
    return w, h, body
w, h, body = pam(sys.argv[1])
# 640 x 480 in 32 x 32: scale 0.05, page 32 x 24 at (0, 4). Line i (y = 40 i) dots row 4 + 2 i,
# columns 0 .. 29 (x below 600 x 0.05 = 30).
for y in range(h):
    for x in range(w):
        px = body[(y * w + x) * 3:(y * w + x) * 3 + 3]
        assert px[0] == px[1] == px[2], (x, y)
        page = 4 <= y < 28
        line = page and (y - 4) % 2 == 0 and x < 30
        want = {0} if line else ({255} if page else {128})
        assert px[0] in want, (x, y, px[0])
w, h, body = pam(sys.argv[2])
assert (w, h) == (16, 8) and set(body) == {128}
END
    ;;
handles)
    printf 'seg 0 0 10 5 90 5 100 0\nactivate all\n' > "$work/s.txt"
    "$probe" path "$work/s.txt" handles="$work/h.txt" || fail "handles"
    sort "$work/h.txt" > "$work/got.txt"
    # Both anchors and both control points as squares, each control point's line from its
    # anchor, the curve.
    printf '%s\n' "1 0 0" "1 100 0" "1 10 5" "1 90 5" "2 0 0 10 5 90 5 100 0" "3 0 0 10 5" \
        "3 100 0 90 5" |
        sort > "$work/want.txt"
    sort -u "$work/got.txt" | cmp -s - "$work/want.txt" || fail "handles: $(cat "$work/h.txt")"
    printf 'seg 0 0 10 5 90 5 100 0\n' > "$work/n.txt"
    "$probe" path "$work/n.txt" handles="$work/n.out" || fail "no selection"
    [ ! -s "$work/n.out" ] || fail "handles without a selection"
    ;;
exits)
    : > "$work/e.txt"
    "$probe" path "$work/e.txt" icon=32,32,640 2> /dev/null; [ $? = 1 ] || fail "a short icon option"
    "$probe" path "$work/e.txt" icon=0,32,640,480,"$work/x.pam" 2> /dev/null
    [ $? = 1 ] || fail "an icon without width"
    for line in 'measure' 'text "a" size' 'text "a" colour=1' 'text "a" align=4' 'text' \
        'measure 1' 'bounds'; do
        printf '%s\n' "$line" > "$work/e.txt"
        "$probe" path "$work/e.txt" 2> /dev/null; [ $? = 3 ] || fail "line '$line'"
    done
    ;;
hostile)
    # The path record fuzz seeds hold sizes of 1.6e38 and 8.1e9 with spacing -4.5: they measure
    # with the largest size the text dialogs can set (2000), as fonts of that size. (The seed of
    # 300 characters is measured by test_engine_stroke: outlining 300 glyphs at 2000 pixels takes
    # a few seconds under the sanitizers.)
    seeds=$(dirname "$0")/../../fuzz/seeds/path_record
    printf 'measure\n' > "$work/m.txt"
    for seed in text_size_overflow:3 glyph_line_size_overflow:3; do
        name=${seed%:*}
        "$probe" path "$work/m.txt" read="$seeds/$name.bin" > "$work/out.txt" || fail "$name"
        set -- $(cat "$work/out.txt")
        [ "$2" = 2000 ] && [ "$4" = "${seed#*:}" ] || fail "$name measures $*"
        near "$1" "$(awk -v s="$3" -v n="$4" 'BEGIN { printf "%.3f", s - 4.5 * (n - 1) }')" ||
            fail "$name width: $*"
    done
    # Sizes and spacings that are no number are refused as a malformed record.
    python3 - "$work" <<'END' || fail "writing the records"
import struct, sys
def i32(*v): return struct.pack('<%di' % len(v), *v)
def marker(): return i32(99999998, 0)
def value(kind, body): return i32(kind, len(body)) + body + marker()
def header(): return i32(0, 0, -1, -1, 0, 0) + marker()
def text(values):
    return marker() + i32(-1, 0, 0, 0, 0) + marker() + i32(len(values)) + b''.join(values) + marker()
def path(entries):
    out = header() + i32(0, 0, 99999999, len(entries))
    for kind, body in entries:
        out += i32(kind, len(body)) + body
    return out + i32(0, 0, 99999999)
chars = value(1, i32(1) + struct.pack('<H', ord('a')) + marker())
for name, kind, bits in [('inf', 4, 0x7F800000), ('nan', 4, 0x7FC00000), ('spacing', 3, 0xFF800000)]:
    number = value(kind, struct.pack('<I', bits) + marker())
    open(sys.argv[1] + '/' + name + '.bin', 'wb').write(path([(514, header() + text([number, chars]))]))
END
    for name in inf nan spacing; do
        "$probe" path "$work/m.txt" read="$work/$name.bin" > /dev/null 2> "$work/err.txt"
        [ $? = 2 ] && grep -q 100005 "$work/err.txt" || fail "a $name value is not refused"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
