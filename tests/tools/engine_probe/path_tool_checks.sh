#!/bin/sh
# Checks of the path tools in engine_probe path: hit tolerances at a view scale, handle drags,
# anchor insertion, the pen, the shapes and the Edit operations against numbers worked out by
# hand; every gesture undone and redone exactly; successive moves undone as one step.
# The text tool has no text to lay out here: it is the cancelled dialog, only a deselection.
#   path_tool_checks.sh PROBE CHECK   CHECK = hits | handles | anchors | pen | shapes | edit |
#                                             undo | exits
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the script (from stdin) and leaves the dump in $work/out.dump.
run() {
    cat > "$work/s.txt"
    "$probe" path "$work/s.txt" dump="$work/out.dump" "$@" || fail "script failed: $(cat "$work/s.txt")"
}
# The dump's line of object I.
object() { sed -n "$(($1 + 1))p" "$work/out.dump"; }
active() { grep '^active' "$work/out.dump"; }

case $check in
hits)
    # Scale 2: the square tolerance is 2 path units on each axis.
    for at in "2 2:active 0" "-2 2:active 0" "2.5 0:active" "0 -2.5:active"; do
        printf 'seg 0 0 0 0 0 100 0 100\ntool path-edit\npress %s\nrelease %s\n' \
            "${at%%:*}" "${at%%:*}" | run scale=2
        [ "$(active)" = "${at#*:}" ] || fail "press at ${at%%:*}: $(active)"
    done
    ;;
handles)
    # The anchor (0, 0) selected, its handle at (5, 0) dragged with Shift.
    for to in "10 3:10 0" "10 6:6 6" "2 10:0 10"; do
        printf 'seg 0 0 5 0 100 0 100 0\nactivate point 0\ntool path-edit\npress 5 0\nkey down shift\nmove %s\nrelease %s\n' \
            "${to%%:*}" "${to%%:*}" | run
        object 1 | grep -q " at ${to#*:} live ${to#*:} " || fail "handle to ${to%%:*}: $(object 1)"
    done
    # A smooth anchor: the opposite handle keeps its length 5.
    printf 'seg 0 0 10 0 45 0 50 0\nseg 50 0 60 0 90 0 100 0\nactivate point 3\ntool path-edit\npress 60 0\nmove 50 20\nrelease 50 20\n' | run
    object 2 | grep -q ' at 50 -5 ' || fail "tied handle: $(object 2)"
    ;;
anchors)
    printf 'seg 0 0 0 0 100 0 100 0\ntool path-ins\npress 50 2\nrelease 50 2\n' | run
    # Left half (0,0) (0,0) (25,0) (50,0); right half (50,0) (75,0) (100,0) (100,0): the old
    # control points become the outer controls, then come the new points 25, 50 and 75.
    for want in "1 0 0" "2 100 0" "5 25 0" "6 50 0" "7 75 0"; do
        object "${want%% *}" | grep -q " at ${want#* } " || fail "insertion: $(object "${want%% *}")"
    done
    printf 'seg 0 0 0 0 10 0 10 0\nseg 10 0 10 0 20 0 20 0\ntool path-del\npress 10 0\nrelease 10 0\n' | run
    [ "$(grep -c 'kind 257' "$work/out.dump")" = 1 ] || fail "deleting the middle anchor"
    ;;
pen)
    printf 'tool path-pen\npress 10 10\nrelease 10 10\npress 50 10\nrelease 50 10\n' | run
    [ "$(grep -c 'kind 257' "$work/out.dump")" = 1 ] || fail "the placeholder stays"
    for i in 0 1; do object $i | grep -q ' at 10 10 ' || fail "pen start: $(object $i)"; done
    printf 'tool path-pen\npress 10 10\nmove 20 10\nrelease 20 10\npress 50 10\nmove 60 10\nrelease 60 10\n' | run
    object 1 | grep -q ' at 20 10 ' || fail "first control: $(object 1)"
    object 2 | grep -q ' at 40 10 ' || fail "mirrored control: $(object 2)"
    printf 'tool path-pen\npress 10 10\nrelease 10 10\nkey down shift\npress 50 13\nrelease 50 13\n' | run
    object 3 | grep -q ' at 50 10 ' || fail "Shift keeps the anchor level: $(object 3)"
    ;;
shapes)
    printf 'tool path-oval\npress 0 0\nmove 100 50\nrelease 100 50\n' | run
    # top anchor (50, 0) between (50 - kx, 0) and (50 + kx, 0), kx = 27.614235
    object 0 | grep -q ' at 22.38576[0-9]* 0 ' || fail "oval: $(object 0)"
    object 2 | grep -q ' at 77.61423[0-9]* 0 ' || fail "oval: $(object 2)"
    object 3 | grep -q ' at 100 11.1928[0-9]* ' || fail "oval ky: $(object 3)"
    printf 'tool path-rect\npress 0 0\nkey down shift\nmove 30.7 -12.2\nrelease 30.7 -12.2\n' | run
    object 7 | grep -q ' at 12 -12 ' || fail "Shift rectangle: $(object 7)"
    [ "$(active)" = "active 12 13 14 15" ] || fail "the new rectangle is the selection: $(active)"
    ;;
edit)
    printf 'seg 0 0 3 4 7 4 10 0\nactivate seg 0\nedit dup\n' | run
    for want in "5 16 16" "6 19 20" "7 23 20" "8 26 16"; do
        object "${want%% *}" | grep -q " at ${want#* } " || fail "duplicate: $(object "${want%% *}")"
    done
    printf 'seg 0 0 0 0 10 0 10 0\nchain\nseg 30 0 30 0 40 0 40 0\nactivate point 3\ntool path-edit\nkey down shift\npress 30 0\nrelease 30 0\nkey up shift\nedit connect-curve\n' | run
    # Straight neighbours: the bridge's handles are 0.27614236 x 20 = 5.52 long.
    grep -q ' at 15.522847[0-9]* 0 ' "$work/out.dump" || fail "curved bridge: $(cat "$work/out.dump")"
    printf 'seg 0 0 0 0 10 0 10 0\nactivate seg 0\nedit copy\nedit paste\nedit paste\nedit select-all\n' | run
    [ "$(grep -c 'kind 257' "$work/out.dump")" = 3 ] || fail "two pastes"
    [ "$(active)" = "active 4 9 14" ] || fail "select all: $(active)"
    ;;
undo)
    base='seg 0 0 0 0 50 0 50 0
seg 50 0 60 10 90 10 100 0
chain
seg 0 50 0 50 100 50 100 50'
    for gesture in "activate point 3
tool path-edit
press 60 10
move 70 30
release 70 30" "activate point 3
tool path-handle
key down ctrl
press 60 10
release 60 10" "tool path-edit
press 50 0
move 55 7
release 55 7" "tool path-object
press -10 -10
move 120 5
release 120 5" "tool path-ins
press 25 0
release 25 0" "tool path-cut
press 25 0
release 25 0" "tool path-del
press 50 0
release 50 0" "tool path-pen
press 100 0
move 110 10
release 110 10" "tool path-pen
press 0 50
release 0 50" "tool path-rect
press 10 10
move 30 20
release 30 20" "tool path-oval
press 0 0
move 40 20
release 40 20" "activate seg 1
tool path-text
press 0 0
move 40 0
release 40 0" "activate seg 0
edit cut" "activate seg 2
edit dup" "activate point 0
activate point 7
edit select-none" "activate seg 0
edit clear"; do
        # The gesture's selection lines belong to the state before it. One run writes the four
        # states' dumps (a probe start costs more than the script).
        {
            printf '%s\n' "$base"
            printf '%s\n' "$gesture" | grep '^activate'
            printf 'snapshot %s\n' "$work/before.dump"
            printf '%s\n' "$gesture" | grep -v '^activate'
            printf 'snapshot %s\nundo\nsnapshot %s\nredo\n' "$work/after.dump" "$work/undone.dump"
        } > "$work/states.txt"
        "$probe" path "$work/states.txt" dump="$work/redone.dump" || fail "states of: $gesture"
        cmp -s "$work/after.dump" "$work/before.dump" && fail "nothing changed: $gesture"
        cmp -s "$work/before.dump" "$work/undone.dump" || fail "undo of: $gesture"
        cmp -s "$work/after.dump" "$work/redone.dump" || fail "redo of: $gesture"
    done
    # Two moves are one step; a pen step undone after the pen is gone changes only the path.
    printf 'seg 0 0 0 0 10 0 10 0\nactivate seg 0\n' > "$work/m0.txt"
    cp "$work/m0.txt" "$work/m1.txt"
    printf 'edit move 1 2\nedit move 3 4\nundo\n' >> "$work/m1.txt"
    "$probe" path "$work/m0.txt" dump="$work/m0.dump" || fail "moves"
    "$probe" path "$work/m1.txt" dump="$work/m1.dump" || fail "moves undone"
    cmp -s "$work/m0.dump" "$work/m1.dump" || fail "two moves are not one step"
    printf 'tool path-pen\npress 0 0\nrelease 0 0\npress 20 0\nrelease 20 0\ntool path-edit\nundo\nundo\nredo\nredo\n' | run
    [ "$(grep -c 'kind 257' "$work/out.dump")" = 1 ] || fail "pen steps after the pen"
    ;;
exits)
    printf 'tool path-brush\n' > "$work/bad.txt"
    "$probe" path "$work/bad.txt"
    [ $? = 3 ] || fail "an unknown tool is not 3"
    printf 'tool path-pen\npress 1\n' > "$work/bad.txt"
    "$probe" path "$work/bad.txt"
    [ $? = 3 ] || fail "a press without Y is not 3"
    printf 'key down alt\n' > "$work/bad.txt"
    "$probe" path "$work/bad.txt"
    [ $? = 3 ] || fail "an unknown key is not 3"
    printf 'edit rotate\n' > "$work/bad.txt"
    "$probe" path "$work/bad.txt"
    [ $? = 3 ] || fail "an unknown edit is not 3"
    : > "$work/empty.txt"
    "$probe" path "$work/empty.txt" scale=0
    [ $? = 1 ] || fail "scale 0 is not 1"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
