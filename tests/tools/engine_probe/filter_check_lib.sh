# Shared by the filter command checks; sourced once `work` names the check's own folder.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Whether two pictures agree in every sample.
same() {
    ae=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }')
    [ "$ae" = "0" ]
}

# $work/in.pam: a SIZE (such as 150x90) 16-bit plasma picture whose opacity comes from a second
# plasma (never 0); SEED for the colours, SEED + 1 for the opacity. $work/rgb.pam keeps the
# colours alone.
plasma_with_opacity() {
    convert -seed "$1" -size "$2" plasma:red-blue -depth 16 "$work/rgb.pam" || fail "convert rgb"
    convert -seed $(($1 + 1)) -size "$2" plasma:gray -colorspace gray -level 1%,100% -depth 16 \
        "$work/alpha.pgm" || fail "convert alpha"
    convert "$work/rgb.pam" "$work/alpha.pgm" -alpha off -compose copy-opacity -composite \
        -depth 16 "$work/in.pam" || fail "convert in"
}
