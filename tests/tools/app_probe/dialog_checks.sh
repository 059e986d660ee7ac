#!/bin/sh
# Checks of app_probe dialog: the new-document dialog's numbers and block, the native save page,
# the text tool's dialog, and (with python3-olefile) that the page's choice reaches the writer.
#   dialog_checks.sh PROBE newdoc|savepage|olefile|commands|text|wizard3d
set -u
probe=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { printf '%s\n' "$2" | cmp -s - "$1" || { cat "$1" >&2; fail "$3"; }; }
le32hex() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
# The 80-byte block laid out here: eight int32 fields, the white flag, then an RGB black colour.
newdoc_block() {
    hex=""
    for v in "$@"; do hex="$hex$(le32hex "$v")"; done
    hex="${hex}01000000$(le32hex 0)$(le32hex 0)$(le32hex 0)$(le32hex 0)"
    hex="${hex}000080bf000080bf000080bfffffffffffffffffffffffffffffffff"
    printf '%s' "$hex"
}
binary() { printf '%s' "$1" | sed 's/../\\x&/g' | xargs -0 printf "%b"; }
export XDG_RUNTIME_DIR="$work"

case $check in
wizard3d)
    # The 3D text wizard: a typed text, a thickness typed below its range (clamped to 1), a
    # size read unsigned (unreadable, so 1); OK goes through both pages and prints the settings.
    "$probe" dialog 317 set=3687:ABC set=3707:-5 set=3698:-5 state=3685 ok >"$work/out.txt" ||
        fail "3D text wizard run"
    expect "$work/out.txt" "state 3685 1 0 次へ(&N) >
settings text=ABC faceName=ＭＳ ゴシック italic=0 forwardBack=1 horizontalAngle=0 verticalAngle=0 thickness=1 mappingType=4 lightPosition=-45 lightDepth=45 lightStrength=50 lightColor=65535,65535,65535 tilePicture=0 textureSource=1 textureColor=65535,0,0" "3D text wizard"
    # An empty text keeps "次へ" greyed: OK cannot pass page 1.
    "$probe" dialog 317 set=3687: state=3685 ok >"$work/out.txt" 2>/dev/null
    [ $? -eq 3 ] || fail "empty text confirmed"
    ;;
commands)
    # The scale dialog at 50 % with keep aspect: 320 x 240 in the 24-byte block.
    "$probe" dialog 152 set=1406:50 state=1412 ok >"$work/out.txt" || fail "scale run"
    expect "$work/out.txt" "state 1412 1 0 240
block $(le32hex 320)$(le32hex 240)$(le32hex 0)$(le32hex 0)$(le32hex 72)$(le32hex 1)" "scale at 50 %"
    # The zoom opens at 100 % with "100%" checked; 4 is refused with the range message and
    # unchecks it; 250 is taken.
    "$probe" dialog 654 state=2927 set=2930:4 ok set=2930:250 state=2927 ok >"$work/out.txt" ||
        fail "zoom run"
    expect "$work/out.txt" "state 2927 1 1 100%
message 5 から 1600 までの整数を入力してください。
state 2927 1 0 100%
value 250" "custom zoom"
    # A 20-byte block is refused by the fill dialog (exit 2); a 4-byte one by the border dialog.
    head -c 20 /dev/zero >"$work/b20.bin"
    "$probe" dialog 166 block="$work/b20.bin" ok >/dev/null 2>&1
    [ $? = 2 ] || fail "a 20-byte fill block is refused"
    head -c 4 /dev/zero >"$work/b4.bin"
    "$probe" dialog 154 block="$work/b4.bin" ok >/dev/null 2>&1
    [ $? = 2 ] || fail "a 4-byte border block is refused"
    # Cancel of the path question: exit 3, nothing chosen.
    "$probe" dialog 661 cancel >/dev/null 2>&1
    [ $? = 3 ] || fail "path question cancelled"
    # The plug-in folders: folder 2 greyed until its box is ticked; OK stores both flags.
    "$probe" dialog 669 state=2969 set=2972:1 state=2967 ok >"$work/out.txt" ||
        fail "plug-in folders run"
    expect "$work/out.txt" "state 2969 0 0 
state 2967 1 0 ﾌｫﾙﾀﾞ参照
folders 0 1 |" "plug-in folders"
    ;;
text)
    # The text tool's 1120-byte block: int32 fields at 36 (tenths), 40 (pixels) and 72
    # (alignment), the text from 76 with CR LF line ends and its NUL.
    at() { sed -n 's/^block //p' "$work/out.txt" | cut -c$(($1 * 2 + 1))-$(($1 * 2 + $2 * 2)); }
    "$probe" dialog 150 'set=1702:AB\nC' set=1690:24 click=1696 ok >"$work/out.txt" ||
        fail "text run"
    [ "$(sed -n 's/^block //p' "$work/out.txt" | tr -d '\n' | wc -c)" = 2240 ] || fail "1120 bytes"
    # 24 points at 72 per inch: 240 tenths, 24 pixels; the third alignment button is 3.
    [ "$(at 36 4)" = "$(le32hex 240)" ] || fail "tenths"
    [ "$(at 40 4)" = "$(le32hex 24)" ] || fail "pixels"
    [ "$(at 72 4)" = "$(le32hex 3)" ] || fail "alignment"
    [ "$(at 76 6)" = "41420d0a4300" ] || fail "the text with CR LF"
    # OK reads the size with the tenths reader: a blank stands for the point.
    "$probe" dialog 150 'set=1690:12 5' ok >"$work/out.txt" || fail "text run with a blank"
    [ "$(at 36 4)" = "$(le32hex 125)" ] || fail "12 5 is 125 tenths"
    [ "$(at 40 4)" = "$(le32hex 13)" ] || fail "12.5 points are 13 pixels at 72 per inch"
    # A size below 8 pixels is refused with the range message and the nearest bound shown.
    "$probe" dialog 150 set=1690:1 ok state=1690 cancel >"$work/out.txt"
    [ $? = 3 ] || fail "the refused size keeps the dialog open"
    # (the message breaks its line where the range message does)
    expect "$work/out.txt" "message 8.0 と 2000.0 の間の数値でなければなりま
せん。最も近い数値で置き換えます。
state 1690 1 0 8.0" "the size's range"
    # A block of another size is refused (exit 2).
    head -c 1119 /dev/zero >"$work/b1119.bin"
    "$probe" dialog 150 block="$work/b1119.bin" ok >/dev/null 2>&1
    [ $? = 2 ] || fail "a 1119-byte block is refused"
    ;;
newdoc)
    "$probe" dialog 149 state=1761 set=1751:10 set=1752:10 state=1761 set=1751:20000 state=1761 \
        ok >"$work/out.txt" || fail "confirmed run"
    expect "$work/out.txt" "state 1761 1 0 画像の大きさ：約900KByte
state 1761 1 0 画像の大きさ：約1KByte
state 1761 1 0 画像の大きさ：約439KByte
block $(newdoc_block 15000 10 0 0 72 0 0 0)" "estimates and the held width"
    # A stored block comes back; the Zarvo type fixes the page and greys the size.
    binary "$(newdoc_block 320 200 1 0 96 2 1 2)" >"$work/block.bin"
    "$probe" dialog 149 block="$work/block.bin" state=1751 state=1754 state=1757 set=1754:4 \
        state=1751 state=1755 cancel >"$work/out.txt"
    [ $? = 3 ] || fail "cancel exits 3"
    # 320 pixels at 96 per inch: (320 x 25.4 + 0.5) / 96 = 84.67 mm; 640: 169.34 mm.
    expect "$work/out.txt" "state 1751 1 0 84.67
state 1754 1 0 CMYK 8ﾋﾞｯﾄ/ﾁｬﾈﾙ形式
state 1757 1 0 透明
state 1751 0 0 169.34
state 1755 0 0 640×480" "a loaded block and the Zarvo page"
    head -c 79 "$work/block.bin" >"$work/short.bin"
    "$probe" dialog 149 block="$work/short.bin" ok >/dev/null 2>&1
    [ $? = 2 ] || fail "79 bytes are refused"
    ;;
savepage)
    "$probe" dialog 613 state=1965 ok >"$work/out.txt" || fail "default record"
    expect "$work/out.txt" "state 1965 1 0 Lumicraft形式
record 10000082000000020000000000000000" "the handler's record"
    "$probe" dialog 613 record=10000082000000020000000003000000 state=1965 ok >"$work/out.txt" ||
        fail "record 3"
    expect "$work/out.txt" "state 1965 1 0 Zarvoﾌﾚｰﾑ形式
record 10000082000000020000000003000000" "3 stores back"
    "$probe" dialog 613 record=100000820000000200000000ffffffff state=1965 ok >"$work/out.txt" ||
        fail "record -1"
    expect "$work/out.txt" "state 1965 0 0 
record 100000820000000200000000ffffffff" "-1: a greyed list, -1 back"
    "$probe" dialog 613 record=1000 ok >/dev/null 2>&1
    [ $? = 2 ] || fail "a short record is refused"
    ;;
olefile)
    python=/usr/bin/python3
    "$python" -c 'import olefile' 2>/dev/null || { echo "python3-olefile is missing" >&2; exit 77; }
    printf 'P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' >"$work/p.pam"
    printf '\377\000\000\377\000\377\000\377' >>"$work/p.pam"
    for choice in 0 2; do
        record=$("$probe" dialog 613 set=1965:$choice ok) || fail "page choice $choice"
        # The native option: the little-endian int32 at byte 12 of the record.
        mode=$(printf '%s' "$record" | sed 's/^record //' | cut -c25-26)
        mode=$((0x$mode))
        "$probe" zjx-write "$work/p.pam" "$work/c$choice.zjx" mode=$mode depth=8 ||
            fail "write with choice $choice"
    done
    "$python" -c 'import sys, olefile; sys.exit(0 if olefile.isOleFile(sys.argv[1]) else 1)' \
        "$work/c0.zjx" || fail "choice 0 is a compound file"
    "$python" -c 'import sys, olefile; sys.exit(1 if olefile.isOleFile(sys.argv[1]) else 0)' \
        "$work/c2.zjx" || fail "choice 2 is no compound file"
    ;;
*) fail "unknown check $check" ;;
esac
