#include "imgcore/formats/tif/tif_rows.h"

#include <cstring>

namespace {

// The nearest 8-bit value of a 16-bit sample.
inline uint8_t narrow16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return static_cast<uint8_t>((v * 255u + 32767u) / 65535u);
}

inline uint8_t sampleAt(const uint8_t* px, int i, int bits) {
    return bits == 16 ? narrow16(px + 2 * i) : px[i];
}

}  // namespace

bool tiffLayoutOf(int model, int photometric, int bitsPerSample, int samples, TiffLayout& out) {
    out = TiffLayout{};
    out.bitsPerSample = bitsPerSample;
    out.samples = samples;
    const bool bits8or16 = bitsPerSample == 8 || bitsPerSample == 16;
    const bool packed =
        bitsPerSample == 1 || bitsPerSample == 2 || bitsPerSample == 4 || bitsPerSample == 8;
    switch (model) {
        case PIXMODEL_MONO:
        case PIXMODEL_GREY:
        case PIXMODEL_INDEXED:
            if (samples == 1 && packed) {
                out.kind = BandKind::Index;
                out.bandBits = bitsPerSample;
                return true;
            }
            if (model == PIXMODEL_INDEXED || !bits8or16 || samples > 2) return false;
            out.whiteIsZero = photometric == 0;
            out.kind = samples == 2 ? BandKind::BGRA32 : BandKind::Grey8;
            out.bandBits = samples == 2 ? 32 : 8;
            return true;
        case PIXMODEL_RGB:
            if (!bits8or16 || samples < 3) return false;
            out.kind = samples == 3 ? BandKind::BGR24 : BandKind::BGRA32;
            out.bandBits = samples == 3 ? 24 : 32;
            return true;
        case PIXMODEL_CMYK:
            if (!bits8or16 || samples < 4) return false;
            out.kind = BandKind::KYMC32;
            out.bandBits = 32;
            out.alphaRow = samples >= 5;
            return true;
        default:
            return false;
    }
}

void tiffRowToBand(const TiffLayout& l, const uint8_t* src, int n, uint8_t* dst, int x,
                   uint8_t* alpha) {
    const int bits = l.bitsPerSample, spp = l.samples;
    const int step = spp * (bits / 8);  // bytes of a pixel (8 and 16 bits)
    switch (l.kind) {
        case BandKind::Index:
            std::memcpy(dst + static_cast<long>(x) * bits / 8, src,
                        static_cast<size_t>(tiffRowBytes(l, n)));
            return;
        case BandKind::Grey8:
            for (int i = 0; i < n; ++i) {
                const uint8_t g = sampleAt(src + i * step, 0, bits);
                dst[x + i] = l.whiteIsZero ? static_cast<uint8_t>(255 - g) : g;
            }
            return;
        case BandKind::BGR24:
        case BandKind::BGRA32: {
            const int out = l.kind == BandKind::BGR24 ? 3 : 4;
            uint8_t* o = dst + static_cast<long>(x) * out;
            for (int i = 0; i < n; ++i, o += out) {
                const uint8_t* p = src + i * step;
                if (spp <= 2) {  // grey and alpha
                    uint8_t g = sampleAt(p, 0, bits);
                    if (l.whiteIsZero) g = static_cast<uint8_t>(255 - g);
                    o[0] = o[1] = o[2] = g;
                    o[3] = sampleAt(p, 1, bits);
                    continue;
                }
                o[0] = sampleAt(p, 2, bits);
                o[1] = sampleAt(p, 1, bits);
                o[2] = sampleAt(p, 0, bits);
                if (out == 4) o[3] = sampleAt(p, 3, bits);
            }
            return;
        }
        case BandKind::KYMC32: {
            uint8_t* o = dst + static_cast<long>(x) * 4;
            for (int i = 0; i < n; ++i, o += 4) {
                const uint8_t* p = src + i * step;
                o[0] = sampleAt(p, 3, bits);
                o[1] = sampleAt(p, 2, bits);
                o[2] = sampleAt(p, 1, bits);
                o[3] = sampleAt(p, 0, bits);
                if (alpha) alpha[x + i] = l.alphaRow ? sampleAt(p, 4, bits) : 255;
            }
            return;
        }
        case BandKind::BGRX32:
        case BandKind::RGB555:
            return;  // never chosen for TIFF
    }
}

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
                if (l.samples == 5) dst[4] = alpha ? alpha[i] : 255;
            }
            return;
        case BandKind::BGRX32:
        case BandKind::RGB555:
            return;
    }
}
