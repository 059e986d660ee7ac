#pragma once
// The compose-mode arithmetic for one sample (codes 0-10) or one RGB pixel (codes 1024-1032).
// The uniform-tile and per-sample forms of the kernels both use these, so a tile of equal
// samples and a uniform tile blend to the same value.

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/color/models/hypot16.h"

namespace JQ {

inline constexpr bool isChannelBlendMode(int mode) {
    return mode >= kBlendNone && mode <= kBlendMultiplyDimmed;
}
inline constexpr bool isRGBBlendMode(int mode) {
    return mode >= kBlendGrey && mode <= kBlendSoftLight;
}

struct RGB16 {
    uint16_t r, g, b;
    friend bool operator==(const RGB16&, const RGB16&) = default;
};

namespace blend {

inline uint16_t inverse(uint32_t x) {
    return static_cast<uint16_t>(0xFFFF - x);
}
inline uint16_t clamp16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}
inline uint16_t screen(uint32_t l, uint32_t u) {
    return inverse(mul16(inverse(l), inverse(u)));
}

// One channel: the result of compose mode `Mode` (2 to 10) of upper u over lower l.
template <int Mode>
inline uint16_t channelValue(uint32_t l, uint32_t u) {
    if constexpr (Mode == kBlendMultiply) return mul16(l, u);
    if constexpr (Mode == kBlendInverseMultiply) return mul16(l, inverse(u));
    if constexpr (Mode == kBlendScreen) return screen(l, u);
    if constexpr (Mode == kBlendLighten) return static_cast<uint16_t>(std::max(l, u));
    if constexpr (Mode == kBlendDarken) return static_cast<uint16_t>(std::min(l, u));
    if constexpr (Mode == kBlendAdd) return static_cast<uint16_t>(std::min(l + u, 0xFFFFu));
    if constexpr (Mode == kBlendSubtract) return static_cast<uint16_t>(u < l ? l - u : 0);
    if constexpr (Mode == kBlendOverlay) return lerp16(mul16(l, u), screen(l, u), l);
    if constexpr (Mode == kBlendMultiplyDimmed) return static_cast<uint16_t>(15 * mul16(l, u) / 16);
    static_assert(Mode >= kBlendMultiply && Mode <= kBlendMultiplyDimmed);
}

// The RGB modes move luminance and chroma between colours in a fixed-point YCrCb-like space:
// Y weights 0.30, 0.59, 0.11 (x 16384), chroma as R - Y and B - Y.
inline int luminance(RGB16 c) {
    return (4915 * c.r + 9666 * c.g + 1803 * c.b) >> 14;
}

struct Chroma {
    int y;       // luminance
    int cr, cb;  // R - Y and B - Y
    int length;  // hypot16(cr, cb)
    // The unit direction on the 16384 scale; 0 for a grey colour.
    int dirR() const { return length ? cr * 16384 / length : 0; }
    int dirB() const { return length ? cb * 16384 / length : 0; }
};

inline Chroma chromaOf(RGB16 c) {
    const int y = luminance(c);
    const int cr = c.r - y;
    const int cb = c.b - y;
    return {y, cr, cb, hypot16(cr, cb)};
}

// The products reach about 1.5e9 (a coarse length can be below the component it measures), so
// they are taken in 64 bits; division truncates toward zero.
inline int scaleByDirection(int length, int direction) {
    return static_cast<int>(int64_t{length} * direction / 16384);
}

inline RGB16 rebuild(int y, int cr, int cb) {
    const int64_t g = y - (int64_t{8330} * cr + int64_t{3054} * cb) / 16384;
    return {clamp16(int64_t{y} + cr), clamp16(g), clamp16(int64_t{y} + cb)};
}

// Each channel gains the upper channel, limited by the lower colour's largest channel.
inline RGB16 dodge(RGB16 l, RGB16 u) {
    const uint32_t m = std::max({l.r, l.g, l.b});
    auto add = [m](uint32_t x, uint32_t y) {
        return static_cast<uint16_t>(std::min(x + std::min(y, m), 0xFFFFu));
    };
    return {add(l.r, u.r), add(l.g, u.g), add(l.b, u.b)};
}

inline RGB16 inverse(RGB16 c) {
    return {inverse(c.r), inverse(c.g), inverse(c.b)};
}

inline RGB16 burn(RGB16 l, RGB16 u) {
    return inverse(dodge(inverse(l), inverse(u)));
}

// Y8 is the weight as lerp16 takes it: lerp16 widens it by its top bit once, so 65535 mixes
// all the way (widening it here too would overshoot the far value).
inline uint16_t greyWeight(RGB16 c) {
    return static_cast<uint16_t>((76 * c.r + 151 * c.g + 29 * c.b) >> 8);
}

inline RGB16 mixColors(RGB16 a, RGB16 b, uint16_t w) {
    return {lerp16(a.r, b.r, w), lerp16(a.g, b.g, w), lerp16(a.b, b.b, w)};
}

// One pixel: the result of RGB compose mode `Mode` (1024 to 1032) of upper u over lower l.
template <int Mode>
inline RGB16 rgbPixel(RGB16 l, RGB16 u) {
    static_assert(isRGBBlendMode(Mode));
    if constexpr (Mode == kBlendGrey) {
        const auto v = static_cast<uint16_t>((2 * u.r + 3 * u.g + u.b) / 6);
        return {v, v, v};
    } else if constexpr (Mode == kBlendHue) {
        const Chroma lc = chromaOf(l);
        const Chroma uc = chromaOf(u);
        return rebuild(lc.y, scaleByDirection(lc.length, uc.dirR()),
                       scaleByDirection(lc.length, uc.dirB()));
    } else if constexpr (Mode == kBlendSaturation) {
        const Chroma lc = chromaOf(l);
        const Chroma uc = chromaOf(u);
        return rebuild(lc.y, scaleByDirection(uc.length, lc.dirR()),
                       scaleByDirection(uc.length, lc.dirB()));
    } else if constexpr (Mode == kBlendHueAndSaturation) {
        const int yu = luminance(u);
        return rebuild(luminance(l), u.r - yu, u.b - yu);
    } else if constexpr (Mode == kBlendLuminosity) {
        const int yl = luminance(l);
        return rebuild(luminance(u), l.r - yl, l.b - yl);
    } else if constexpr (Mode == kBlendDodge) {
        return dodge(l, u);
    } else if constexpr (Mode == kBlendBurn) {
        return burn(l, u);
    } else if constexpr (Mode == kBlendHardLight) {
        const uint16_t w = greyWeight(u);
        auto mix = [w](uint16_t x, uint16_t y) { return lerp16(mul16(x, y), screen(x, y), w); };
        return {mix(l.r, u.r), mix(l.g, u.g), mix(l.b, u.b)};
    } else {
        return mixColors(dodge(l, u), burn(l, u), greyWeight(u));
    }
}

// Calls f(std::integral_constant<int, Mode>{}) for the per-channel modes 2 to 10 and answers true;
// false for any other code. The one place that turns a code into a per-mode form.
template <class F>
bool withChannelMode(int mode, F&& f) {
    switch (mode) {
        case kBlendMultiply:
            f(std::integral_constant<int, kBlendMultiply>{});
            return true;
        case kBlendInverseMultiply:
            f(std::integral_constant<int, kBlendInverseMultiply>{});
            return true;
        case kBlendScreen:
            f(std::integral_constant<int, kBlendScreen>{});
            return true;
        case kBlendLighten:
            f(std::integral_constant<int, kBlendLighten>{});
            return true;
        case kBlendDarken:
            f(std::integral_constant<int, kBlendDarken>{});
            return true;
        case kBlendAdd:
            f(std::integral_constant<int, kBlendAdd>{});
            return true;
        case kBlendSubtract:
            f(std::integral_constant<int, kBlendSubtract>{});
            return true;
        case kBlendOverlay:
            f(std::integral_constant<int, kBlendOverlay>{});
            return true;
        case kBlendMultiplyDimmed:
            f(std::integral_constant<int, kBlendMultiplyDimmed>{});
            return true;
        default:
            return false;
    }
}

// Calls f(std::integral_constant<int, Mode>{}) for the RGB modes 1024 to 1032 and answers true;
// false for any other code. The one place that turns a code into a per-mode form.
template <class F>
bool withRGBMode(int mode, F&& f) {
    switch (mode) {
        case kBlendGrey:
            f(std::integral_constant<int, kBlendGrey>{});
            return true;
        case kBlendHue:
            f(std::integral_constant<int, kBlendHue>{});
            return true;
        case kBlendSaturation:
            f(std::integral_constant<int, kBlendSaturation>{});
            return true;
        case kBlendHueAndSaturation:
            f(std::integral_constant<int, kBlendHueAndSaturation>{});
            return true;
        case kBlendLuminosity:
            f(std::integral_constant<int, kBlendLuminosity>{});
            return true;
        case kBlendDodge:
            f(std::integral_constant<int, kBlendDodge>{});
            return true;
        case kBlendBurn:
            f(std::integral_constant<int, kBlendBurn>{});
            return true;
        case kBlendHardLight:
            f(std::integral_constant<int, kBlendHardLight>{});
            return true;
        case kBlendSoftLight:
            f(std::integral_constant<int, kBlendSoftLight>{});
            return true;
        default:
            return false;
    }
}

// Modes 0 and 1 and unknown codes answer the lower value.
uint16_t channelValue(int mode, uint16_t lower, uint16_t upper);

// Modes 1024 to 1032 of upper over lower; an unknown code answers the lower colour.
RGB16 rgbValue(int mode, RGB16 lower, RGB16 upper);

}  // namespace blend
}  // namespace JQ
