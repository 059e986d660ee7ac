#!/bin/sh
# zjx-write where the stream cannot be stored: on a full disk it exits 1 with "cannot write",
# an earlier file at the target keeps its bytes, and no partial or temporary file is left; a
# write that fits then replaces the earlier file. Runs itself again in a private mount
# namespace with a 128 KB tmpfs; exits 77 (skipped) where that cannot be mounted.
#   zjx_disk_checks.sh PROBE
set -u
probe=$(realpath "$1")
if [ "${ZJX_DISK_INNER:-}" != 1 ]; then
    unshare -m --propagation private true 2>/dev/null || { echo "SKIP: no private mounts"; exit 77; }
    ZJX_DISK_INNER=1 exec unshare -m --propagation private sh "$0" "$@"
fi
work=$(mktemp -d)
disk=$work/disk
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir "$disk"
mount -t tmpfs -o size=128k tmpfs "$disk" || { echo "SKIP: cannot mount a tmpfs"; exit 77; }

# Noise with any alpha, so that the stream does not shrink: W H OUT.
noise() {
    { printf 'P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' "$1" "$2"
      head -c $(($1 * $2 * 4)) /dev/urandom; } >"$3"
}
noise 8 8 "$work/small.pam"
noise 200 200 "$work/large.pam"

"$probe" zjx-write "$work/small.pam" "$disk/kept.zjx" || fail "zjx-write of a small picture"
cp "$disk/kept.zjx" "$work/kept.zjx"

# 160 KB of noise does not fit on 128 KB: over the earlier file and under a new name.
for name in kept.zjx new.zjx; do
    "$probe" zjx-write "$work/large.pam" "$disk/$name" 2>"$work/err.txt"
    code=$?
    [ $code -eq 1 ] || { cat "$work/err.txt" >&2; fail "$name: full disk exits $code, not 1"; }
    grep -q "^$disk/$name: cannot write" "$work/err.txt" || fail "$name: message $(cat "$work/err.txt")"
    cmp -s "$disk/kept.zjx" "$work/kept.zjx" || fail "$name: the earlier file changed"
    [ "$(ls -A "$disk")" = kept.zjx ] || fail "$name: left $(ls -A "$disk" | tr '\n' ' ')"
done

noise 30 30 "$work/medium.pam"
"$probe" zjx-write "$work/medium.pam" "$disk/kept.zjx" || fail "zjx-write that fits"
"$probe" zjx-info "$disk/kept.zjx" | grep -qx "image 1 30 30" || fail "the new file replaced it"
[ "$(ls -A "$disk")" = kept.zjx ] || fail "left $(ls -A "$disk" | tr '\n' ' ')"
echo "zjx disk: full disk exits 1, earlier file kept, nothing left behind"
