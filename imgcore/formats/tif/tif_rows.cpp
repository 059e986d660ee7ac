/*
 * Converts rows of contiguous TIFF samples to the pixel order of the band in memory, and back.
 * tiffLayoutOf comes first: it picks a band format for the sample count and depth, or refuses the
 * combination, and the TiffLayout it fills steers the other functions. On reading, tiffRowToBand
 * places a run at column x of a band row, handing 16-bit layouts to a word-by-word path whose
 * result tiffWideView exposes as a pixel map. On writing, bandRowToTiff turns band pixels back
 * into file order. Nothing is kept between calls, so the same layout must accompany a band
 * throughout.
 */
#include "imgcore/formats/tif/tif_rows.h"

#include <cstring>

namespace {

// Copies through memcpy because the byte pointer need not be aligned for a 16-bit load. The word
// is taken in host byte order.
inline uint16_t wordAt(const uint8_t* px, int i) {
    uint16_t v;
    std::memcpy(&v, px + 2 * i, 2);
    return v;
}

// Little-endian, as pixmap_t reads its words.
inline uint8_t* putWord(uint8_t* o, unsigned v) {
    o[0] = static_cast<uint8_t>(v);
    o[1] = static_cast<uint8_t>(v >> 8);
    return o + 2;
}

// Words of a wide band pixel: grey(,alpha), B,G,R(,A) or K,Y,M,C(,A).
int wideWords(int model, int samples) {
    // Samples past the first alpha get no word: RGB with 6 samples still yields 4.
    switch (model) {
        case PIXMODEL_GREY:
            return samples >= 2 ? 2 : 1;
        case PIXMODEL_RGB:
            return samples >= 4 ? 4 : 3;
        default:
            return samples >= 5 ? 5 : 4;
    }
}

void wideRowToBand(const TiffLayout& l, const uint8_t* src, int n, uint8_t* dst, int x) {
    // The source steps over all file samples while the output holds only the kept words. RGB with
    // 5 samples reads 10 bytes per pixel and writes 8, so each pixel must emit exactly `words`
    // words or the rest of the row shifts.
    const int words = l.bandBits / 16, step = 2 * l.samples;
    uint8_t* o = dst + static_cast<long>(x) * words * 2;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = src + static_cast<long>(i) * step;
        switch (l.model) {
            case PIXMODEL_GREY: {
                const uint16_t g = wordAt(p, 0);
                o = putWord(o, l.whiteIsZero ? 65535u - g : g);
                break;
            }
            case PIXMODEL_RGB:
                o = putWord(o, wordAt(p, 2));
                o = putWord(o, wordAt(p, 1));
                o = putWord(o, wordAt(p, 0));
                break;
            default:
                o = putWord(o, wordAt(p, 3));
                o = putWord(o, wordAt(p, 2));
                o = putWord(o, wordAt(p, 1));
                o = putWord(o, wordAt(p, 0));
                break;
        }
        // The sample after the colour ones is the alpha.
        const int colour = l.model == PIXMODEL_GREY ? 1 : l.model == PIXMODEL_RGB ? 3 : 4;
        // With 5-sample CMYK, bandBits is 80, so words is 5 and sample 4 is appended. Alpha is
        // never inverted, even when whiteIsZero flips the grey.
        if (words > colour) o = putWord(o, wordAt(p, colour));
    }
}

}  // namespace

// Returns false for a combination it can't lay out; `out` has been reset by then and may be partly
// filled, so use it only after true.
bool tiffLayoutOf(int model, int photometric, int bitsPerSample, int samples, TiffLayout& out) {
    out = TiffLayout{};
    out.bitsPerSample = bitsPerSample;
    out.samples = samples;
    const bool bits8or16 = bitsPerSample == 8 || bitsPerSample == 16;
    // 16-bit samples of the colour kinds keep their depth.
    auto wide = [&](int m) {
        // Leaves `out` untouched at other depths, so the caller carries on to its 8-bit choice.
        if (bitsPerSample != 16) return false;
        out.wide = true;
        out.model = m;
        out.kind = BandKind::Index;
        out.bandBits = 16 * wideWords(m, samples);
        return true;
    };
    const bool packed =
        bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4 || bitsPerSample == 8;
    switch (model) {
        case PIXMODEL_MONO:
        case PIXMODEL_GREY:
        case PIXMODEL_INDEXED:
            // Returns before photometric is looked at, so these samples reach the band unchanged,
            // still packed.
            if (samples == 1 && packed) {
                out.kind = BandKind::Index;
                out.bandBits = bitsPerSample;
                return true;
            }
            if (model == PIXMODEL_INDEXED || !bits8or16 || samples > 2) return false;
            out.whiteIsZero = photometric == 0;
            if (wide(PIXMODEL_GREY)) return true;
            out.kind = samples == 2 ? BandKind::BGRA32 : BandKind::Grey8;
            out.bandBits = samples == 2 ? 32 : 8;
            return true;
        case PIXMODEL_RGB:
            if (!bits8or16 || samples < 3) return false;
            if (wide(PIXMODEL_RGB)) return true;
            out.kind = samples == 3 ? BandKind::BGR24 : BandKind::BGRA32;
            out.bandBits = samples == 3 ? 24 : 32;
            return true;
        case PIXMODEL_CMYK:
            if (!bits8or16 || samples < 4) return false;
            if (wide(PIXMODEL_CMYK)) return true;
            out.kind = BandKind::KYMC32;
            out.bandBits = 32;
            // The four ink bytes fill a KYMC32 pixel, so alpha needs a row of its own.
            out.alphaRow = samples >= 5;
            return true;
        default:
            return false;
    }
}

void tiffRowToBand(const TiffLayout& l, const uint8_t* src, int n, uint8_t* dst, int x,
                   uint8_t* alpha) {
    // Must precede the switch: wide layouts also carry the Index kind and would otherwise be
    // copied in file order.
    if (l.wide) {
        wideRowToBand(l, src, n, dst, x);
        return;
    }
    const int bits = l.bitsPerSample, spp = l.samples;  // 8-bit samples past the Index kind
    switch (l.kind) {
        case BandKind::Index:
            // The column must start on a byte boundary. At 1 bit, x = 16 gives byte 2, but x = 12
            // would give byte 1 and overwrite pixels 8 to 11.
            std::memcpy(dst + static_cast<long>(x) * bits / 8, src,
                        static_cast<size_t>(tiffRowBytes(l, n)));
            return;
        case BandKind::Grey8:
            for (int i = 0; i < n; ++i) {
                const uint8_t g = src[i * spp];
                dst[x + i] = l.whiteIsZero ? static_cast<uint8_t>(255 - g) : g;
            }
            return;
        case BandKind::BGR24:
        case BandKind::BGRA32: {
            const int out = l.kind == BandKind::BGR24 ? 3 : 4;
            uint8_t* o = dst + static_cast<long>(x) * out;
            for (int i = 0; i < n; ++i, o += out) {
                const uint8_t* p = src + static_cast<long>(i) * spp;
                if (spp <= 2) {  // grey and alpha
                    uint8_t g = p[0];
                    if (l.whiteIsZero) g = static_cast<uint8_t>(255 - g);
                    o[0] = o[1] = o[2] = g;
                    o[3] = p[1];
                    continue;
                }
                o[0] = p[2];
                o[1] = p[1];
                o[2] = p[0];
                if (out == 4) o[3] = p[3];
            }
            return;
        }
        case BandKind::KYMC32: {
            uint8_t* o = dst + static_cast<long>(x) * 4;
            for (int i = 0; i < n; ++i, o += 4) {
                const uint8_t* p = src + static_cast<long>(i) * spp;
                o[0] = p[3];
                o[1] = p[2];
                o[2] = p[1];
                o[3] = p[0];
                // Both `dst` and `alpha` are row starts, indexed from x.
                if (alpha) alpha[x + i] = l.alphaRow ? p[4] : 255;
            }
            return;
        }
        case BandKind::BGRX32:
        case BandKind::RGB555:
            return;  // never chosen for TIFF
    }
}

pixmap_t tiffWideView(const TiffLayout& l, const Band& band) {
    pixmap_t v;
    // A narrow layout or an empty band gives a default pixel map with no rows attached.
    if (!l.wide || band.empty()) return v;
    v.info.width = band.width();
    v.info.height = band.rows();
    v.info.model = l.model;
    v.info.bitsPerPixel = l.bandBits;
    v.info.bitsPerSample = 16;
    v.info.samplesPerPixel = l.bandBits / 16;
    v.info.area = RECT{0, 0, band.width(), band.rows()};
    v.stride = static_cast<int32_t>(band.stride());
    // The view points into the band's own memory, so it must be made again after the band is
    // reallocated.
    v.row0 = band.row(0);
    return v;
}

// Unlike tiffRowToBand there is no column argument: `src` and `alpha` must already point at the
// first pixel of the run.
void bandRowToTiff(const TiffLayout& l, const uint8_t* src, const uint8_t* alpha, int n,
                   uint8_t* dst) {
    switch (l.kind) {
        case BandKind::Index:
        case BandKind::Grey8:
            std::memcpy(dst, src, static_cast<size_t>(tiffRowBytes(l, n)));
            return;
        case BandKind::BGR24:
        case BandKind::BGRA32: {
            const int in = l.kind == BandKind::BGR24 ? 3 : 4;
            for (int i = 0; i < n; ++i, src += in, dst += l.samples) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                if (l.samples == 4) dst[3] = src[3];
            }
            return;
        }
        case BandKind::KYMC32:
            for (int i = 0; i < n; ++i, src += 4, dst += l.samples) {
                dst[0] = src[3];
                dst[1] = src[2];
                dst[2] = src[1];
                dst[3] = src[0];
                // Without an alpha row the fifth sample is written as 255, which keeps the pixel
                // size at 5 bytes.
                if (l.samples == 5) dst[4] = alpha ? alpha[i] : 255;
            }
            return;
        case BandKind::BGRX32:
        case BandKind::RGB555:
            return;
    }
}
