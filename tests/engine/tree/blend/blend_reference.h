/*
 * Gives the expected result for one pixel: channel() for modes that treat each channel alone,
 * rgb() for modes that need all three. Both build on the same rounding helpers, prod and mix, so
 * the tests can demand exact equality instead of a tolerance. Colour modes split a pixel into
 * luminance and red and blue offsets, change one part and put it together again with rebuild.
 */
#pragma once
// Compose-mode arithmetic written out plainly from the mode definitions, in 64-bit signed
// integers, as the reference the kernels are held to.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace blendref {

using i64 = int64_t;

inline i64 inv(i64 x) {
    return 65535 - x;
}
// The shift divides by 65536, so full by full gives 65534; adding the top bit of t brings it to
// 65535. The unsigned casts hold the largest product, which would overflow a signed 32-bit
// integer.
inline i64 prod(i64 a, i64 b) {
    const i64 t = (static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> 16;
    return t + (t >> 15);
}
// The weight 65535 widens to 65536, so the far end is reached exactly. Falling values round down:
// x = 1, y = 0, w = 1 gives d = -1, which shifts to -1 and yields 0.
inline i64 mix(i64 x, i64 y, i64 w) {
    const i64 d = (y - x) * (w + (w >> 15));
    return x + (d >> 16);  // arithmetic shift of a signed value: floor
}
inline i64 clamp(i64 v) {
    return v < 0 ? 0 : (v > 65535 ? 65535 : v);
}

inline i64 channel(int mode, i64 l, i64 u) {
    switch (mode) {
        case 2:
            return prod(l, u);
        case 3:
            return prod(l, inv(u));
        case 4:
            return inv(prod(inv(l), inv(u)));
        case 5:
            return l > u ? l : u;
        case 6:
            return l < u ? l : u;
        case 7:
            return std::min<i64>(l + u, 65535);
        case 8:
            return u >= l ? 0 : l - u;
        case 9:
            // The lower value is itself the weight: dark samples take the product, bright ones the
            // screen.
            return mix(prod(l, u), inv(prod(inv(l), inv(u))), l);
        case 10:
            return 15 * prod(l, u) / 16;
        default:
            return l;
    }
}

// The vector length of the chroma, from its own square-root table (squares taken as x * x >> 16).
inline i64 hypot16(i64 a, i64 b) {
    static const std::array<i64, 8192> root = [] {
        std::array<i64, 8192> t{};
        for (int i = 0; i < 8192; ++i) t[i] = static_cast<i64>(std::sqrt(i / 8191.0) * 65535.0);
        return t;
    }();
    const i64 x = std::llabs(a) & 0xFFFF, y = std::llabs(b) & 0xFFFF;
    const i64 e = ((x * x) >> 16) + ((y * y) >> 16);
    // Two squares can add up to 131068, so the sum is capped first; the largest index is then
    // 65535 >> 3 = 8191, the last entry.
    return e > 65535 ? 65535 : root[e >> 3];
}

struct Rgb {
    i64 r, g, b;
};

// The weights add up to 16384, so a grey keeps its value exactly. Those in y8 add up to 256 for
// the same reason.
inline i64 lum(Rgb c) {
    return (4915 * c.r + 9666 * c.g + 1803 * c.b) >> 14;
}
inline i64 y8(Rgb c) {
    return (76 * c.r + 151 * c.g + 29 * c.b) >> 8;
}
// Green moves against the red and blue offsets, by about 4915 / 9666 and 1803 / 9666 of them,
// which holds the luminance until a channel is clamped.
inline Rgb rebuild(i64 y, i64 cr, i64 cb) {
    return {clamp(y + cr), clamp(y - (8330 * cr + 3054 * cb) / 16384), clamp(y + cb)};
}
// No channel gains more than the largest lower channel, so black stays black.
inline Rgb dodge(Rgb l, Rgb u) {
    const i64 m = std::max({l.r, l.g, l.b});
    auto one = [m](i64 x, i64 y) { return std::min<i64>(x + std::min(y, m), 65535); };
    return {one(l.r, u.r), one(l.g, u.g), one(l.b, u.b)};
}
inline Rgb invert(Rgb c) {
    return {inv(c.r), inv(c.g), inv(c.b)};
}

inline Rgb rgb(int mode, Rgb l, Rgb u) {
    const i64 yl = lum(l), yu = lum(u);
    const i64 crl = l.r - yl, cbl = l.b - yl, cru = u.r - yu, cbu = u.b - yu;
    const i64 cl = hypot16(crl, cbl), cu = hypot16(cru, cbu);
    // Directions are fractions of 16384. A grey has length 0 and gets direction 0, which avoids
    // dividing by zero.
    const i64 drl = cl ? crl * 16384 / cl : 0, dbl = cl ? cbl * 16384 / cl : 0;
    const i64 dru = cu ? cru * 16384 / cu : 0, dbu = cu ? cbu * 16384 / cu : 0;
    switch (mode) {
        case 1024: {
            const i64 v = (2 * u.r + 3 * u.g + u.b) / 6;
            return {v, v, v};
        }
        case 1025:
            return rebuild(yl, cl * dru / 16384, cl * dbu / 16384);
        case 1026:
            return rebuild(yl, cu * drl / 16384, cu * dbl / 16384);
        case 1027:
            return rebuild(yl, cru, cbu);
        case 1028:
            return rebuild(yu, crl, cbl);
        case 1029:
            return dodge(l, u);
        case 1030:
            return invert(dodge(invert(l), invert(u)));
        case 1031: {
            const i64 w = y8(u);
            auto one = [w](i64 x, i64 y) { return mix(prod(x, y), inv(prod(inv(x), inv(y))), w); };
            return {one(l.r, u.r), one(l.g, u.g), one(l.b, u.b)};
        }
        case 1032: {
            const i64 w = y8(u);
            const Rgb d = dodge(l, u), b = invert(dodge(invert(l), invert(u)));
            return {mix(d.r, b.r, w), mix(d.g, b.g, w), mix(d.b, b.b, w)};
        }
        default:
            return l;
    }
}

}  // namespace blendref
