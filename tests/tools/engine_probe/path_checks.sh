#!/bin/sh
# Checks of engine_probe path: the record bytes of an empty path, transforms and fills against
# numbers worked out by hand, every scripted edit undone and redone exactly, and exit codes.
#   path_checks.sh PROBE CHECK      CHECK = record | transform | fill | undo | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Base script: a closed square of straight segments and an open curve.
cat > "$work/base.txt" <<'END'
seg 0 0 0 0 10 0 10 0
seg 10 0 10 0 10 10 10 10
seg 10 10 10 10 0 10 0 10
seg 0 10 0 10 0 0 0 0
close
chain
seg 20 20 25 10 35 10 40 20
seg 40 20 45 30 55 30 60 20
END

case $check in
record)
    : > "$work/empty.txt"
    "$probe" path "$work/empty.txt" record="$work/empty.bin" || fail "empty path"
    # Header: skip block 0, no name, links -1 -1, no lists, an empty optional block; then the
    # contents 0, 0, 99999999, 0 objects, 0 active, 0, 99999999.
    want="0 0 -1 -1 0 0 99999998 0 0 0 99999999 0 0 0 99999999"
    got=$(od -An -td4 -v "$work/empty.bin" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    [ "$got" = "$want" ] || fail "empty record: $got"
    # Write, read, write: the same bytes after reading twice.
    "$probe" path "$work/base.txt" record="$work/a.bin" || fail "record"
    "$probe" path "$work/empty.txt" read="$work/a.bin" record="$work/b.bin" || fail "read once"
    "$probe" path "$work/empty.txt" read="$work/b.bin" record="$work/c.bin" || fail "read twice"
    cmp -s "$work/a.bin" "$work/c.bin" || fail "reading twice does not give the record back"
    [ "$(stat -c %s "$work/a.bin")" = "$(stat -c %s "$work/b.bin")" ] || fail "sizes differ"
    ;;
transform)
    printf 'seg 10 0 10 0 10 0 10 0\ntransform all 0 0 1 1 1.57079633 0 0\n' > "$work/t.txt"
    "$probe" path "$work/t.txt" dump="$work/d.txt" || fail "turn"
    grep -q '^0 kind 2 .* at -4.[0-9e-]* -10 ' "$work/d.txt" ||
        grep -q '^0 kind 2 .* at [0-9.e-]* -10 ' "$work/d.txt" || fail "(10,0) turned: $(head -1 "$work/d.txt")"
    printf 'seg 10 0 10 0 10 0 10 0\ntransform all 1 0 1 1 0 0 0\n' > "$work/f.txt"
    "$probe" path "$work/f.txt" dump="$work/d.txt" || fail "flip"
    grep -q '^0 kind 2 .* at -10 0 ' "$work/d.txt" || fail "(10,0) flipped"
    printf 'seg 10 0 10 0 10 0 10 0\ntransform all 0 0 2 1 0 0 0\n' > "$work/s.txt"
    "$probe" path "$work/s.txt" dump="$work/d.txt" || fail "scale"
    grep -q '^0 kind 2 .* at 20 0 ' "$work/d.txt" || fail "(10,0) scaled"
    ;;
fill)
    # The square covers 100 pixels exactly; moved by half a pixel it still has area 100.
    head -5 "$work/base.txt" > "$work/square.txt"
    "$probe" path "$work/square.txt" fill=20,20,"$work/sq.pam" points="$work/p.txt" || fail "fill"
    [ "$(tail -1 "$work/p.txt")" = closed ] || fail "the square is not closed"
    printf 'activate all\nmove 0.5 0.5\n' >> "$work/square.txt"
    "$probe" path "$work/square.txt" fill=20,20,"$work/sq2.pam" || fail "moved fill"
    for f in sq sq2; do
        area=$(python3 -c "
import struct,sys
d=open('$work/$f.pam','rb').read(); i=d.index(b'ENDHDR\n')+7
print(round(sum(struct.unpack('>%dH'%((len(d)-i)//2), d[i:]))/65535.0, 2))")
        [ "$area" = "100.0" ] || fail "$f covers $area pixels, not 100"
    done
    ;;
undo)
    for edit in "activate point 1" "activate seg 4" "activate all" "remove point 1" \
        "remove seg 1" "remove point 9" "reverse 0" "reverse 5" \
        "activate seg 0
move 3 4" "transform all 1 0 2 0.5 0.7" "activate point 3
transform sel 0 1 1 1 0.3" "activate seg 4
copy" "seg 60 20 60 20 70 0 70 0" "activate none"; do
        # One run writes the four states' dumps and points (a probe start costs more than the
        # script). An edit of two lines is undone and redone line by line.
        undo=undo redo=redo
        case $edit in *"
"*) undo="undo
undo" redo="redo
redo" ;; esac
        {
            cat "$work/base.txt"
            printf 'activate point 2\nsnapshot %s %s\n' "$work/before.dump" "$work/before.pts"
            printf '%s\nsnapshot %s %s\n' "$edit" "$work/after.dump" "$work/after.pts"
            printf '%s\nsnapshot %s %s\n' "$undo" "$work/undone.dump" "$work/undone.pts"
            printf '%s\n' "$redo"
        } > "$work/states.txt"
        "$probe" path "$work/states.txt" dump="$work/redone.dump" points="$work/redone.pts" ||
            fail "states of: $edit"
        sed -i 's/ serial [0-9]*//' "$work/before.dump" "$work/after.dump" "$work/undone.dump" \
            "$work/redone.dump"
        cmp -s "$work/before.dump" "$work/undone.dump" || fail "undo of: $edit"
        cmp -s "$work/after.dump" "$work/redone.dump" || fail "redo of: $edit"
        cmp -s "$work/before.pts" "$work/undone.pts" || fail "points after undo of: $edit"
    done
    ;;
exits)
    echo "bogus line" > "$work/bad.txt"
    "$probe" path "$work/bad.txt"
    [ $? = 3 ] || fail "a bad line is not 3"
    printf 'undo\n' > "$work/undo.txt"
    "$probe" path "$work/undo.txt"
    [ $? = 3 ] || fail "undo of nothing is not 3"
    "$probe" path "$work/base.txt" record="$work/a.bin" || fail "record"
    head -c 100 "$work/a.bin" > "$work/short.bin"
    "$probe" path "$work/bad.txt" read="$work/short.bin" 2> "$work/err.txt"
    [ $? = 2 ] || fail "a short record is not 2"
    grep -q 100005 "$work/err.txt" || fail "no error code"
    "$probe" path "$work/missing.txt"
    [ $? = 1 ] || fail "a missing script is not 1"
    "$probe" path
    [ $? = 1 ] || fail "no arguments is not 1"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
