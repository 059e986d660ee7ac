#!/bin/sh
# Checks of the engine's path mode in engine_probe path: the engine's select, deselect, mirror,
# rotation, scale and connect actions and its Edit entry points reach the path drafter; positions
# against numbers worked out by hand; each one undo step that undo and redo restore exactly.
# The path-text tool and edit text answered with the script's text line (text).
#   path_engine_checks.sh PROBE CHECK   CHECK = transforms | edits | connect | undo | text | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Segment A from (0, 0) to (10, 4) (objects 0-4), segment B from (20, 0) to (30, 0) (5-9).
two='seg 0 0 0 0 10 4 10 4
chain
seg 20 0 20 0 30 0 30 0'

# Runs the script (from stdin); the dump goes to $work/$1.
run() {
    cat > "$work/s.txt"
    "$probe" path "$work/s.txt" dump="$work/$1" || fail "script failed: $(cat "$work/s.txt")"
}
# Whether object I of dump D stands at (X, Y), within 1e-4.
at() {
    awk -v i="$2" -v x="$3" -v y="$4" 'NR == i + 1 {
        for (f = 1; f < NF; ++f) if ($f == "at") { dx = $(f + 1) - x; dy = $(f + 2) - y }
        ok = dx * dx < 1e-8 && dy * dy < 1e-8 } END { exit ok ? 0 : 1 }' "$work/$1"
}
segments() { grep -c 'kind 257' "$work/$1"; }

case $check in
transforms)
    # About the centre of A's box (5.5, 2.5): its corners count as inclusive pixel edges. B stays.
    for c in "mirror lr:11 0:1 4" "mirror tb:0 5:10 1" "rotate 90:3 8:7 -2" "scale 2 0.5:-5.5 1.25:14.5 3.25"; do
        aid=${c%%:*}
        rest=${c#*:}
        printf '%s\nactivate seg 0\naid %s\n' "$two" "$aid" | run out.d
        at out.d 0 ${rest%%:*} || fail "$aid: start $(sed -n 1p "$work/out.d")"
        at out.d 3 ${rest#*:} || fail "$aid: end $(sed -n 4p "$work/out.d")"
        at out.d 5 20 0 && at out.d 8 30 0 || fail "$aid moved B"
    done
    ;;
edits)
    printf '%s\naid select-all\n' "$two" | run out.d
    [ "$(grep '^active' "$work/out.d")" = "active 4 9" ] || fail "select all: $(grep '^active' "$work/out.d")"
    printf '%s\nactivate seg 0\naid deselect\n' "$two" | run out.d
    [ "$(grep '^active' "$work/out.d")" = "active" ] || fail "deselect"
    # Duplicate: the copy lies 16 right and 16 down.
    printf '%s\nactivate seg 0\nop dup\n' "$two" | run out.d
    [ "$(segments out.d)" = 3 ] || fail "dup: $(segments out.d) segments"
    at out.d 10 16 16 && at out.d 13 26 20 || fail "dup offset: $(sed -n 11p "$work/out.d")"
    # Copy then paste twice: the clipboard stays for a second paste.
    printf '%s\nactivate seg 0\nop copy\nop paste\nop paste\n' "$two" | run out.d
    [ "$(segments out.d)" = 4 ] || fail "paste twice: $(segments out.d) segments"
    printf '%s\nactivate seg 0\nop cut\n' "$two" | run out.d
    [ "$(segments out.d)" = 1 ] || fail "cut"
    printf '%s\nactivate seg 1\nop clear\n' "$two" | run out.d
    [ "$(segments out.d)" = 1 ] && at out.d 0 0 0 || fail "clear"
    ;;
connect)
    # The two near ends selected with the edit tool, Shift adding the second.
    for how in line curve; do
        printf '%s\ntool path-edit\npress 10 4\nrelease 10 4\nkey down shift\npress 20 0\nrelease 20 0\nkey up shift\naid connect-%s\n' \
            "$two" "$how" | run out.d
        sed -n 13p "$work/out.d" | grep -q 'kind 257 .* pts 3 10 11 5 .* chain 4 9 ' ||
            fail "connect-$how: $(sed -n 13p "$work/out.d")"
    done
    ;;
undo)
    # Each line is one step: undone it gives the dump before, redone the dump after.
    for line in "aid select-all" "aid deselect" "aid mirror lr" "aid rotate 30" "aid scale 3 2" \
        "op dup" "op cut" "op clear" "op copy
op paste"; do
        printf '%s\nactivate seg 0\n' "$two" | run before.d
        printf '%s\nactivate seg 0\n%s\n' "$two" "$line" | run after.d
        cmp -s "$work/before.d" "$work/after.d" && fail "$line changed nothing"
        printf '%s\nactivate seg 0\n%s\nundo\n' "$two" "$line" | run undone.d
        cmp -s "$work/before.d" "$work/undone.d" || fail "undo of $line"
        printf '%s\nactivate seg 0\n%s\nundo\nredo\n' "$two" "$line" | run redone.d
        cmp -s "$work/after.d" "$work/redone.d" || fail "redo of $line"
    done
    # Nothing selected: the transforms and the connection record nothing, so one undo takes
    # back the making of segment B.
    printf 'seg 0 0 0 0 10 4 10 4\n' | run one.d
    printf '%s\naid mirror lr\naid connect-line\nundo\n' "$two" | run out.d
    cmp -s "$work/one.d" "$work/out.d" || fail "an action without a selection left a step"
    ;;
text)
    # The text tool lays "ab" from the click: a segment as long as the measured text (the font's
    # advances are the only numbers taken from the probe) carrying the text.
    printf 'seg 0 0 0 0 100 0 100 0\ntext "ab" size=20\ntool path-text\npress 50 0\nrelease 50 0\nmeasure\n' \
        > "$work/s.txt"
    m=$("$probe" path "$work/s.txt" dump="$work/out.d") || fail "text tool"
    set -- $m
    [ "$4" = 2 ] || fail "text tool measure: $m"
    grep -q 'kind 514' "$work/out.d" || fail "no text attached"
    at out.d 5 50 0 && at out.d 8 $((50 + ${1%.*})) 0 || fail "text segment: $(sed -n 9p "$work/out.d")"
    # Edit text on the text segment picked with the object tool: the new text in place, one undo
    # step.
    printf 'seg 0 0 0 0 100 0 100 0\ntext "ab" size=20\ntool path-text\npress 50 0\nrelease 50 0\ntext "abcd" size=20\ntool path-object\npress 60 0\nrelease 60 0\nedit text\nmeasure\nundo\nmeasure\n' \
        > "$work/s.txt"
    m=$("$probe" path "$work/s.txt") || fail "edit text"
    [ "$(echo "$m" | awk '{ print $4 }' | tr '\n' ' ')" = "4 2 " ] || fail "edit text: $m"
    ;;
exits)
    for bad in "aid bogus" "aid mirror xy" "aid rotate" "aid scale 2" "op paint" "aid select-all extra"; do
        printf '%s\n%s\n' "$two" "$bad" > "$work/s.txt"
        "$probe" path "$work/s.txt" 2>/dev/null
        [ $? = 3 ] || fail "'$bad' should be a bad line"
    done
    ;;
*) fail "unknown check $check" ;;
esac
echo ok
