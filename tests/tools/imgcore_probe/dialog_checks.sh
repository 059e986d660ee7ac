#!/bin/sh
# Checks of imgcore_probe dialog's options file: the save dialog's OK writes the options to
# opt=FILE, which the next run reads back; an options file that cannot be written is an I/O error
# (exit 1) that names the file, with nothing left behind.
#   dialog_checks.sh PROBE
set -u
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

fail() { echo "FAIL: $*" >&2; exit 1; }

"$probe" dialog save opt="$work/opt.bin" folder="$work" type=png name=a.png ok >"$work/first.txt" ||
    fail "a save with an options file"
grep -qx "file $work/a.png" "$work/first.txt" || { cat "$work/first.txt" >&2; fail "the chosen file"; }
grep -qx "type png" "$work/first.txt" || fail "the chosen type"
[ -s "$work/opt.bin" ] || fail "the options file is not written"
# The next run starts from the file: OK without a type keeps PNG.
"$probe" dialog save opt="$work/opt.bin" folder="$work" name=b.png ok >"$work/second.txt" ||
    fail "a save reading the options file"
grep -qx "type png" "$work/second.txt" || fail "the options file is not read back"

"$probe" dialog save opt="$work/none/opt.bin" folder="$work" type=png name=c.png ok \
    >/dev/null 2>"$work/err.txt"
[ $? = 1 ] || fail "an options file that cannot be written exits 1"
grep -qF "$work/none/opt.bin: cannot write" "$work/err.txt" || fail "the error names the file"
[ ! -e "$work/none" ] || fail "something was left behind"

# The dialog's checks and its overwrite question are printed; the question's own answer is no.
"$probe" dialog save folder="$work" name=picture.xyz ok >"$work/wrong.txt"
[ $? = 3 ] || fail "a refused name ends as a cancel"
grep -qx "message ﾌｧｲﾙ名の拡張子が誤っています。" "$work/wrong.txt" || fail "the wrong extension's message"
printf "old" >"$work/a.png"
cp "$work/a.png" "$work/kept.png"
"$probe" dialog save folder="$work" type=png name=a.png ok >"$work/no.txt"
[ $? = 3 ] || fail "the overwrite question answered no keeps the dialog"
grep -qxF 'question a.png は既に存在します。\n上書きしますか?' "$work/no.txt" || fail "the overwrite question"
cmp -s "$work/a.png" "$work/kept.png" || fail "no replaced the file"
"$probe" dialog save folder="$work" type=png name=a.png answer=yes ok >"$work/yes.txt" ||
    fail "the overwrite question answered yes"
grep -qx "file $work/a.png" "$work/yes.txt" || fail "yes chose the file"
echo "dialog: options written and read back, an unwritable options file refused, messages and questions printed"
