#!/usr/bin/env python3
"""Independent model of the curved-surface mappings, checked on a coordinate ramp.

  filter_surface_model.py ramp OUT.pam W H           writes R = 256 x, G = 256 y, opaque
  filter_surface_model.py check OUT.pam MODE k=v ...  decodes each pixel's source from R and G
                                                      and compares it with the model

The model works in double precision straight from the mapping formulas; the engine's single
precision and its 16-bit bilinear weights stay well inside the tolerance of 2/256 pixel (whole
pixels for the quarter ripple, which truncates). A few pixels beside the mappings' jumps may
differ; more than 0.5 % fails.
"""

import math
import struct
import sys

K = 256.0


def write_ramp(path, w, h):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (w, h))
        for y in range(h):
            f.write(b"".join(struct.pack(">4H", int(K * x), int(K * y), 0, 65535)
                             for x in range(w)))


def read_pam(path):
    data = open(path, "rb").read()
    end = data.index(b"ENDHDR\n") + 7
    head = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h, depth = int(head[b"WIDTH"]), int(head[b"HEIGHT"]), int(head[b"DEPTH"])
    vals = struct.unpack(">%dH" % (w * h * depth), data[end:end + w * h * depth * 2])
    return w, h, depth, vals


def sind(a):
    return math.sin(math.radians(a))


def cosd(a):
    return math.cos(math.radians(a))


def tand(a):
    return math.tan(math.radians(a))


def asind(v):
    return math.degrees(math.asin(max(-1.0, min(1.0, v))))


def inside_ellipse(x, y, rx, ry):
    dx, dy = x - rx, y - ry
    if rx > ry:
        if ry:
            dy = int(dy * rx / ry)
        return int(math.sqrt(dx * dx + dy * dy)) < rx
    if rx:
        dx = int(dx * ry / rx)
    return int(math.sqrt(dx * dx + dy * dy)) < ry


def normalised(x, y, rx, ry):
    u, v = float(rx - x), float(ry - y)
    if rx > ry:
        if ry:
            v *= rx / ry
        rho = float(rx)
    else:
        if rx:
            u *= ry / rx
        rho = float(ry)
    return u, v, math.hypot(u, v), rho


def unstretch(u, v, rx, ry):
    if rx > ry:
        return u, (v * ry / rx if rx else v)
    return (u * rx / ry if ry else u), v


def rescale(u, v, d, t):
    if u >= v:
        nu = u * t / d
        r = math.sqrt(max(0.0, t * t - nu * nu))
        return nu, (-r if v < 0 else r)
    nv = v * t / d
    r = math.sqrt(max(0.0, t * t - nv * nv))
    return (-r if u < 0 else r), nv


def sphere_t(kind, s, rho, l):
    if kind == 1:
        a = max(-89.0, min(89.0, s * 0.89))
        if tand(a) == 0:
            return 0.0
        if a > 0:
            return rho * tand(l * a) / tand(a)
        return rho - rho * tand((1 - l) * a) / tand(a)
    if kind == 2:
        k = s * 0.01
        if k > 0:
            p = 1 - k
            return rho * asind(l) / 90 if l > p else rho * (asind(p) / 90) * l / p
        o = 1 + k
        return rho * sind(90 * l) if l > o else rho * sind(90 * o) * l / o
    k = max(-90.0, min(90.0, s * 0.9))
    if k > 0:
        arc = asind(sind(k) * l)
        return rho if arc == 0 else rho * arc / k
    sk = sind(k)
    div = sind(90 * sk)
    return rho if div == 0 else rho * sind(90 * sk * l) / div


def mirrored(w, h, x, y, distance):
    """Sphere and ripple: the quarter pixel's mapping, mirrored. None: not written."""
    rx, ry = w // 2, h // 2
    cw, ch = (w + 1) // 2, (h + 1) // 2
    qx, fx = (x, -1) if x < cw else (w - 1 - x, 1)
    qy, fy = (y, -1) if y < ch else (h - 1 - y, 1)
    if not inside_ellipse(qx, qy, rx, ry):
        return None
    u, v, d, rho = normalised(qx, qy, rx, ry)
    nu, nv = (0.0, 0.0) if d == 0 else rescale(u, v, d, distance(d, rho))
    nu, nv = unstretch(nu, nv, rx, ry)
    return rx + fx * nu, ry + fy * nv


def rotation(w, h, x, y, angle_at):
    rx, ry = w // 2, h // 2
    if not inside_ellipse(x, y, rx, ry):
        return None
    u, v, d, rho = normalised(x, y, rx, ry)
    phi = angle_at(d, rho) if rho else 0.0
    nu, nv = u * cosd(phi) - v * sind(phi), u * sind(phi) + v * cosd(phi)
    nu, nv = unstretch(nu, nv, rx, ry)
    return rx - nu, ry - nv


def quarter(w, h, x, y, corner, n, s):
    cx = float(w) if corner in (1, 3) else 0.0
    cy = float(h) if corner in (2, 3) else 0.0
    reach = math.sqrt(2) * max(w, h)
    u, v = cx - x, cy - y
    d = math.hypot(u, v)
    if d:
        u, v = rescale(u, v, d, d - sind(n * 360 * d / reach) * s)
    return float(int(cx - u)), float(int(cy - v))


def pipe(w, h, x, y, direction, curvature, viewpoint):
    hw, hh = w // 2, h // 2
    across = direction == 1
    m = hw - x if across else hh - y
    a = hh - y if across else hw - x
    half = hw if across else hh
    bent = 0.0
    if m:
        if curvature >= 0:
            rho = (w if across else h) * 0.5
            o = curvature * 0.9
            arc = asind(sind(o) * m / rho)
            bent = float(m) if arc == 0 else rho * arc / o
        else:
            s = sind(curvature * 0.9)
            div = sind(90 * s)
            bent = float(m) if div == 0 else half * sind(90 * s * m / half) / div
    rad = half * half - m * m
    along = a - viewpoint * 0.01 * (math.sqrt(rad) if rad > 0 else 0.0)
    sx, sy = (hw - bent, hh - along) if across else (hw - along, hh - bent)
    if not (0 <= sx < w and 0 <= sy < h):
        return None
    if curvature >= 0:
        e = half * abs(viewpoint) // 100
        s, limit = (sy, h) if across else (sx, w)
        if (viewpoint > 0 and s < e) or (viewpoint <= 0 and s + e > limit):
            return float(x), float(y)
    return sx, sy


def raster(w, h, x, y, vcount, vwidth, hcount, hwidth):
    av = w * (vwidth // 3) // 100
    ah = h * (hwidth // 3) // 100
    sx = x * (w + 2 * av) / w - (av + av * sind(vcount * y * 180 / h))
    sy = y * (h + 2 * ah) / h - (ah + ah * sind(hcount * sx * 180 / w))
    if not (0 <= sx < w and 0 <= sy < h):
        sx, sy = sx % w, sy % h  # the wrapping treatment
    return sx, sy


def model(mode, keys, w, h):
    g = lambda name, default: int(keys.get(name, default))
    # The record's numbering of sphere types and corners differs from the engines'.
    if mode == "sphere":
        kind, s = {1: 2, 2: 1}.get(g("type", 0), 0), g("strength", 100)
        return lambda x, y: mirrored(w, h, x, y, lambda d, rho: sphere_t(kind, s, rho, d / rho))
    if mode == "ripple":
        n, s = g("count", 10), g("strength", 20)
        return lambda x, y: mirrored(
            w, h, x, y, lambda d, rho: d - sind(n * 360 * d / rho) * s * cosd(90 * d / rho))
    if mode == "swirl":
        a = g("angle", 180)
        return lambda x, y: rotation(
            w, h, x, y, lambda d, rho: a * (sind(90 * (d + d * cosd(90 * d / rho)) / rho) - 1))
    if mode == "zigzag":
        a, n = g("angle", 45), g("count", 10)
        return lambda x, y: rotation(
            w, h, x, y, lambda d, rho: a * sind(n * 180 * d / rho) * cosd(90 * d / rho))
    if mode == "quarter":
        c, n, s = {1: 2, 2: 1, 3: 3}.get(g("corner", 0), 0), g("count", 10), g("strength", 20)
        return lambda x, y: quarter(w, h, x, y, c, n, s)
    if mode == "pipe":
        d, c, v = g("direction", 0), g("curvature", 100), g("viewpoint", 100)
        return lambda x, y: pipe(w, h, x, y, d, c, v)
    if mode == "raster":
        return lambda x, y: raster(w, h, x, y, g("vcount", 5), g("vwidth", 20), g("hcount", 5),
                                   g("hwidth", 20))
    sys.exit("unknown mode " + mode)


def check(path, mode, keys):
    w, h, depth, vals = read_pam(path)
    mapping = model(mode, keys, w, h)
    tolerance = 1.01 if mode == "quarter" else 2.0 / K
    bad, worst = 0, ""
    for y in range(h):
        for x in range(w):
            at = (y * w + x) * depth
            got = (vals[at] / K, vals[at + 1] / K)
            src = mapping(x, y)
            # Unwritten pixels keep their own position; the sampler holds positions to the
            # rectangle.
            want = (float(x), float(y)) if src is None else (
                max(0.0, min(src[0], w - 1.0)), max(0.0, min(src[1], h - 1.0)))
            if abs(got[0] - want[0]) > tolerance or abs(got[1] - want[1]) > tolerance:
                bad += 1
                if not worst:
                    worst = "(%d, %d): got %.3f %.3f want %.3f %.3f" % (x, y, got[0], got[1],
                                                                         want[0], want[1])
    share = bad / float(w * h)
    print("%s: %d of %d pixels off %s" % (mode, bad, w * h, worst))
    return share <= 0.005


def main():
    if sys.argv[1] == "ramp":
        write_ramp(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
        return
    keys = dict(arg.split("=", 1) for arg in sys.argv[4:])
    sys.exit(0 if check(sys.argv[2], sys.argv[3], keys) else 1)


if __name__ == "__main__":
    main()
