#!/bin/sh
# engine_probe map3d and settings3d against values worked out by hand.
p=$1
t=$(mktemp -d) && trap 'rm -rf "$t"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Output sizes of a 400 x 400 request at angles 0, for each primitive.
for row in "0 400 400" "1 300 300" "2 338 384" "3 406 406" "4 288 380" "5 400 400" \
           "6 380 380" "7 360 360"; do
  set -- $row
  $p map3d "$t/s.pam" size=400,400 primitive=$1 > "$t/out.txt" || fail "primitive $1 exit"
  grep -qx "outWidth $2" "$t/out.txt" && grep -qx "outHeight $3" "$t/out.txt" ||
    fail "primitive $1 size"
  head -c 30 "$t/s.pam" | grep -q "WIDTH $2" || fail "primitive $1 picture width"
done

# A 1000 x 500 document: side 600, sphere rows 6..594, band at (200, -44), crop corner (6, 0).
$p map3d "$t/f.pam" final=1000,500 > "$t/out.txt" || fail "final exit"
grep -qx "layer 206 -44 589 589" "$t/out.txt" || fail "final layer"
grep -qx "light -0.5 0.5 0.707106769" "$t/out.txt" || fail "default light"
head -c 40 "$t/f.pam" | grep -q "HEIGHT 589" || fail "final picture"
# A one-pixel document draws nothing: no layer.
$p map3d "$t/n.pam" final=1,1 | grep -qx "layer none" || fail "empty final"

# Presets: saved and loaded back; a 1.1 file's limits; another tool's title is refused.
$p settings3d mapping save "$t/a.Y3M" primitive=4 forwardBack=70 lightColor=1,2,3 \
  texturePath=x.png textureColor=4096,8192,0 || fail "save"
grep -q "Check=00000100200010000" "$t/a.Y3M" || fail "saved types"
$p settings3d mapping load "$t/a.Y3M" > "$t/load.txt" || fail "load"
for line in "primitive 4" "forwardBack 70" "lightColor 1 2 3" "textureColor 4096 8192 0" \
            "textureWidth 10" "showDocumentSize 0"; do
  grep -qx "$line" "$t/load.txt" || fail "loaded $line"
done
title='\302\260\331 \317\257\313\337\335\270\336 ver 1.1'
printf "[Header]\r\nDescription=$title\r\nSecNum=1\r\n[Section0000]\r\nKeyNum=17\r\nCheck=00000100200010000\r\nKey0000=9\r\nKey0001=150\r\nKey0002=60\r\nKey0003=-60\r\nKey0004=0\r\nKey0005=1e300\r\nKey0006=1\r\nKey0007=7\r\nKey0008=\r\nKey0009=1\r\nKey0010=2\r\nKey0011=3\r\nKey0012=95.5\r\nKey0013=0\r\nKey0014=65535\r\nKey0015=0\r\nKey0016=0\r\n" > "$t/l.Y3M"
$p settings3d mapping load "$t/l.Y3M" > "$t/load.txt" || fail "limits load"
for line in "primitive 0" "forwardBack 100" "horizontalAngle 45" "verticalAngle -45" \
            "mappingType 1" "lightDepth 89" "lightStrength 1" "textureSource 1"; do
  grep -qx "$line" "$t/load.txt" || fail "limited $line"
done
sed 's/ver 1.1/ver 9.9/' "$t/l.Y3M" > "$t/o.Y3M"
$p settings3d mapping load "$t/o.Y3M" > /dev/null 2>&1; test $? -eq 2 || fail "other title"
$p map3d "$t/s.pam" size=10,10 settings="$t/o.Y3M" > /dev/null 2>&1; test $? -eq 2 ||
  fail "map3d other title"
# Usage errors: an unknown field, a colour out of range, no size, a missing file.
$p map3d "$t/s.pam" size=10,10 nosuch=1 2> /dev/null; test $? -eq 1 || fail "bad field"
$p map3d "$t/s.pam" size=10,10 lightColor=1,2,70000 2> /dev/null; test $? -eq 1 || fail "colour"
$p map3d "$t/s.pam" primitive=1 2> /dev/null; test $? -eq 1 || fail "no size"
$p settings3d mapping load "$t/missing.Y3M" 2> /dev/null; test $? -eq 1 || fail "missing"
echo ok
