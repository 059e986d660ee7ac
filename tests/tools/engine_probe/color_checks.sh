#!/bin/sh
# Checks of engine_probe's colour subcommands. The expected values come from the rules written
# here in awk: the default tables hold identity RGB grids, no gamut error and the plain
# RGB <-> CMYK rules sampled at the grid points, each node stored as a byte (v / 257 rounded);
# a coarse lookup at a grid point gives that node's byte widened by 257.
#   color_checks.sh PROBE SEEDS CASE     (LUMICRAFT_ENV names the folder of defaultCMM.ycm)
set -u
probe=$1
seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Compares two files of numbers line by line within a tolerance.
agree() {  # got want tolerance
    paste -d ' ' "$1" "$2" | awk -v tol="$3" '{
        n = NF / 2
        if (n != int(n)) { print "line " NR ": field counts differ"; bad = 1; next }
        for (i = 1; i <= n; ++i) { d = $i - $(i + n); if (d < 0) d = -d
            if (d > tol) { print "line " NR ": got " $i " want " $(i + n); bad = 1 } }
    } END { exit bad }' || fail "$1 and $2 differ"
    [ "$(wc -l < "$1")" -eq "$(wc -l < "$2")" ] || fail "line counts differ"
}

node() { echo "$1" | awk '{ print int(($1 + 128) / 257) * 257 }'; }

case $3 in
match3)
    # Grid points below the last come back as their node bytes; every value stays within two
    # byte steps of the input (white puts 210/256 on the far corner).
    printf '0 0 0\n4096 8192 12288\n28672 36864 61440\n' > "$work/in"
    awk '{ for (i = 1; i <= 3; ++i) printf "%s%d", (i > 1 ? " " : ""), int(($i + 128) / 257) * 257
           print "" }' "$work/in" > "$work/want"
    "$probe" color match3 < "$work/in" > "$work/got" || fail "match3"
    agree "$work/got" "$work/want" 0
    printf '1000 30000 50000\n65535 65535 65535\n12345 0 65535\n' > "$work/in"
    for conv in match3 match5 match7 match6-fine match7-fine; do
        "$probe" color $conv < "$work/in" > "$work/got" || fail "$conv"
        agree "$work/got" "$work/in" 514
    done
    ;;
cmyk2rgb)
    # r = (65535 - c)(65535 - k) / 65535, likewise g from m and b from y.
    printf '0 0 0 0\n4096 8192 61440 20480\n32768 0 16384 4096\n57344 45056 0 40960\n' > "$work/in"
    awk 'function byte(v) { return int(v / 257 + 0.5) * 257 }
         { p = 65535 - $4; print byte((65535 - $1) * p / 65535), byte((65535 - $2) * p / 65535),
           byte((65535 - $3) * p / 65535) }' "$work/in" > "$work/want"
    "$probe" color cmyk2rgb < "$work/in" > "$work/got" || fail "cmyk2rgb"
    agree "$work/got" "$work/want" 0
    "$probe" color cmyk2rgb-fine < "$work/in" > "$work/got" || fail "cmyk2rgb-fine"
    agree "$work/got" "$work/want" 0
    # k = 65535 - max; c = (max - r) 65535 / max in whole numbers.
    printf '61440 4096 4096\n8192 16384 32768\n0 0 0\n' > "$work/in"
    awk 'function byte(v) { return int(v / 257 + 0.5) * 257 }
         { mx = $1; if ($2 > mx) mx = $2; if ($3 > mx) mx = $3
           if (mx == 0) { print 0, 0, 0, 65535; next }
           print byte(int((mx - $1) * 65535 / mx)), byte(int((mx - $2) * 65535 / mx)),
                 byte(int((mx - $3) * 65535 / mx)), byte(65535 - mx) }' "$work/in" > "$work/want"
    "$probe" color rgb2cmyk < "$work/in" > "$work/got" || fail "rgb2cmyk"
    agree "$work/got" "$work/want" 0
    # The default tables have no gamut error: every colour is printable.
    printf '65535 0 0\n1234 40000 65535\n' | "$probe" color gamut > "$work/got" || fail "gamut"
    printf '0 1\n0 1\n' > "$work/want"
    agree "$work/got" "$work/want" 0
    ;;
exits)
    printf '1 2\n' | "$probe" color match5; [ $? -eq 1 ] || fail "short line"
    printf '1 2 70000\n' | "$probe" color match5; [ $? -eq 1 ] || fail "value past 65535"
    "$probe" color nothing < /dev/null; [ $? -eq 1 ] || fail "unknown conversion"
    "$probe" color match3 cmm="$work/missing.ycm" < /dev/null; [ $? -eq 1 ] || fail "no tables"
    "$probe" cmm-build "$work/x.ycm" monitor="$0"; [ $? -eq 3 ] || fail "refused profile gives 3"
    "$probe" cmm-build "$work/x.ycm" monitor="$work/missing.icc"; [ $? -eq 1 ] || fail "missing"
    "$probe" cmm-build "$work/x.ycm" intent=1; [ $? -eq 1 ] || fail "intent without cmyk"
    "$probe" cmm-build "$work/x.ycm" fallback="$0"; [ $? -eq 1 ] || fail "unreadable fallback"
    "$probe" cmyk-preview 9 "$work/in.pam" "$work/out.pam"; [ $? -eq 1 ] || fail "kind 9"
    "$probe" cmyk-preview 1 "$work/in.pam" "$work/out.pam"; [ $? -eq 1 ] || fail "no input"
    [ ! -e "$work/x.ycm" ] || fail "a refused build wrote its file"
    ;;
cmm-build)
    # Without profiles the build copies its fallback, so the file is the fallback's bytes.
    "$probe" cmm-build "$work/copy.ycm" fallback="$LUMICRAFT_ENV/defaultCMM.ycm" || fail "copy"
    cmp "$work/copy.ycm" "$LUMICRAFT_ENV/defaultCMM.ycm" || fail "copy of the fallback"
    # With every profile: a table file of its size and version, whose lookups differ from the
    # identity, map black to black and use the threshold given.
    "$probe" cmm-build "$work/all.ycm" monitor="$seeds/monitor_matrix.icc" \
        scanner="$seeds/scanner_lut8.icc" linearize=1 printer="$seeds/monitor_matrix.icc" \
        cmyk="$seeds/printer_lut16.icc" intent=1 threshold=0.2 || fail "build"
    [ "$(wc -c < "$work/all.ycm")" -eq 334184 ] || fail "size"
    [ "$(od -An -tx1 -j16 -N2 "$work/all.ycm" | tr -d ' ')" = 0100 ] || fail "version bytes"
    printf '0 0 0\n' | "$probe" color match5 cmm="$work/all.ycm" > "$work/got"
    [ "$(cat "$work/got")" = "0 0 0" ] || fail "black through the monitor grid"
    printf '32768 32768 32768\n' | "$probe" color match5 cmm="$work/all.ycm" > "$work/got"
    [ "$(cat "$work/got")" != "32896 32896 32896" ] || fail "the monitor grid is the identity"
    ;;
cmyk-preview)
    # Two pixels at MAXVAL 65535: (61440, 4096, 4096) opaque and black at half alpha; one at
    # MAXVAL 255 widened by 257.
    { printf 'P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
      printf '\360\000\020\000\020\000\377\377\000\000\000\000\000\000\200\000'; } > "$work/in.pam"
    pixels() { tail -c 16 "$1" | od -An -tu2 --endian=big | tr -s ' ' | sed 's/^ //'; }
    "$probe" cmyk-preview 0 "$work/in.pam" "$work/out.pam" || fail "preview"
    [ "$(pixels "$work/out.pam")" = "61440 4096 4096 65535 0 0 0 32768" ] || fail "kind 0"
    # Magenta plate: m = (61440 - 4096) 65535 / 61440 as a node byte, complemented, as grey.
    m=$(awk 'BEGIN { print 65535 - int((61440 - 4096) * 65535 / 61440 / 257 + 0.5) * 257 }')
    "$probe" cmyk-preview 4 "$work/in.pam" "$work/out.pam" || fail "preview"
    [ "$(pixels "$work/out.pam")" = "$m $m $m 65535 65535 65535 65535 32768" ] || fail "kind 4"
    "$probe" cmyk-preview gamut depth=16 "$work/in.pam" "$work/out.pam" || fail "preview"
    [ "$(pixels "$work/out.pam")" = "65535 65535 65535 65535 65535 65535 65535 32768" ] ||
        fail "gamut mask"
    { printf 'P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
      printf '\001\002\003\377'; } > "$work/in8.pam"
    "$probe" cmyk-preview 0 "$work/in8.pam" "$work/out.pam" || fail "preview"
    [ "$(tail -c 8 "$work/out.pam" | od -An -tu2 --endian=big | tr -s ' ')" = " 257 514 771 65535" ] ||
        fail "MAXVAL 255 widened"
    ;;
*)
    fail "unknown case $3"
    ;;
esac
