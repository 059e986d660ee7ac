// PSD pixel data: row tables of layer channels, PackBits rows, and the placement of each
// channel's samples into the band bitmap's interleaved pixels.
#include <algorithm>
#include <cstring>

#include "imgcore/formats/psd/psd_codec.h"

namespace PSD_FILE {

namespace {

// Whole blocks up to this size (as a bitmap) are decoded in one band.
constexpr int64_t kWholeBlockBytes = 102400;
constexpr long kMaxReadBuffer = 64 * 1024;

int64_t channelRowBytes(const PSDBlock_t& b) {
    // Rows end on a whole byte: 10 pixels take 2 bytes at 1 bit and 20 bytes at 16 bits. The
    // 64-bit product keeps wide blocks from overflowing.
    return (int64_t{b.width()} * b.bitsPerSample + 7) / 8;
}

// Byte offset of a slot's sample within an interleaved pixel of `samples` colour samples
// (blue, green, red, alpha for RGB; black, yellow, magenta, cyan, alpha for CMYK).
int sampleOffset(int slot, int samples) {
    // The colour order is reversed: for RGB, slot 1 goes to offset 2 and slot 3 to 0, with alpha
    // at 3. A mask's slot has no meaningful offset, but mask rows are copied whole and never use
    // it.
    return slot == PSD_SLOT_ALPHA ? samples : samples - slot;
}

// Copies `count` bits from bit `from` of src to the start of dst.
void copyBits(uint8_t* dst, const uint8_t* src, int64_t from, int count) {
    // From a byte boundary whole bytes are copied, so the last one may carry source bits beyond
    // count. The slow path below clears dst first because it only sets bits, highest bit first.
    if (from % 8 == 0) {
        std::memcpy(dst, src + from / 8, static_cast<size_t>((count + 7) / 8));
        return;
    }
    std::memset(dst, 0, static_cast<size_t>((count + 7) / 8));
    for (int i = 0; i < count; ++i) {
        const int64_t s = from + i;
        if (src[s / 8] & (0x80 >> (s % 8))) dst[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
}

}  // namespace

PsdIO::PSDRd::~PSDRd() = default;

void PsdIO::PSDRd::unpackBits(ByteReader& rd, uint8_t* dst, int rowBytes) {
    int done = 0;
    while (done < rowBytes) {
        // The control byte is signed: 2 copies the next 3 bytes, -3 repeats the next byte 4 times,
        // and -128 does nothing.
        const int n = static_cast<int8_t>(rd.getByte());
        if (n >= 0) {
            // A literal run cut here leaves its remaining bytes unread. readBand is not disturbed,
            // as it seeks to the start of each row.
            const int take = std::min(n + 1, rowBytes - done);
            rd.readBytes(dst + done, take);
            done += take;
        } else if (n != -128) {
            const int v = rd.getByte();
            const int take = std::min(1 - n, rowBytes - done);
            std::memset(dst + done, v, static_cast<size_t>(take));
            done += take;
        }
    }
}

void PsdIO::PSDRd::beginImage(DIBmp& band, int budgetKB, RECT& dst, RECT& src) {
    const PSDLayer_t& layer = layers[static_cast<size_t>(m_psd->currentLayer)];
    const PSDBlock_t& b = layer.block[m_psd->currentBlock];
    dst = src = RECT{b.left, b.top, b.right, b.bottom};
    if (m_psd->caps.flags & CAPS_CLIP_LAYERS) {
        // With clipping, dst is the whole image and src the part of the block inside it: columns
        // -20 to 80 in an image 60 wide give 0 to 60.
        dst = RECT{0, 0, m_info->pixInfo.width, m_info->pixInfo.height};
        src.left = std::max(src.left, 0);
        src.top = std::max(src.top, 0);
        src.right = std::min(src.right, dst.right);
        src.bottom = std::min(src.bottom, dst.bottom);
    }
    // An adjustment layer has no pixels of its own: every row is the fill.
    if (src.width() <= 0 || src.height() <= 0 || b.model == PIXMODEL_KIND14) {
        // With an empty source area prepareRun finds no row inside it and answers the fill, so no
        // band or buffer is needed.
        src = RECT{0, 0, 0, 0};
        return;
    }
    const int64_t rowBytes = channelRowBytes(b);
    // The row buffer spans the whole block, not the clipped part, because a packed row must be
    // unpacked from its start. Ten 8-bit pixels get 12 + 4 bytes, which meets readBand's demand
    // for rowBytes + 4.
    m_row.assign(static_cast<size_t>((int64_t{b.bitsPerSample} * b.width() + 31) / 32 * 4 + 4), 0);

    const int w = src.width(), h = src.height();
    const int64_t r = (int64_t{b.channels} * b.bitsPerSample * w + 31) / 32 * 4;
    int64_t rows = h;
    if (r * h >= kWholeBlockBytes) {
        // A large block gets the smaller of the budget and a tenth of its height, but at least 64
        // KB of rows or one row. An 8-bit RGB block of 1000 by 2000 has 3000-byte rows: a 2048 KB
        // budget allows 699 rows, a tenth is 200, so the band has 200.
        rows = std::min({int64_t{budgetKB} * 1024 / r, int64_t{h} * 10 / 100, int64_t{h}});
        rows = std::min<int64_t>(h, std::max<int64_t>({rows, 65536 / r, 1}));
    }
    // When the bitmap cannot be created, one row fewer is tried each time. If even one row fails,
    // row0 stays null and PsdIO::beginImage raises the memory error.
    for (; rows >= 1; --rows)
        if (band.create(b.model, w, static_cast<int>(rows), b.bitsPerSample, b.channels, 1)) break;
    if (!band.row0) return;

    const int64_t want = std::min<int64_t>(kMaxReadBuffer, rows * std::max<int64_t>(rowBytes, 1));
    m_readBuf.alloc(static_cast<long>(want), static_cast<long>(std::max<int64_t>(rowBytes, 4096)));
    reader.resync();
    reader.setBuffer(m_readBuf.data(), static_cast<int>(m_readBuf.size()));
}

void PsdIO::PSDRd::endImage(DIBmp&) {
    reader.resync();
    // The reader must let go of the buffer before it is freed, or it would keep pointing at
    // released memory.
    reader.setBuffer(nullptr, 0);
    m_readBuf.release();
    m_row.clear();
    m_row.shrink_to_fit();
}

int PsdIO::PSDRd::prepareChannel(PSDLayer_t& layer, PSDChannel_t& ch) {
    // A channel is prepared once; later bands reuse its row table.
    if (ch.compression >= 0) return ch.compression;
    // The mask has its own rectangle, so its row count and row size come from block 1.
    const PSDBlock_t& b = layer.block[ch.id == -2 ? 1 : 0];
    const int64_t rows = b.height(), rowBytes = channelRowBytes(b);
    if (b.empty()) {
        ch.compression = 0;
        return 0;
    }
    // The block has rows: its channel must hold its compression word and every row.
    if (ch.len < 2) throw ImageLIB::Err(IXERR_DAMAGED);
    ByteReader& rd = reader;
    rd.seek(ch.pos, 0);
    const int compression = rd.readU16();
    if (compression > 1) throw ImageLIB::Err(IXERR_UNREADABLE);
    const int64_t pos = ch.pos + 2, len = ch.len - 2;
    // The table is made only once the channel's length can hold its rows.
    if ((compression == 0 ? rows * rowBytes : rows * 2) > len) throw ImageLIB::Err(IXERR_DAMAGED);
    std::vector<int64_t> table(static_cast<size_t>(rows));
    if (compression == 0) {
        for (int64_t i = 0; i < rows; ++i) table[static_cast<size_t>(i)] = pos + i * rowBytes;
    } else {
        // Packed rows follow their length table. With pos 1002 and lengths 10, 12 and 8, the rows
        // start at 1008, 1018 and 1030 and end at 1038. The lengths are read straight on from the
        // compression word, so no seek may come between.
        int64_t at = pos + rows * 2;
        for (int64_t i = 0; i < rows; ++i) {
            table[static_cast<size_t>(i)] = at;
            at += rd.readU16();
        }
        if (at > pos + len) throw ImageLIB::Err(IXERR_DAMAGED);
    }
    // Stored only after the checks, so a channel that failed stays at -1 and is not taken for
    // prepared.
    ch.rowPos = std::move(table);
    ch.compression = compression;
    return compression;
}

// PSD keeps each channel apart, so the band is filled plane by plane, each pass writing its own
// samples between those of the others. The caller keeps the columns inside the block and the rows
// within the band's height.
void PsdIO::PSDRd::readBand(pixmap_t& band, int left, int top, int right, int bottom,
                            const PSDBlock_t& b) {
    if (b.model == PIXMODEL_KIND14 || !band.row0) return;
    PSDLayer_t& layer = layers[static_cast<size_t>(m_psd->currentLayer)];
    const int64_t rowBytes = channelRowBytes(b);
    // beginImage must have sized the row buffer for this block; without that, unpacking would run
    // past its end.
    if (rowBytes + 4 > static_cast<int64_t>(m_row.size())) throw ImageLIB::Err(IXERR_PROGRAM);
    const int width = right - left, from = left - b.left;
    const int samples = b.model == PIXMODEL_RGB ? 3 : b.model == PIXMODEL_CMYK ? 4 : 1;
    const bool cmyk = b.model == PIXMODEL_CMYK;
    const bool copyRow =
        b.model == PIXMODEL_MONO || b.model == PIXMODEL_INDEXED || b.model == PIXMODEL_KIND12;
    ByteReader& rd = reader;
    for (int p = 0; p < b.channels; ++p) {
        const int slot = b.planeSlot[p];
        const int index = slot >= 0 ? layer.slot[slot] : -1;
        if (index < 0) throw ImageLIB::Err(IXERR_UNREADABLE);  // a plane without its channel
        PSDChannel_t& ch = layer.channel[static_cast<size_t>(index)];
        const int compression = prepareChannel(layer, ch);
        const int offset = sampleOffset(slot, samples);
        // PSD stores inks inverted, 0 being full ink, so a stored 0 becomes 255 in the band. Alpha
        // is kept as it is.
        const bool invert = cmyk && slot != PSD_SLOT_ALPHA;
        for (int y = top; y < bottom; ++y) {
            const int64_t i = y - b.top;
            if (i < 0 || i >= static_cast<int64_t>(ch.rowPos.size()))
                throw ImageLIB::Err(IXERR_DAMAGED);
            rd.seek(ch.rowPos[static_cast<size_t>(i)], 0);
            if (compression == 1)
                unpackBits(rd, m_row.data(), static_cast<int>(rowBytes));
            else
                rd.readBytes(m_row.data(), rowBytes);
            uint8_t* out = band.row(y - top);
            if (copyRow) {
                // Positions are counted in bits so that 1-bit rows can start inside a byte: column
                // 3 of a bitmap starts at bit 3, but at bit 24 in an 8-bit row.
                copyBits(out, m_row.data(), int64_t{from} * b.bitsPerSample,
                         width * b.bitsPerSample);
            } else if (b.bitsPerSample == 8) {
                const uint8_t* s = m_row.data() + from;
                uint8_t* d = out + offset;
                const int step = b.channels;
                if (invert)
                    for (int k = 0; k < width; ++k) d[k * step] = static_cast<uint8_t>(255 - s[k]);
                else
                    for (int k = 0; k < width; ++k) d[k * step] = s[k];
            } else {
                const uint8_t* s = m_row.data() + int64_t{from} * 2;
                const int step = b.channels * 2;
                for (int k = 0; k < width; ++k) {
                    // The file's samples are big-endian: bytes 0x12 0x34 make 0x1234, stored in
                    // the machine's own order. The offset is doubled because it counts samples
                    // while out counts bytes.
                    uint16_t v = static_cast<uint16_t>((s[2 * k] << 8) | s[2 * k + 1]);
                    if (invert) v = static_cast<uint16_t>(65535 - v);
                    std::memcpy(out + offset * 2 + k * step, &v, 2);
                }
            }
        }
    }
}

}  // namespace PSD_FILE
