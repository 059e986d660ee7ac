#!/bin/bash
# imgcore_probe scan against scanimage on SANE's test backend: the same options must give
# the same pixels, in native and in memory transfer mode.
#   scan_checks.sh PROBE WORKDIR SANE_CONFIG_DIR
set -u
probe=$1 work=$2
export SANE_CONFIG_DIR=$3
command -v scanimage > /dev/null || { echo "scanimage is missing (sane-utils)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export XDG_CONFIG_HOME=$work/config
unset IMGCORE_TWAIN_AUTO IMGCORE_TWAIN_DIR
status=0

check() {  # name, SANE options as "name=value,...", scanimage arguments...
    local name=$1 options=$2
    shift 2
    scanimage -d test:0 --format=pnm "$@" > "$name.pnm" || { echo "$name: scanimage failed"; status=1; return; }
    for mode in 1 2; do
        if ! "$probe" scan "$name.$mode.pam" mode=$mode device=test:0 "sane=$options" > /dev/null; then
            echo "$name mode $mode: probe failed"; status=1; continue
        fi
        python3 "$here/scan_compare.py" "$name.$mode.pam" "$name.pnm" || { echo "$name mode $mode differs"; status=1; }
    done
}

check colour8 "mode=Color,depth=8,test-picture=Color pattern" --mode Color --depth 8 --test-picture "Color pattern"
check colour16 "mode=Color,depth=16,test-picture=Color pattern" --mode Color --depth 16 --test-picture "Color pattern"
check grid "mode=Gray,depth=8,test-picture=Grid" --mode Gray --depth 8 --test-picture Grid
check grey16 "mode=Gray,depth=16,test-picture=Color pattern" --mode Gray --depth 16 --test-picture "Color pattern"
check lineart "mode=Gray,depth=1,test-picture=Grid" --mode Gray --depth 1 --test-picture Grid
check threepass "mode=Color,three-pass=yes,test-picture=Color pattern,resolution=75" \
    --mode Color --three-pass=yes --test-picture "Color pattern" --resolution 75
check handheld "mode=Gray,hand-scanner=yes,test-picture=Grid" --mode Gray --hand-scanner=yes --test-picture Grid

# Two images in a row: the second goes to OUT.1.
"$probe" scan two.pam max=2 "sane=mode=Color,test-picture=Color pattern" > /dev/null &&
    python3 "$here/scan_compare.py" two.pam.1 colour8.pnm ||
    { echo "second image missing or wrong"; status=1; }
# Without a manager module the scanner counts as not installed.
IMGCORE_TWAIN_DIR=$work/none "$probe" scan none.pam 2> /dev/null; rc=$?
[ $rc -eq 4 ] || { echo "no manager: exit $rc, not 4"; status=1; }
# A cancel inside the transfer is an interruption: no image, exit 0.
IMGCORE_TWAIN_AUTO=cancel,close "$probe" scan cancel.pam mode=2 > cancel.out; rc=$?
[ $rc -eq 0 ] && [ "$(cat cancel.out)" = 0 ] && [ ! -e cancel.pam ] ||
    { echo "cancel: exit $rc, output $(cat cancel.out)"; status=1; }
exit $status
