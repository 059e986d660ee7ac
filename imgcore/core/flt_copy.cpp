/*
 * Moves a whole image from the upstream to the sink, one row at a time, in the layout the caller
 * picked. setMode comes before run and gives the orientation and background; without it the mode
 * is 0 and rows keep their order. Each row is read, mirrored if asked, has its transparency
 * settled if it is a colour form, and is then written with its row flags. One buffer is allocated
 * for the chosen layout and reused for all rows.
 */
#include "imgcore/core/flt_copy.h"

#include <algorithm>
#include <vector>

int JQiFltCopy::setMode(int mode, const COLOR_t& background) {
    m_mode = mode;
    m_bkg = background;
    return 1;
}

namespace {

// Reverses the bit order of a packed 1-bit row of n pixels.
void mirrorBits(std::vector<unsigned char>& row, int n) {
    // Works into a second buffer, since writing in place would destroy bits still to be read. With
    // n = 10, output pixel 0 comes from pixel 9, which is bit 0x40 of byte 1. Padding bits end up
    // zero and stay at the end of the row.
    std::vector<unsigned char> out(row.size(), 0);
    for (int i = 0; i < n; ++i) {
        int j = n - 1 - i;
        if (row[size_t(j) >> 3] & (0x80 >> (j & 7))) out[size_t(i) >> 3] |= 0x80 >> (i & 7);
    }
    row.swap(out);
}

// Settles transparency for one row. Compositing blends every pixel and marks the row opaque.
// Otherwise only pixels of alpha 0 change: they take the background colour, so a sink that ignores
// alpha shows it, and partial alpha passes through. keepZeroAlpha keeps such pixels transparent;
// without it they take the background's alpha too.
template <typename T, typename Composite>
void alphaFix(std::vector<T>& row, int n, int& flags, bool composite, T bg, Composite fn,
              bool keepZeroAlpha) {
    if (flags & ROW_OPAQUE) return;
    if (composite) {
        for (int i = 0; i < n; ++i) row[i] = fn(row[i], bg);
        flags = ROW_OPAQUE;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (row[i].a != 0) continue;
        row[i] = bg;
        if (keepZeroAlpha) row[i].a = 0;
    }
}

// Two-entry indices, one byte per pixel, packed in place into 1-bit rows (first pixel in the
// high bit; a non-zero index sets its bit).
void packIndexBits(std::vector<unsigned char>& bytes, int count) {
    for (int x = 0; x < count; ++x) {
        unsigned char& out = bytes[size_t(x) / 8];
        const unsigned char bit = static_cast<unsigned char>(0x80u >> (x & 7));
        // The index is read before its byte can be cleared, which matters at x = 0, where source
        // and target are the same byte. Later targets lie behind the reader: x = 8 starts byte 1,
        // already read at x = 1.
        const bool set = bytes[size_t(x)] != 0;
        if ((x & 7) == 0) out = 0;
        if (set) out |= bit;
    }
}

}  // namespace

int JQiFltCopy::run(const PixLink_t& sink, XferPath path) {
    if (path == PATH_ALPHA8 || path == PATH_ALPHA16) return 1;
    const int rows = m_out.height;
    const int inW = m_up.info.width;
    const int outW = m_out.width;
    // The row is read at the upstream width and written at the output width, so the buffer must
    // hold the larger.
    const int width = std::max(inW, outW);
    const bool flip = (m_mode & COPY_FLIP) != 0;
    // COPY_FLIP needs a read or write bit to take effect. With 4 rows and the read bit alone, row
    // 3 goes to row 0. With both bits, row 3 goes to row 3: the image is unchanged and only the
    // order of the work is reversed.
    const bool flipRead = flip && (m_mode & COPY_FLIP_READ);
    const bool flipWrite = flip && (m_mode & COPY_FLIP_WRITE);
    const bool mirror = (m_mode & COPY_MIRROR) != 0;
    const bool composite = (m_caps.flags & CAPS_COMPOSITE) != 0;
    const bool noAlpha = m_up.info.hasAlpha == 0;

    std::vector<RGB32_t> rgb32;
    std::vector<RGB64_t> rgb64;
    std::vector<CMY40_t> cmy40;
    std::vector<CMY80_t> cmy80;
    std::vector<unsigned char> bytes;
    int bits = 0;
    switch (path) {
        case PATH_RGB32:
            rgb32.resize(width);
            break;
        case PATH_RGB64:
            rgb64.resize(width);
            break;
        case PATH_CMY40:
            cmy40.resize(width);
            break;
        case PATH_CMY80:
            cmy80.resize(width);
            break;
        case PATH_MONO1:
            // Packed rows need (width + 7) / 8 bytes, but an 8-bit upstream (a dither whose
            // palette record is not the mono method) gives a byte per pixel: room for that.
            bits = PIXBITS_MONO;
            bytes.resize(std::max((size_t(width) + 7) / 8 + 1, size_t(width)));
            break;
        case PATH_INDEXED8:
            bits = PIXBITS_INDEX;
            bytes.resize(width);
            break;
        case PATH_KIND12:
            bits = PIXBITS_KIND12;
            bytes.resize(width);
            break;
        default:
            return 1;
    }
    // The background is converted once for each layout, so that the row loop compares and blends
    // like with like.
    const RGB32_t bg32 = m_bkg.rgb32();
    const RGB64_t bg64 = m_bkg.col;
    const CMY40_t bg40 = m_bkg.cmy40();
    const CMY80_t bg80{m_bkg.ink.k, m_bkg.ink.y, m_bkg.ink.m, m_bkg.ink.c, m_bkg.col.a};

    progress(0);
    for (int i = 0; i < rows; ++i) {
        const int readRow = flipRead ? rows - 1 - i : i;
        const int writeRow = flipWrite ? rows - 1 - i : i;
        int flags = 0;
        // A row of a colour form: read, mirrored, alpha settled, written.
        auto copyRow = [&](auto& buf, const auto& bg, auto fn, bool keepZeroAlpha) {
            m_up.io->getPix(0, readRow, inW, buf.data(), &flags);
            // An upstream without alpha may leave the flag unset; setting it here keeps alphaFix
            // from touching pixels whose alpha field means nothing.
            if (noAlpha) flags |= ROW_OPAQUE;
            if (mirror) std::reverse(buf.begin(), buf.begin() + inW);
            alphaFix(buf, outW, flags, composite, bg, fn, keepZeroAlpha);
            sink.io->putPix(0, writeRow, outW, buf.data(), flags);
        };
        switch (path) {
            case PATH_RGB32:
                copyRow(rgb32, bg32, compositeRGB32, false);
                break;
            case PATH_RGB64:
                copyRow(rgb64, bg64, compositeRGB64, false);
                break;
            case PATH_CMY40:
                copyRow(cmy40, bg40, compositeCMY40, true);
                break;
            case PATH_CMY80:
                copyRow(cmy80, bg80, compositeCMY80, true);
                break;
            default:
                m_up.io->getPix(0, readRow, bits, inW, bytes.data(), &flags);
                if (noAlpha) flags |= ROW_OPAQUE;
                // Packing comes before mirroring, because mirrorBits expects eight pixels to a
                // byte.
                if (path == PATH_MONO1 && m_up.info.bitsPerPixel == 8) packIndexBits(bytes, inW);
                if (mirror) {
                    if (path == PATH_MONO1)
                        mirrorBits(bytes, inW);
                    else
                        std::reverse(bytes.begin(), bytes.begin() + inW);
                }
                sink.io->putPix(0, writeRow, bits, outW, bytes.data(), flags);
                break;
        }
        progress(i);
    }
    // The loop's last call passes rows - 1, so this one brings the percentage to its upper end.
    progress(rows);
    return 1;
}
