#!/bin/sh
# Checks of app_probe dialog-data on files laid out here byte by byte.
#   dialog_data_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The header: "Corvane" NUL, tag NUL, four zeros, version bytes, 14 zeros.
header() { printf "Corvane\0$1\0\0\0\0\0$2"; head -c 14 /dev/zero; }
le32() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }

{ header vqz '\001\000'; le32 2; le32 128; le32 10; le32 20; le32 0
  le32 629; le32 65535; le32 65535; le32 3; printf 'abc'; } >"$work/good.dat"
"$probe" dialog-data "$work/good.dat" >"$work/out.txt" || fail "a whole file"
printf 'entries 2\nentry 128 10 20 0\nentry 629 65535 65535 3\n' | cmp -s - "$work/out.txt" ||
    { cat "$work/out.txt" >&2; fail "entries"; }

# A length beyond the file: the complete entry before it stays, exit 2.
{ header vqz '\000\377'; le32 2; le32 1; le32 0; le32 0; le32 0
  le32 2; le32 0; le32 0; le32 2147483000; printf 'x'; } >"$work/long.dat"
"$probe" dialog-data "$work/long.dat" >"$work/out.txt" 2>"$work/err.txt"
[ $? = 2 ] || fail "a trusted length is refused"
printf 'entries 1\nentry 1 0 0 0\n' | cmp -s - "$work/out.txt" || fail "entries before the break"
grep -q "JQ::Err 100005" "$work/err.txt" || fail "refusal names 100005"

{ header vqz '\001\001'; le32 0; } >"$work/new.dat"
"$probe" dialog-data "$work/new.dat" >/dev/null 2>&1
[ $? = 2 ] || fail "version 0x0101 is refused"
{ header vqi '\001\000'; le32 0; } >"$work/tool.dat"
"$probe" dialog-data "$work/tool.dat" >/dev/null 2>&1
[ $? = 2 ] || fail "a custom-tool header is refused"
"$probe" dialog-data "$work/missing.dat" 2>/dev/null
[ $? = 1 ] || fail "a missing file is an I/O error"
exit 0
