#!/bin/sh
# engine_probe pen-presets against the factory file: it reads back into the same bytes, and a
# zero-byte or damaged user file at start-up gives exactly the factory lists.
set -eu
probe=$1
factory=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$probe" pen-presets "$factory" out="$dir/again.dat" > "$dir/factory.txt"
cmp "$factory" "$dir/again.dat"
grep -q '^read ok$' "$dir/factory.txt"
: > "$dir/zero.dat"
if "$probe" pen-presets "$dir/zero.dat" > /dev/null; then exit 1; fi
# The factory file cut in the middle of its elements.
head -c 1000 "$factory" > "$dir/damaged.dat"
for user in "$dir/zero.dat" "$dir/damaged.dat" "$dir/absent.dat"; do
    "$probe" pen-presets "$user" startup=1 out="$dir/startup.dat" > "$dir/startup.txt"
    grep -q '^from defaults$' "$dir/startup.txt"
    cmp "$factory" "$dir/startup.dat"
    sed 1d "$dir/startup.txt" > "$dir/s.txt"
    sed 1d "$dir/factory.txt" | cmp - "$dir/s.txt"
done
echo ok
