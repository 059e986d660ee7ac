#!/bin/sh
# engine_probe text3d and settings3d text against values worked out by hand for the default
# face (IPAGothic at an em of 266: half-width advances of 133, a cell 267 high).
p=$1
t=$(mktemp -d) && trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# M = 40: width 100, scale 40 / 266; g = trunc(267 x 0.5714286 x 0.5) = 76, depth trunc(76 s)
# = 11; the picture box trunc(s x 0.85 x 267) = 34 square, centred.
$p text3d "$t/s.pam" size=40 text=HI > "$t/out.txt" || fail "size exit"
for line in "advance 133 133" "maxHeight 267" "totalAdvance 266" "scale 0.150375932" \
            "depth 11" "image -17 -17 34 34"; do
  grep -qx "$line" "$t/out.txt" || fail "size: $line"
done
head -c 40 "$t/s.pam" | grep -q "WIDTH 100" || fail "target width"
# Thickness 1: g = trunc(1.53) = 1, depth trunc(s) = 0.
$p text3d "$t/s.pam" size=40 text=HI thickness=1 | grep -qx "depth 0" || fail "thin depth"
# Spaces draw nothing; a lead byte at the end stands alone.
$p text3d "$t/s.pam" size=40 "text=  " > "$t/out.txt" || fail "spaces exit"
grep -qx "minRow 100000" "$t/out.txt" && grep -qx "maxRow -100000" "$t/out.txt" ||
  fail "spaces drew"
$p text3d "$t/s.pam" size=40 text= | grep -qx "advance" || fail "empty text"
$p text3d "$t/f.pam" final=200,100 "text=  " | grep -qx "layer none" || fail "empty final"
$p text3d "$t/f.pam" final=0,0 | grep -qx "layer none" || fail "no document"
$p text3d "$t/f.pam" final=200,100 text=HI > "$t/out.txt" || fail "final exit"
grep -q "^layer " "$t/out.txt" || fail "final layer"

# Presets: saved and loaded back; limits; a 1.0 file's light; other titles refused.
$p settings3d text save "$t/a.Y3S" text=あい thickness=7 lightColor=1,2,3 || fail "save"
grep -q "Check=22000000100200010000" "$t/a.Y3S" || fail "saved types"
$p settings3d text load "$t/a.Y3S" > "$t/load.txt" || fail "load"
for line in "text あい" "faceName ＭＳ ゴシック" "thickness 7" "lightColor 1 2 3" \
            "textureWidth 10"; do
  grep -qx "$line" "$t/load.txt" || fail "loaded $line"
done
title='\302\260\331 3D\225\266\216\232 ver 1.1'
printf "[Header]\r\nDescription=$title\r\nSecNum=1\r\n[Section0000]\r\nKeyNum=20\r\nCheck=22000000100200010000\r\nKey0000=AB\r\nKey0001=F\r\nKey0002=0\r\nKey0003=0\r\nKey0004=60\r\nKey0005=-60\r\nKey0006=250\r\nKey0007=0\r\nKey0008=500\r\nKey0009=0\r\nKey0010=7\r\nKey0011=\r\nKey0012=1\r\nKey0013=2\r\nKey0014=3\r\nKey0015=95.5\r\nKey0016=0\r\nKey0017=0\r\nKey0018=0\r\nKey0019=0\r\n" > "$t/l.Y3S"
$p settings3d text load "$t/l.Y3S" > "$t/load.txt" || fail "limits load"
for line in "forwardBack 1" "horizontalAngle 45" "verticalAngle -45" "thickness 100" \
            "mappingType 1" "lightPosition 500" "lightDepth 89" "lightStrength 1" \
            "textureSource 1"; do
  grep -qx "$line" "$t/load.txt" || fail "limited $line"
done
$p text3d "$t/s.pam" size=20 settings="$t/l.Y3S" > /dev/null || fail "preset text render"
sed 's/ver 1.1/ver 9.9/' "$t/l.Y3S" > "$t/o.Y3S"
$p settings3d text load "$t/o.Y3S" > /dev/null 2>&1; test $? -eq 2 || fail "other title"
$p text3d "$t/s.pam" size=10 settings="$t/o.Y3S" > /dev/null 2>&1; test $? -eq 2 ||
  fail "text3d other title"
sed 's/KeyNum=20/KeyNum=15/' "$t/l.Y3S" > "$t/short.Y3S"
$p settings3d text load "$t/short.Y3S" > /dev/null 2>&1; test $? -eq 2 || fail "short set"
# Usage errors.
$p text3d "$t/s.pam" size=10 nosuch=1 2> /dev/null; test $? -eq 1 || fail "bad field"
$p text3d "$t/s.pam" size=10 fine=2 2> /dev/null; test $? -eq 1 || fail "fine"
$p text3d "$t/s.pam" text=A 2> /dev/null; test $? -eq 1 || fail "no size"
$p settings3d text load "$t/missing.Y3S" 2> /dev/null; test $? -eq 1 || fail "missing"
echo ok
