#!/bin/sh
# encode where the file cannot be stored, in every format the library writes (EPS also with
# its TIFF preview): a full disk refuses with 2005 and a read-only folder with 2000 (the file
# cannot be opened for writing), both exit 2; an earlier file at the target keeps its bytes
# and no other file is left. Runs itself again in a private mount namespace with a 256 KB
# tmpfs; exits 77 (skipped) where that cannot be mounted.
#   save_checks.sh PROBE
set -u
probe=$(realpath "$1")
if [ "${SAVE_CHECKS_INNER:-}" != 1 ]; then
    unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no private mounts"; exit 77; }
    SAVE_CHECKS_INNER=1 exec unshare -m --propagation private sh "$0" "$@"
fi
work=$(mktemp -d)
disk=$work/disk
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$disk"
mount -t tmpfs -o size=256k tmpfs "$disk" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }

fails=0
pass=0
expect() {  # expect WHAT WANTED GOT
    if [ "$2" = "$3" ]; then
        pass=$((pass + 1))
    else
        fails=$((fails + 1))
        echo "FAIL: $1: wanted [$2] got [$3]"
    fi
}
# Noise, so that no format squeezes it: W H OUT.
noise() {
    { printf 'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n' "$1" "$2"
      head -c $(($1 * $2 * 3)) /dev/urandom; } >"$3"
}
noise 8 8 "$work/small.pam"
noise 64 64 "$work/large.pam"
# The exit status and the code on stderr of one encode: FORMAT OUT [option].
refusal() {
    "$probe" encode "$work/large.pam" "$@" 2>"$work/err.txt"
    echo "$? $(cut -c1-10 "$work/err.txt")"
}

for case in bmp gif png jpg tif eps eps:preview=2; do
    format=${case%%:*}
    option=
    [ "$case" != "$format" ] && option=${case#*:}
    name=old.$format
    "$probe" encode "$work/small.pam" "$format" "$disk/$name" $option ||
        expect "$case: a save that fits" 0 1
    cp "$disk/$name" "$work/$name"

    # Nothing left free on the disk.
    dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
    expect "$case: full disk, over a file" "2 iXERR 2005" "$(refusal "$format" "$disk/$name" $option)"
    expect "$case: full disk, a new name" "2 iXERR 2005" "$(refusal "$format" "$disk/new.$format" $option)"
    expect "$case: full disk keeps the file" 0 "$(cmp -s "$disk/$name" "$work/$name"; echo $?)"
    expect "$case: full disk leaves nothing" "filler $name" "$(ls -A "$disk" | tr '\n' ' ' | sed 's/ $//')"
    rm "$disk/filler"

    mount -o remount,ro "$disk" || { echo "SKIP: cannot remount read-only"; exit 77; }
    expect "$case: read-only, over a file" "2 iXERR 2000" "$(refusal "$format" "$disk/$name" $option)"
    expect "$case: read-only, a new name" "2 iXERR 2000" "$(refusal "$format" "$disk/new.$format" $option)"
    expect "$case: read-only keeps the file" 0 "$(cmp -s "$disk/$name" "$work/$name"; echo $?)"
    mount -o remount,rw "$disk"
    expect "$case: read-only leaves nothing" "$name" "$(ls -A "$disk" | tr '\n' ' ' | sed 's/ $//')"
    rm -f "$disk/$name"
done

echo "save checks: $pass passed, $fails failed"
[ "$fails" -eq 0 ]
