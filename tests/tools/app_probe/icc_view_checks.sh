#!/bin/sh
# The display after the ICC settings' OK against lcms2's transicc. For a monitor profile of
# icc-profiles-free, `app_probe icc apply=` writes Env/userCMM.ycm, which must equal
# `engine_probe cmm-build` with that profile over defaultCMM.ycm; `engine_probe view mode=2` then
# shows a small 16-bit picture through the installed display table.
#
# The display table takes the document's colour as the monitor's device values and gives working
# RGB: the sRGB primaries at D50 (the matrix below) with a plain 2.2 power, clamped to 0..1. So
# the reference is transicc from the profile to '*XYZ' followed by that conversion, not transicc
# to sRGB, whose tone curve is no 2.2 power (grey 128 gives 129 there, 128.03 here).
#
# Checks, in 8-bit units:
# - each of the 4913 grid nodes in userCMM.ycm is trunc(reference), within [-1.1, 0.1] (lcms2 and
#   the program's profile reader differ by a few hundredths);
# - the shown nodes (each channel n * 4096, n <= 15) within 3 of the reference;
# - colours between nodes within 3 of the 17-point grid's own interpolation of the reference
#   nodes (fractions in 1/16 of a cell, bits 8 to 11). Against transicc itself they cannot be
#   held to 3: the grid holds 8-bit nodes 4096 apart, and where a channel's linear value is small
#   the 1/2.2 power bends far within one cell (compatibleWithAdobeRGB1998, 16-bit (38807, 64250,
#   48830): red 76.5, while trilinear interpolation of the exact node values gives 67.9), and a cell
#   across the working space's gamut edge interpolates the clamp (up to 25). The largest distance
#   from transicc is printed; grey 128 and (200, 80, 32), whose cells bend little, are held to 3.
#   icc_view_checks.sh APP_PROBE ENGINE_PROBE ENV_DIR PROFILE (a file in /usr/share/color/icc)
set -u
probe=$1
engine=$2
envdir=$3
command -v transicc >/dev/null 2>&1 || exit 77
command -v python3 >/dev/null 2>&1 || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

name=$4
profile=/usr/share/color/icc/$name
[ -r "$profile" ] || exit 77
mkdir "$work/env" "$work/icc"
cp "$envdir/defaultCMM.ycm" "$work/env/" || fail "no defaultCMM.ycm in $envdir"
cp "$profile" "$work/icc/monitor.icc"
# The block: monitor ICC, scanner and printer none, gamma 2.2 (0x400CCCCD), intent 0, the
# monitor path, then zeros for the other paths and the descriptions.
path=$work/icc/monitor.icc
{ printf '\002\0\0\0\0\0\0\0\0\0\0\0\315\314\014\100\0\0\0\0%s' "$path"
  head -c $((2100 - 20 - ${#path})) /dev/zero; } >"$work/ok.bin" || fail "writing the block"
LUMICRAFT_ENV="$work/env" "$probe" icc folder="$work/icc" apply="$work/ok.bin" >/dev/null ||
    fail "$name: the OK steps"
"$engine" cmm-build "$work/want.ycm" fallback="$work/env/defaultCMM.ycm" \
    monitor="$work/icc/monitor.icc" || fail "$name: engine_probe cmm-build"
cmp -s "$work/env/userCMM.ycm" "$work/want.ycm" ||
    fail "$name: userCMM.ycm differs from cmm-build's"

python3 - "$work" "$engine" "$work/icc/monitor.icc" "$name" <<'PY' || exit 1
import os, struct, subprocess, sys
work, engine, profile, name = sys.argv[1:5]

def fail(text):
    print(f"FAIL: {name}: {text}", file=sys.stderr)
    sys.exit(1)

# XYZ (D50, white Y = 1) to linear working RGB: the sRGB primaries adapted to D50.
M = [[3.1948892048061, -1.537478503549, -0.65830927365586],
     [-0.95549993882973, 1.8760228578277, 0.054882579383588],
     [0.054819419749103, -0.20397693892759, 1.3954568642018]]

def reference(colours):
    """8-bit working RGB (unrounded) of 16-bit monitor colours, through transicc."""
    text = "".join("%.6f %.6f %.6f\n" % tuple(v * 255 / 65535 for v in c) for c in colours)
    run = subprocess.run(["transicc", "-n", "-c0", "-t0", "-i", profile, "-o", "*XYZ"],
                         input=text, capture_output=True, text=True)
    rows = [r.split() for r in run.stdout.splitlines() if r.strip()]
    if run.returncode or len(rows) != len(colours):
        fail("transicc did not answer every colour")
    out = []
    for row in rows:
        xyz = [float(t) / 100 for t in row]
        lin = [sum(M[a][k] * xyz[k] for k in range(3)) for a in range(3)]
        out.append([255 * min(max(v, 0.0), 1.0) ** (1 / 2.2) for v in lin])
    return out

node = lambda n: min(n * 4096, 65535)

# The monitor grid (chunk 5) of the written tables: node (i, j, k) is R = k, G = j, B = i.
data = open(os.path.join(work, "env", "userCMM.ycm"), "rb").read()
pos, grid = 36, None
while pos + 8 <= len(data):
    number, length = struct.unpack_from("<ii", data, pos)
    pos += 8
    if number == 5:
        grid = data[pos:pos + length]
    pos += length
if grid is None or len(grid) != 17 ** 3 * 3:
    fail("no monitor grid in userCMM.ycm")
steps = [(k, j, i) for i in range(17) for j in range(17) for k in range(17)]
nodes = [tuple(node(n) for n in s) for s in steps]
# Grid inputs are trunc(n / 16 x 65535).
want = reference([tuple(n * 65535 // 16 for n in s) for s in steps])
for n, c in enumerate(nodes):
    for ch in range(3):
        d = grid[n * 3 + ch] - want[n][ch]
        if not -1.1 <= d <= 0.1:
            fail(f"grid node {c} channel {ch}: {grid[n * 3 + ch]} against {want[n][ch]:.2f}")
ref_node = {c: w for c, w in zip(nodes, want)}

# The picture: exact nodes, then colours between nodes (8-bit values widened by 257).
on_nodes = [(node(a), node(b), node(c)) for a, b, c in
            [(0, 0, 0), (8, 8, 8), (15, 15, 15), (15, 0, 0), (0, 15, 0), (0, 0, 15), (12, 5, 2),
             (3, 9, 14), (6, 15, 1), (10, 2, 7)]]
chosen = [(128, 128, 128), (200, 80, 32)]
between = chosen + [(255, 255, 255), (64, 64, 64), (250, 10, 10), (10, 250, 10), (30, 60, 220),
                    (90, 180, 40), (170, 120, 200), (230, 220, 15), (5, 5, 5), (140, 33, 77),
                    (66, 200, 190), (255, 128, 0), (17, 34, 51), (240, 160, 120)]
between16 = [tuple(v * 257 for v in c) for c in between]
colours = on_nodes + between16
head = f"P7\nWIDTH {len(colours)}\nHEIGHT 1\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n"
with open(os.path.join(work, "pic.pam"), "wb") as f:
    f.write(head.encode() + b"".join(struct.pack(">3H", *c) for c in colours))
env = dict(os.environ, LUMICRAFT_ENV=os.path.join(work, "env"))
if subprocess.run([engine, "view", os.path.join(work, "pic.pam"), "1",
                   os.path.join(work, "shown.pam"), "mode=2"], env=env).returncode:
    fail("engine_probe view")
shown = open(os.path.join(work, "shown.pam"), "rb").read()
shown = shown[shown.index(b"ENDHDR\n") + 7:]
if len(shown) != len(colours) * 3:
    fail("the view's size")
direct = reference(colours)

def interpolated(c):
    """The grid's interpolation of the reference nodes at the lookup's 1/16-cell position."""
    base = [v >> 12 for v in c]
    frac = [((v >> 8) & 15) / 16 for v in c]
    out = [0.0, 0.0, 0.0]
    for corner in range(8):
        step = [(corner >> a) & 1 for a in range(3)]
        weight = 1.0
        for a in range(3):
            weight *= frac[a] if step[a] else 1 - frac[a]
        if weight == 0:
            continue
        value = ref_node[tuple(node(base[a] + step[a]) for a in range(3))]
        out = [o + weight * v for o, v in zip(out, value)]
    return out

worst = 0.0
for n, c in enumerate(colours):
    got = shown[n * 3:n * 3 + 3]
    exact = c in on_nodes
    want = direct[n] if exact else interpolated(c)
    for ch in range(3):
        if abs(got[ch] - want[ch]) > 3:
            kind = "node" if exact else "in-between colour, grid interpolation"
            fail(f"{kind} {c} channel {ch}: shown {got[ch]} against {want[ch]:.2f}")
        if not exact:
            worst = max(worst, abs(got[ch] - direct[n][ch]))
        if not exact and tuple(v // 257 for v in c) in chosen and abs(got[ch] - direct[n][ch]) > 3:
            fail(f"{c} channel {ch}: shown {got[ch]} against transicc {direct[n][ch]:.2f}")
print(f"{name}: in-between colours at most {worst:.2f} from transicc")
PY
exit 0
