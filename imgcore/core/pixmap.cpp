/*
 * Reads and writes runs of pixels in the stored layouts of a pixmap, converting to and from the
 * caller's form. A getPix or putPix classifies the layout from info, clips the run to the row and
 * builds an Access, which turns one pixel at a time into RGB or CMYK samples; matching layouts are
 * copied directly. Where a form handles the layout, the answer is the clipped count, or 0 when the
 * run starts outside the image. Two functions at the end reverse the sample order of a row.
 */
#include "imgcore/core/pixmap.h"

#include <algorithm>
#include <cstring>

// Every stored layout is read into (and written from) 16-bit samples: widening by
// 257 and narrowing by the high byte are exact inverses, and the RGB/CMYK
// conversions are linear, so 8-bit results equal the 8-bit formulas. Only the
// luminance is computed at the precision of the caller's form.

namespace {

// The order matters: isRGB(), isCMYK() and isGrey() test ranges of these values, so a new layout
// belongs inside its group.
enum Layout {
    L_NONE,
    L_PAL,     // 1, 2, 4, 8 bits per pixel: palette indices
    L_GREY8A,  // grey byte, alpha byte
    L_GREY16,  // one 16-bit grey
    L_GREY32,  // 16-bit grey, 16-bit alpha
    L_RGB555,
    L_RGB24,
    L_RGB32,
    L_RGB48,
    L_RGB64,
    L_CMYK32,
    L_CMYK40,
    L_CMYK64,
    L_CMYK80,
};

// Depth decides first: 1 to 8 bits give L_PAL for every model, 8-bit grey included. Above that the
// model picks among its depths, and a pair that does not match gives L_NONE.
Layout classify(const PixInfo_t& i) {
    switch (i.bitsPerPixel) {
        case 1:
        case 2:
        case 4:
        case 8:
            return L_PAL;
        default:
            break;
    }
    if (i.model == PIXMODEL_GREY) {
        if (i.bitsPerPixel == 16) return i.samplesPerPixel == 2 ? L_GREY8A : L_GREY16;
        if (i.bitsPerPixel == 32) return L_GREY32;
        return L_NONE;
    }
    if (i.model == PIXMODEL_RGB) {
        switch (i.bitsPerPixel) {
            case 16:
                return L_RGB555;
            case 24:
                return L_RGB24;
            case 32:
                return L_RGB32;
            case 48:
                return L_RGB48;
            case 64:
                return L_RGB64;
            default:
                return L_NONE;
        }
    }
    if (i.model == PIXMODEL_CMYK) {
        switch (i.bitsPerPixel) {
            case 32:
                return L_CMYK32;
            case 40:
                return L_CMYK40;
            case 64:
                return L_CMYK64;
            case 80:
                return L_CMYK80;
            default:
                return L_NONE;
        }
    }
    return L_NONE;
}

// Wide means 16-bit samples. L_GREY8A and L_RGB555 have 16-bit pixels but narrower samples, so
// they are left out.
bool isWide(Layout l) {
    return l == L_GREY16 || l == L_GREY32 || l == L_RGB48 || l == L_RGB64 || l == L_CMYK64 ||
           l == L_CMYK80;
}
bool isRGB(Layout l) {
    return l >= L_RGB555 && l <= L_RGB64;
}
bool isCMYK(Layout l) {
    return l >= L_CMYK32 && l <= L_CMYK80;
}
bool isGrey(Layout l) {
    return l >= L_GREY8A && l <= L_GREY32;
}
bool hasAlphaSample(Layout l) {
    return l == L_GREY8A || l == L_GREY32 || l == L_RGB32 || l == L_RGB64 || l == L_CMYK40 ||
           l == L_CMYK80;
}

// 200 becomes 51400, and N() gives 51400 >> 8 = 200 back. v8 must lie in 0..255, or the cast drops
// high bits.
constexpr uint16_t W(uint32_t v8) {
    return static_cast<uint16_t>(v8 * 257);
}
constexpr uint8_t N(uint32_t v16) {
    return static_cast<uint8_t>(v16 >> 8);
}

// The bytes are joined one by one, low byte first, so a row needs no 16-bit alignment and the
// host's byte order plays no part.
uint16_t rd16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void wr16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

RGB64_t cmykToRgb(const CMY80_t& c) {
    // Black and one ink together can pass full, so the result is held at 0: k = 40000 with an ink
    // of 30000 would give 65535 - 70000.
    auto ch = [&](int ink) { return static_cast<uint16_t>(std::max(0, 65535 - c.k - ink)); };
    return {ch(c.y), ch(c.m), ch(c.c), c.a};
}

CMY80_t rgbToCmyk(const RGB64_t& p) {
    // Black takes the amount common to all three inks, so at least one of them ends at 0. Red
    // 40000, green 30000, blue 10000 gives k = 25535, y = 30000, m = 10000, c = 0, and cmykToRgb()
    // restores the same colour.
    int k = std::min({65535 - p.r, 65535 - p.g, 65535 - p.b});
    return {static_cast<uint16_t>(k), static_cast<uint16_t>(65535 - p.b - k),
            static_cast<uint16_t>(65535 - p.g - k), static_cast<uint16_t>(65535 - p.r - k), p.a};
}

// Weighted sum of the luminance; >> 8 of 8-bit samples gives an 8-bit grey, of 16-bit
// samples a 16-bit grey (>> 16 an 8-bit one).
inline uint32_t lumaSum(uint32_t b, uint32_t g, uint32_t r) {
    // The weights add up to 256, so white stays white: 256 * 255 + 128 = 65408, and 65408 >> 8 =
    // 255. With 16-bit samples the sum stays below 2^24, well inside 32 bits.
    return 29 * b + 150 * g + 77 * r + 128;
}

// The sample a channel selector names: red, green, else blue; cyan, magenta, yellow, else black.
uint16_t& rgbSample(RGB64_t& c, int bits) {
    // The reference points into the caller's pixel, so one helper serves both reading a channel
    // and replacing it.
    return bits == PIXBITS_RED ? c.r : bits == PIXBITS_GREEN ? c.g : c.b;
}
uint16_t& inkSample(CMY80_t& c, int bits) {
    return bits == PIXBITS_CYAN      ? c.c
           : bits == PIXBITS_MAGENTA ? c.m
           : bits == PIXBITS_YELLOW  ? c.y
                                     : c.k;
}

// A view of one row for the length of a single call: it refers to the pixmap and must not outlive
// it. Its methods check no bounds, so clip() has to limit the columns first.
struct Access {
    const pixmap_t& pm;
    Layout l;
    uint8_t* row;

    // The cast makes the product pointer-wide. At 40 bits x = 3 gives byte 3 * 40 / 8 = 15; below
    // 8 bits the result is the byte that holds the pixel.
    uint8_t* at(int x) const { return row + static_cast<intptr_t>(x) * pm.info.bitsPerPixel / 8; }

    int index(int x) const {
        const int bpp = pm.info.bitsPerPixel;
        if (bpp == 8) return row[x];
        const int64_t bit = int64_t(x) * bpp;
        // Pixels are packed from the top bit down. With 4 bits and x = 3 the bit offset is 12:
        // byte 1, shift 8 - 4 - 4 = 0, so the low half of that byte.
        const int shift = 8 - bpp - int(bit & 7);
        return (row[bit >> 3] >> shift) & ((1 << bpp) - 1);
    }

    RGB32_t entry(int idx) const {
        // An index at or past paletteSize is not looked up; it takes the ramp below even when a
        // palette is set.
        if (pm.palette && idx < pm.info.paletteSize) return pm.palette[idx];
        // No palette: a grey ramp over the index range.
        const int max = (1 << pm.info.bitsPerPixel) - 1;
        // With 2 bits the indices 0 to 3 give 0, 85, 170 and 255.
        const uint8_t v = static_cast<uint8_t>(idx * 255 / max);
        return {v, v, v, 255};
    }

    // Reads one pixel as 16-bit blue, green, red and alpha; RGB and grey layouts without an alpha
    // sample answer full alpha. rgb() and cmy() fall back on each other for layouts they have no
    // case for, so L_NONE must be turned away by the caller: it has a case in neither, and the
    // calls would not end.
    RGB64_t rgb(int x) const {
        const uint8_t* p = at(x);
        switch (l) {
            case L_PAL: {
                RGB32_t e = entry(index(x));
                return {W(e.b), W(e.g), W(e.r), W(e.a)};
            }
            case L_GREY8A:
                return {W(p[0]), W(p[0]), W(p[0]), W(p[1])};
            case L_GREY16: {
                uint16_t g = rd16(p);
                return {g, g, g, 0xFFFF};
            }
            case L_GREY32: {
                uint16_t g = rd16(p);
                return {g, g, g, rd16(p + 2)};
            }
            case L_RGB555: {
                uint16_t v = rd16(p);
                // Five bits are stretched to eight before widening: 31 gives 255, and 16 gives 16
                // * 255 / 31 = 131.
                auto ex = [](int f) { return W(uint32_t(f) * 255 / 31); };
                return {ex(v & 31), ex((v >> 5) & 31), ex((v >> 10) & 31), 0xFFFF};
            }
            case L_RGB24:
                return {W(p[0]), W(p[1]), W(p[2]), 0xFFFF};
            case L_RGB32:
                return {W(p[0]), W(p[1]), W(p[2]), W(p[3])};
            case L_RGB48:
                return {rd16(p), rd16(p + 2), rd16(p + 4), 0xFFFF};
            case L_RGB64:
                return {rd16(p), rd16(p + 2), rd16(p + 4), rd16(p + 6)};
            default:
                return cmykToRgb(cmy(x));
        }
    }

    CMY80_t cmy(int x) const {
        const uint8_t* p = at(x);
        switch (l) {
            case L_CMYK32:
                return {W(p[0]), W(p[1]), W(p[2]), W(p[3]), 0xFFFF};
            case L_CMYK40:
                return {W(p[0]), W(p[1]), W(p[2]), W(p[3]), W(p[4])};
            case L_CMYK64:
                return {rd16(p), rd16(p + 2), rd16(p + 4), rd16(p + 6), 0xFFFF};
            case L_CMYK80:
                return {rd16(p), rd16(p + 2), rd16(p + 4), rd16(p + 6), rd16(p + 8)};
            case L_GREY8A:
            case L_GREY16:
            case L_GREY32: {
                RGB64_t g = rgb(x);
                // Grey becomes black ink alone, which is what rgbToCmyk() gives for three equal
                // samples.
                return {static_cast<uint16_t>(65535 - g.g), 0, 0, 0, g.a};
            }
            default:
                return rgbToCmyk(rgb(x));
        }
    }

    // Luminance at 8 bits: from 16-bit samples for wide layouts, else from 8-bit ones.
    uint8_t luma8(int x) const {
        RGB64_t p = rgb(x);
        if (isWide(l)) return static_cast<uint8_t>(lumaSum(p.b, p.g, p.r) >> 16);
        return static_cast<uint8_t>(lumaSum(N(p.b), N(p.g), N(p.r)) >> 8);
    }

    // Writes a colour; lum8/lum16 are the grey of the caller's precision.
    void putRGB(int x, const RGB64_t& c, uint32_t lum8, uint32_t lum16) const {
        uint8_t* p = at(x);
        // lum8 and lum16 count for the grey layouts only. putCMY() and putSample() pass 0 for
        // both, as they come here with RGB layouts.
        switch (l) {
            case L_PAL:
                *p = static_cast<uint8_t>(lum8);
                break;  // 8-bit grey only
            case L_GREY8A:
                p[0] = static_cast<uint8_t>(lum8), p[1] = N(c.a);
                break;
            case L_GREY16:
                wr16(p, lum16);
                break;
            case L_GREY32:
                wr16(p, lum16), wr16(p + 2, c.a);
                break;
            case L_RGB555:
                break;
            case L_RGB24:
                p[0] = N(c.b), p[1] = N(c.g), p[2] = N(c.r);
                break;
            case L_RGB32:
                p[0] = N(c.b), p[1] = N(c.g), p[2] = N(c.r), p[3] = N(c.a);
                break;
            case L_RGB48:
                wr16(p, c.b), wr16(p + 2, c.g), wr16(p + 4, c.r);
                break;
            case L_RGB64:
                wr16(p, c.b), wr16(p + 2, c.g), wr16(p + 4, c.r), wr16(p + 6, c.a);
                break;
            default:
                // The CMYK layouts end up here; putCMY() has a case for each of them, so the call
                // does not come back.
                putCMY(x, rgbToCmyk(c));
                break;
        }
    }

    void putCMY(int x, const CMY80_t& c) const {
        uint8_t* p = at(x);
        switch (l) {
            case L_CMYK32:
                p[0] = N(c.k), p[1] = N(c.y), p[2] = N(c.m), p[3] = N(c.c);
                break;
            case L_CMYK40:
                p[0] = N(c.k), p[1] = N(c.y), p[2] = N(c.m), p[3] = N(c.c), p[4] = N(c.a);
                break;
            case L_CMYK64:
                wr16(p, c.k), wr16(p + 2, c.y), wr16(p + 4, c.m), wr16(p + 6, c.c);
                break;
            case L_CMYK80:
                wr16(p, c.k), wr16(p + 2, c.y), wr16(p + 4, c.m), wr16(p + 6, c.c);
                wr16(p + 8, c.a);
                break;
            default:
                putRGB(x, cmykToRgb(c), 0, 0);
                break;  // RGB layouts only
        }
    }

    // Writes one channel of an RGB or CMYK layout; grey sets the whole colour, alpha is
    // dropped where the layout has none.
    void putSample(int x, int bits, uint16_t v) const {
        // Grey sets the three colours alike, or black ink alone, and reads the old alpha back so
        // that it is kept.
        if (bits == PIXBITS_GREY) {
            if (isRGB(l))
                putRGB(x, {v, v, v, rgb(x).a}, 0, 0);
            else
                putCMY(x, {static_cast<uint16_t>(65535 - v), 0, 0, 0, cmy(x).a});
        } else if (bits == PIXBITS_ALPHA) {
            if (!hasAlphaSample(l)) return;
            if (isRGB(l)) {
                RGB64_t c = rgb(x);
                c.a = v;
                putRGB(x, c, 0, 0);
            } else {
                CMY80_t c = cmy(x);
                c.a = v;
                putCMY(x, c);
            }
        } else if (isRGB(l)) {
            // The pixel is read whole, one sample is replaced and all are written back. The other
            // channels keep their values because widening and narrowing undo each other.
            RGB64_t c = rgb(x);
            rgbSample(c, bits) = v;
            putRGB(x, c, 0, 0);
        } else {
            CMY80_t c = cmy(x);
            inkSample(c, bits) = v;
            putCMY(x, c);
        }
    }
};

}  // namespace

bool pixmap_t::clip(int x, int y, int& count) const {
    // The start must lie inside the image; only the length is shortened. Width 100, x = 90 and
    // count 20 leave 10 pixels. A missing row0 is refused as well, and on false count is left as
    // it was.
    if (!row0 || y < 0 || y >= info.height || x < 0 || x >= info.width) return false;
    count = std::min(count, info.width - x);
    return true;
}

// With row0 null, clip() refuses every run from here on, and info is back at its defaults.
void pixmap_t::detach() {
    info = PixInfo_t();
    stride = 0;
    row0 = nullptr;
    palette = nullptr;
}

int pixmap_t::getPix(int x, int y, int count, RGB32_t* px) const {
    // A count of 0 is a probe: it is answered before px or the row is touched.
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (l == L_NONE || !clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    // The stored bytes are already in the order of RGB32_t, alpha included, so the run is copied
    // in one go.
    if (l == L_RGB32) {
        std::memcpy(px, a.at(x), size_t(count) * 4);
        return count;
    }
    if (l == L_RGB24) {  // the common file layout, without the widening
        const uint8_t* p = a.at(x);
        for (int i = 0; i < count; ++i, p += 3) px[i] = {p[0], p[1], p[2], 255};
        return count;
    }
    // The index is a whole byte, so the bit arithmetic and the widening are skipped; entry() still
    // checks it against paletteSize.
    if (l == L_PAL && info.bitsPerPixel == 8 && palette) {
        const uint8_t* p = a.at(x);
        for (int i = 0; i < count; ++i) px[i] = a.entry(p[i]);
        return count;
    }
    for (int i = 0; i < count; ++i) {
        RGB64_t c = a.rgb(x + i);
        px[i] = {N(c.b), N(c.g), N(c.r), N(c.a)};
    }
    return count;
}

int pixmap_t::getPix(int x, int y, int count, RGB64_t* px) const {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) px[i] = a.rgb(x + i);
    return count;
}

int pixmap_t::getPix(int x, int y, int count, CMY40_t* px) const {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (l == L_NONE || !clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    // The inks are worked out at 16 bits and narrowed last; RGB sources go through rgbToCmyk() on
    // the way.
    for (int i = 0; i < count; ++i) {
        CMY80_t c = a.cmy(x + i);
        px[i] = {N(c.k), N(c.y), N(c.m), N(c.c), N(c.a)};
    }
    return count;
}

int pixmap_t::getPix(int x, int y, int count, CMY80_t* px) const {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) px[i] = a.cmy(x + i);
    return count;
}

int pixmap_t::getPix(int x, int y, int bits, int count, unsigned char* px) const {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    // 8-bit pixels are copied as stored whatever `bits` asks for: indices of a palette, or grey
    // values.
    if (info.bitsPerPixel == 8) {
        std::memcpy(px, a.row + x, size_t(count));
        return count;
    }
    if (info.bitsPerPixel == 1 && info.model == PIXMODEL_MONO) {
        // Packed pixels travel as whole bytes from the one that holds x, so x should be a multiple
        // of 8 for the first pixel to be in the top bit. 10 pixels from x = 16 take (10 + 7) / 8 =
        // 2 bytes, numbers 2 and 3.
        std::memcpy(px, a.row + x / 8, size_t(count + 7) / 8);
        return count;
    }
    // Refuses the grey layouts above 8 bits, the other packed depths and L_NONE; the loop below
    // needs a colour or ink channel to select.
    if (!isRGB(l) && !isCMYK(l)) return 0;
    for (int i = 0; i < count; ++i) {
        const int xi = x + i;
        if (bits == PIXBITS_GREY) {
            px[i] = a.luma8(xi);
        } else if (bits == PIXBITS_ALPHA) {
            // A layout with no alpha sample reads as opaque. For CMYK the alpha passes through
            // cmykToRgb() unchanged.
            px[i] = hasAlphaSample(l) ? N(a.rgb(xi).a) : 255;
        } else if (isRGB(l)) {
            RGB64_t c = a.rgb(xi);
            px[i] = N(rgbSample(c, bits));
        } else {
            CMY80_t c = a.cmy(xi);
            px[i] = N(inkSample(c, bits));
        }
    }
    return count;
}

int pixmap_t::getPix(int x, int y, int bits, int count, unsigned short* px) const {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    // There is a single sample per pixel, so `bits` has no say.
    if (l == L_GREY16) {
        for (int i = 0; i < count; ++i) px[i] = rd16(a.at(x + i));
        return count;
    }
    for (int i = 0; i < count; ++i) {
        const int xi = x + i;
        // Alpha is tested before L_GREY32 because that layout has an alpha sample of its own; any
        // other selector then gets its grey.
        if (bits == PIXBITS_ALPHA) {
            px[i] = hasAlphaSample(l) ? a.rgb(xi).a : 0xFFFF;
        } else if (l == L_GREY32) {
            px[i] = a.rgb(xi).g;
        } else if (bits == PIXBITS_GREY) {
            RGB64_t c = a.rgb(xi);
            // The shift by 8 keeps 16 bits: white sums to 16777088, and >> 8 gives 65535.
            px[i] = static_cast<uint16_t>(lumaSum(c.b, c.g, c.r) >> 8);
        } else if (isRGB(l)) {
            RGB64_t c = a.rgb(xi);
            px[i] = rgbSample(c, bits);
        } else {
            CMY80_t c = a.cmy(xi);
            px[i] = inkSample(c, bits);
        }
    }
    return count;
}

int pixmap_t::putPix(int x, int y, int count, const RGB32_t* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (l == L_NONE) return 0;
    // Of the depths up to 8 bits only 8-bit grey can take a colour, as its luminance. Indices and
    // packed pixels refuse it.
    if (l == L_PAL && !(info.model == PIXMODEL_GREY && info.bitsPerPixel == 8)) return 0;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    if (l == L_RGB32) {
        std::memcpy(a.at(x), px, size_t(count) * 4);
        return count;
    }
    if (l == L_RGB24) {
        uint8_t* p = a.at(x);
        for (int i = 0; i < count; ++i, p += 3) p[0] = px[i].b, p[1] = px[i].g, p[2] = px[i].r;
        return count;
    }
    for (int i = 0; i < count; ++i) {
        const RGB32_t& c = px[i];
        // The grey is worked out at 8 bits and only then widened, so both grey precisions store
        // the same level: 200, or 200 * 257 = 51400.
        const uint32_t lum = lumaSum(c.b, c.g, c.r) >> 8;
        a.putRGB(x + i, {W(c.b), W(c.g), W(c.r), W(c.a)}, lum, lum * 257);
    }
    return count;
}

int pixmap_t::putPix(int x, int y, int count, const RGB64_t* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) {
        const RGB64_t& c = px[i];
        const uint32_t sum = lumaSum(c.b, c.g, c.r);
        // The full 16-bit samples are weighed here, so a wide grey layout gets sum >> 8 with its
        // low byte intact.
        a.putRGB(x + i, c, sum >> 16, sum >> 8);
    }
    return count;
}

int pixmap_t::putPix(int x, int y, int count, const CMY40_t* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    // Grey is refused because putCMY() hands on a luminance of 0, which would store black whatever
    // the ink.
    if (!isRGB(l) && !isCMYK(l)) return 0;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) {
        const CMY40_t& c = px[i];
        a.putCMY(x + i, {W(c.k), W(c.y), W(c.m), W(c.c), W(c.a)});
    }
    return count;
}

int pixmap_t::putPix(int x, int y, int count, const CMY80_t* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    // Wide grey is turned away for the same reason as in the 8-bit ink form.
    if (isGrey(l)) return 0;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) a.putCMY(x + i, px[i]);
    return count;
}

int pixmap_t::putPix(int x, int y, int bits, int count, const unsigned char* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    if (info.bitsPerPixel == 8) {
        std::memcpy(a.row + x, px, size_t(count));
        return count;
    }
    if (info.bitsPerPixel == 1 && info.model == PIXMODEL_MONO) {
        // As in the byte read, x / 8 picks the first byte, and a run of 10 pixels writes two whole
        // bytes.
        std::memcpy(a.row + x / 8, px, size_t(count + 7) / 8);
        return count;
    }
    if (!isRGB(l) && !isCMYK(l)) return 0;
    if (l == L_RGB555) return count;
    // putSample() works at 16 bits, so each byte is widened first; it narrows again for an 8-bit
    // layout.
    for (int i = 0; i < count; ++i) a.putSample(x + i, bits, W(px[i]));
    return count;
}

int pixmap_t::putPix(int x, int y, int bits, int count, const unsigned short* px) {
    if (count <= 0) return count;
    const Layout l = classify(info);
    if (!isWide(l)) return count;
    if (!clip(x, y, count)) return 0;
    const Access a{*this, l, row(y)};
    for (int i = 0; i < count; ++i) {
        const int xi = x + i;
        const uint16_t v = px[i];
        if (l == L_GREY16) {
            wr16(a.at(xi), v);
        } else if (l == L_GREY32) {
            // Grey sits at offset 0 and alpha at offset 2, so writing one leaves the other as it
            // was.
            wr16(a.at(xi) + (bits == PIXBITS_ALPHA ? 2 : 0), v);
        } else {
            a.putSample(xi, bits, v);
        }
    }
    return count;
}

namespace {

// Reverses the first n samples of every pixel of `step` bytes; the rest (alpha) is copied.
void* reverseSamples(void* dst, const void* src, int count, int step, int sample, int n) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    for (int i = 0; i < count; ++i, d += step, s += step) {
        // Ten bytes hold the widest pixel, 80 bits. Each pixel is copied out before its place is
        // written, so dst may be the same row as src.
        uint8_t px[10];
        std::memcpy(px, s, size_t(step));
        std::memcpy(d, px, size_t(step));
        // With three one-byte samples, blue, green, red becomes red, green, blue: k = 0 takes
        // sample 2, k = 1 stays, k = 2 takes sample 0.
        for (int k = 0; k < n; ++k)
            std::memcpy(d + k * sample, px + (n - 1 - k) * sample, size_t(sample));
    }
    return dst;
}

}  // namespace

void* reverseRGBRow(int bpp, void* dst, const void* src, int count) {
    // An empty run or a depth outside these four leaves dst unwritten.
    if (count <= 0 || (bpp != 24 && bpp != 32 && bpp != 48 && bpp != 64)) return dst;
    // From 48 bits up the samples are two bytes wide. Only three are reversed, so the alpha of 32-
    // and 64-bit pixels stays last.
    return reverseSamples(dst, src, count, bpp / 8, bpp >= 48 ? 2 : 1, 3);
}

void* reverseCMYKRow(int bpp, void* dst, const void* src, int count) {
    if (count <= 0 || (bpp != 32 && bpp != 40 && bpp != 64 && bpp != 80)) return dst;
    // Four inks are reversed, so a fifth sample, alpha, keeps its place in 40- and 80-bit pixels.
    // Two-byte samples start at 64 bits here, as 40 bits are five single bytes.
    return reverseSamples(dst, src, count, bpp / 8, bpp >= 64 ? 2 : 1, 4);
}
