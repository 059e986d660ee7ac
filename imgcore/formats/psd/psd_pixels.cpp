// PsdIO's pixel delivery: rows of the current block in the pixel forms it offers, filled with
// the block's constant alpha outside its rectangle; bands are decoded on demand.
#include <algorithm>

#include "imgcore/formats/psd/psd_codec.h"

namespace PSD_FILE {

// Readies row y for a getPix form. The fill and flags are set first, so they hold even when the
// answer is an empty run; a row inside the source area keeps flags 0. A count above 0 also tells
// the caller that a current block exists and that row y is in the band.
PsdIO::Run PsdIO::prepareRun(int x, int y, int count, int* rowFlags, bool wide, int& fill) {
    const PSDBlock_t* b = currentBlock();
    fill = b ? b->constAlpha : 255;
    if (rowFlags) *rowFlags = 0;
    Run run;
    if (!b || y < m_src.top || y >= m_src.bottom) {
        if (rowFlags) {
            if (wide)  // the colour forms: a fully transparent row says so
                *rowFlags = fill == 0 ? (ROW_TRANSPARENT | ROW_ALPHA_TRANSPARENT) : 0;
            else
                *rowFlags = fill == 0 ? ROW_ALPHA_TRANSPARENT : fill == 255 ? ROW_ALPHA_FULL : 0;
        }
        return run;
    }
    // The new band starts at the requested row. With source rows 0 to 100 and a band 32 rows high,
    // row 40 loads 40 to 72 and row 90 loads 90 to 100. Reading downwards decodes each row once;
    // going back above the band decodes again.
    if (y < m_bandRect.top || y >= m_bandRect.bottom) {
        m_bandRect =
            RECT{m_src.left, y, m_src.right, std::min(y + m_bandBmp.info.height, m_src.bottom)};
        m_codec->readBand(m_bandBmp, m_bandRect.left, m_bandRect.top, m_bandRect.right,
                          m_bandRect.bottom, *b);
    }
    // The request is cut to the band's columns. For columns 10 to 50, a request of 30 pixels from
    // x = 0 gives skip 10, x 0 and count 20: skip counts in the caller's buffer, x in the band
    // row.
    const int from = std::max(x, m_bandRect.left);
    const int to = std::min(x + count, m_bandRect.right);
    if (to > from) {
        run.skip = from - x;
        run.x = from - m_bandRect.left;
        run.count = to - from;
    }
    return run;
}

namespace {

// Fills the whole run unless the band covers it exactly.
template <typename T>
void fillAround(T* px, int count, const T& value, bool exact) {
    // A partly covered run is filled whole, and the decoded pixels then overwrite their part,
    // leaving the fill on both sides.
    if (!exact) std::fill(px, px + count, value);
}

}  // namespace

int PsdIO::getPix(int, int, int, int, unsigned short*, int*) {
    return -1;  // 16-bit samples are not offered
}

int PsdIO::getPix(int x, int y, int bits, int count, unsigned char* px, int* rowFlags) {
    if (count <= 0) return count;
    int f = 255;
    const Run r = prepareRun(x, y, count, rowFlags, false, f);
    const PSDBlock_t* b = currentBlock();
    fillAround(px, count, static_cast<unsigned char>(f), r.count == count);
    // b is not checked for null because a positive count proves there is a block. Only 8-bit
    // blocks of this kind are copied from the band here.
    if (r.count > 0 && b->model == PIXMODEL_KIND12 && b->bitsPerSample == 8)
        m_bandBmp.getPix(r.x, y - m_bandRect.top, bits, r.count, px + r.skip);
    return count;
}

template <typename Ink>
int PsdIO::getInkPix(int x, int y, int count, Ink* px, int* rowFlags) {
    if (count <= 0) return count;
    // The size of the pixel type picks the 16-bit or 8-bit form at compile time, for the fill as
    // well as for the depth test below.
    constexpr bool wide = sizeof(Ink) == sizeof(CMY80_t);
    int f = 255;
    const Run r = prepareRun(x, y, count, rowFlags, true, f);
    using Sample = decltype(Ink::k);
    // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 255 becomes 65535 and 128
    // becomes 32896. All five fields, alpha included, get this value.
    const auto v = static_cast<Sample>(wide ? f * 257 : f);
    fillAround(px, count, Ink{v, v, v, v, v}, r.count == count);
    const PSDBlock_t* b = currentBlock();
    if (r.count > 0 && b->model == PIXMODEL_CMYK && b->bitsPerSample == (wide ? 16 : 8))
        m_bandBmp.getPix(r.x, y - m_bandRect.top, r.count, px + r.skip);
    return count;
}

int PsdIO::getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) {
    return getInkPix(x, y, count, px, rowFlags);
}

int PsdIO::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    return getInkPix(x, y, count, px, rowFlags);
}

int PsdIO::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    if (count <= 0) return count;
    int f = 255;
    const Run r = prepareRun(x, y, count, rowFlags, true, f);
    const auto v = static_cast<uint16_t>(f * 257);
    fillAround(px, count, RGB64_t{v, v, v, v}, r.count == count);
    const PSDBlock_t* b = currentBlock();
    // This form takes pixels only from 16-bit blocks. The test on the count comes first, since b
    // may be null when the run is empty.
    if (r.count <= 0 || b->bitsPerSample != 16) return count;
    RGB64_t* out = px + r.skip;
    if (b->model == PIXMODEL_RGB || b->model == PIXMODEL_CMYK) {
        m_bandBmp.getPix(r.x, y - m_bandRect.top, r.count, out);
    } else if (b->model == PIXMODEL_GREY) {
        // Grey rows hold one sample per pixel, or grey and alpha in turn, so the start column is
        // multiplied by the channel count. The samples are already in native byte order, as
        // readBand swapped them.
        const auto* s = reinterpret_cast<const uint16_t*>(m_bandBmp.row(y - m_bandRect.top)) +
                        static_cast<ptrdiff_t>(r.x) * b->channels;
        for (int i = 0; i < r.count; ++i, s += b->channels)
            out[i] = RGB64_t{s[0], s[0], s[0], b->channels == 2 ? s[1] : uint16_t{0xFFFF}};
    }
    return count;
}

// The form that accepts the most block kinds: grey at both depths and masks are widened to RGB
// here, and the others go through the bitmap's own conversion.
int PsdIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count <= 0) return count;
    int f = 255;
    const Run r = prepareRun(x, y, count, rowFlags, true, f);
    const auto v = static_cast<uint8_t>(f);
    fillAround(px, count, RGB32_t{v, v, v, v}, r.count == count);
    if (r.count <= 0) return count;
    const PSDBlock_t* b = currentBlock();
    RGB32_t* out = px + r.skip;
    const uint8_t* row = m_bandBmp.row(y - m_bandRect.top);
    switch (b->model) {
        case PIXMODEL_GREY:
            if (b->bitsPerSample == 8) {
                const uint8_t* s = row + static_cast<ptrdiff_t>(r.x) * b->channels;
                for (int i = 0; i < r.count; ++i, s += b->channels)
                    out[i] = RGB32_t{s[0], s[0], s[0], b->channels == 2 ? s[1] : uint8_t{255}};
            } else {
                const auto* s = reinterpret_cast<const uint16_t*>(row) +
                                static_cast<ptrdiff_t>(r.x) * b->channels;
                for (int i = 0; i < r.count; ++i, s += b->channels) {
                    // The high byte is kept, without rounding: 0x80FF gives 0x80. Alpha is cut
                    // down the same way.
                    const auto g = static_cast<uint8_t>(s[0] >> 8);
                    out[i] = RGB32_t{
                        g, g, g, b->channels == 2 ? static_cast<uint8_t>(s[1] >> 8) : uint8_t{255}};
                }
            }
            break;
        case PIXMODEL_KIND12:
            // A mask is shown as opaque grey, one byte per pixel.
            for (int i = 0; i < r.count; ++i) {
                const uint8_t g = row[r.x + i];
                out[i] = RGB32_t{g, g, g, 255};
            }
            break;
        case PIXMODEL_MONO:
        case PIXMODEL_RGB:
        case PIXMODEL_INDEXED:
        case PIXMODEL_CMYK:
            // Bitmap and indexed rows depend on the palette that PsdIO::beginImage put into the
            // band bitmap.
            m_bandBmp.getPix(r.x, y - m_bandRect.top, r.count, out);
            break;
        default:
            break;  // an adjustment layer has nothing to show
    }
    return count;
}

}  // namespace PSD_FILE
