/*
 * Reads and writes single-image GIFs behind the FormatIO interface. For reading, readHeader walks
 * the blocks to find the first image; getPix later starts the code stream there, decodes index
 * rows on demand and maps them to pixels through a 256-entry colour table. For writing, setInfo
 * settles size and palette, beginImage emits what precedes the code stream, putPix collects
 * indices in a band that writeBand encodes, and endImage finishes the stream. The object holds the
 * state of one transfer, so open, setInfo (when writing), beginImage, the pixels, endImage and
 * close must come in that order.
 */
#include "imgcore/formats/gif/gif_io.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imgcore/core/load_notes.h"

namespace GIF_FILE {

// GIF has no full-colour row: its table starts at the first palette row.
const ColourRow* const gifColourTable = colourReductionRows + 1;
const int gifDitherTable[2] = {0, 2};

namespace {

const ImgType_t kLoadType[] = {{"GIF", "gif\0", "GIF  ｸﾞﾗﾌｨｯｸｽ ｲﾝﾀｰﾁｪﾝｼﾞ ﾌｫｰﾏｯﾄ\0*.gif\0", 10},
                               {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {
    {"GIF", "gif\0", "GIF  ｸﾞﾗﾌｨｯｸｽ ｲﾝﾀｰﾁｪﾝｼﾞ ﾌｫｰﾏｯﾄ\0*.gif\0", kSaveSize},
    {nullptr, nullptr, nullptr, 0}};

// Data sub-blocks straight from the file reader; the end of the file ends the data.
class ReaderSource : public LzwByteSource {
  public:
    explicit ReaderSource(ByteReader& rd) : m_rd(rd) {}
    // A read error becomes a short count, the one end signal the decoder knows. Bytes fetched
    // before the error are kept: with 100 bytes left, a request for 255 answers 100.
    size_t read(uint8_t* dst, size_t n) override {
        size_t k = 0;
        try {
            for (; k < n; ++k) dst[k] = static_cast<uint8_t>(m_rd.getByte());
        } catch (const iFSIO::Err&) {
        }
        return k;
    }

  private:
    ByteReader& m_rd;
};

class StreamSink : public LzwByteSink {
  public:
    explicit StreamSink(JQstdio& io) : m_io(io) {}
    void write(const uint8_t* p, size_t n) override {
        m_io.write(p, static_cast<unsigned long>(n), static_cast<unsigned long>(n), -1);
    }

  private:
    JQstdio& m_io;
};

// Expects the reader at a size byte and leaves it just behind the 0 that ends the chain.
void skipSubBlocks(ByteReader& rd) {
    for (int n = rd.getByte(); n > 0; n = rd.getByte()) rd.seek(n, 1);
}

// Smallest n in 1..8 whose 2^n entries hold count colours: 1 gives 1, 5 gives 3, 256 gives 8.
int bitsFor(int count) {
    int n = 1;
    while (n < 8 && (1 << n) < count) ++n;
    return n;
}

}  // namespace

GifIO::GifIO() : FormatIO(10, kSaveSize, kLoadType, kSaveType) {}
GifIO::~GifIO() = default;

GifIO& instance() {
    static GifIO io;
    return io;
}

iIMGIO::DLGINFO* GifIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    // These are the same values that setInfo and beginImage pass to optByte for record bytes 10,
    // 11 and 12; keep both places in step.
    optBytes(info)[0] = 4;
    optBytes(info)[1] = 1;
    optBytes(info)[2] = 0;
    return info;
}

int GifIO::readHeader(ByteReader& rd, ImgFileInfo_t& info, GifRecord& rec) {
    rec = GifRecord();
    try {
        rd.seek(0, 0);
        uint8_t h[13];
        rd.readBytes(h, 13);
        if (std::memcmp(h, "GIF", 3) != 0 ||
            (std::memcmp(h + 3, "87a", 3) != 0 && std::memcmp(h + 3, "89a", 3) != 0))
            return 0;
        // The low three bits hold the table size as an exponent less one: 7 means 1 << 8 = 256
        // entries.
        const int n = h[10] & 7;
        rec.screenBits = n + 1;
        // Entries a short table does not fill stay opaque black, so every 8-bit index has a
        // colour.
        for (auto& e : rec.table) e = RGB32_t{0, 0, 0, 255};
        if (h[10] & 0x80) {
            readRgbTable(rd, rec.table, 1 << (n + 1));
        } else {
            // Without a global table, a fixed palette of 4 red, 8 green and 8 blue levels stands
            // in: index 77 gives 64, 32, 160. Index 255 would only reach 192, 224, 224, so it is
            // set to white afterwards.
            for (int i = 0; i < 256; ++i)
                rec.table[i] = RGB32_t{static_cast<uint8_t>(64 * (i / 64)),
                                       static_cast<uint8_t>(32 * ((i / 8) % 8)),
                                       static_cast<uint8_t>(32 * (i % 8)), 255};
            rec.table[255] = RGB32_t{255, 255, 255, 255};
        }
        int images = 0;
        PixInfo_t& p = info.pixInfo;
        // A read error inside this walk only ends it; an image whose descriptor was already read
        // still counts.
        try {
            for (bool walking = true; walking;) {
                const int b = rd.getByte();
                if (b == 0x21) {
                    const int label = rd.getByte();
                    if (label == 0xF9) {
                        const int len = rd.getByte();
                        uint8_t d[255] = {};
                        rd.readBytes(d, len);
                        // Only a control block ahead of the first image applies to it; bit 0 of
                        // the flags says that byte 3 is a valid transparent index.
                        if (images == 0 && len >= 4 && (d[0] & 1)) {
                            p.hasAlpha = 1;
                            rec.transparent = d[3];
                        }
                    }
                    // After a control block this takes up what is left of the chain with its
                    // terminator; for other labels it passes over the whole extension.
                    skipSubBlocks(rd);
                } else if (b == 0x2C) {
                    // The separator byte is already consumed, so step back one; startImage seeks
                    // to this position plus one.
                    const long at = rd.position() - 1;
                    uint8_t d[9];
                    rd.readBytes(d, 9);
                    if (images++ == 0) {
                        const int w = static_cast<int>(getLE16(d + 4)),
                                  hh = static_cast<int>(getLE16(d + 6));
                        // The product needs 64 bits: 65535 x 65535 does not fit an int.
                        if (w == 0 || hh == 0 || int64_t{w} * hh > kMaxWholeImagePixels) return 0;
                        // The flag was set by an extension ahead of the descriptor, so it is
                        // carried across describe, which fills the same record.
                        const int alpha = p.hasAlpha;
                        describe(p, w, hh, PIXMODEL_INDEXED, n + 1, n + 1, 1, 1 << (n + 1));
                        p.hasAlpha = alpha;
                        p.compressed = 1;
                        rec.firstImage = at;
                    }
                    // A local table takes 3 bytes per entry: a size field of 7 skips 3 << 8 = 768
                    // bytes.
                    if (d[8] & 0x80) rd.seek(3L << ((d[8] & 7) + 1), 1);
                    rd.getByte();  // LZW minimum code size
                    skipSubBlocks(rd);
                } else if (b == 0x3B) {
                    walking = false;
                } else {
                    return 0;
                }
            }
        } catch (const iFSIO::Err&) {
            // The file ends before its trailer: its first image is still read.
        }
        if (images == 0) return 0;
        describeFile(info, 2, rec.firstImage, p.width * p.height);
        defaultResolution(p);
        return 1;
    } catch (const iXERR&) {
        return 0;
    }
}

int GifIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        ByteReader rd(io);
        GifRecord g;
        return readHeader(rd, rec, g);
    });
}

int GifIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0 && mode != 1) return 0;
    openTransfer(info, caps, opt, mode, ui);
    m_started = false;
    if (mode == 0) {
        m_reader = std::make_unique<ByteReader>(m_io);
        // The header is parsed into a copy that keeps the caller's fileInfo; m_info takes it only
        // once parsing has succeeded.
        ImgFileInfo_t rec = *info;
        if (!readHeader(*m_reader, rec, m_rec)) throw ImageLIB::Err(IXERR_NO_TYPE);
        rec.fileInfo = info->fileInfo;
        m_info = rec;
        return 1;
    }
    // The encoder keeps a reference to the sink, so the sink must exist first and go last.
    m_sink = std::make_unique<StreamSink>(m_io);
    m_enc = std::make_unique<GifLzwEncoder>(*m_sink);
    return 1;
}

int GifIO::close() {
    // Users go before what they refer to: decoder, source, reader, then encoder and sink.
    // Resetting an empty pointer does nothing, so one sequence serves both modes.
    m_dec.reset();
    m_source.reset();
    m_rows.reset();
    m_reader.reset();
    m_inBuf.release();
    m_enc.reset();
    m_sink.reset();
    closeTransfer();
    return 1;
}

int GifIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 65536;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 256;
    caps.maxLayers = caps.maxImages = 1;
    return 1;
}

// ---- reading ----

void GifIO::startImage() {
    ByteReader& rd = *m_reader;
    const PixInfo_t& p = m_info.pixInfo;
    // Also runs again when getPix goes back to an earlier row, so everything from the descriptor
    // on is read anew.
    rd.seek(m_rec.firstImage + 1, 0);
    uint8_t d[9];
    rd.readBytes(d, 9);
    int entries = 1 << m_rec.screenBits;
    if (d[8] & 0x80) {
        entries = 1 << ((d[8] & 7) + 1);
        readRgbTable(rd, m_rec.table, entries);
    }
    m_source = std::make_unique<ReaderSource>(rd);
    uint8_t m = 0;
    // Reading through the source turns a file that ends here into a count of 0, reported as
    // damage.
    if (m_source->read(&m, 1) != 1) throw ImageLIB::Err(IXERR_DAMAGED);  // cut before its data
    m_interlacedIn = (d[8] & 0x40) != 0;
    // The band palette keeps the plain colours, while m_colour, which getPix uses, turns the
    // transparent index into white with alpha 0.
    for (int i = 0; i < 256; ++i) {
        m_band.palette[i] = i < entries ? m_rec.table[i] : RGB32_t{0, 0, 0, 255};
        m_colour[i] =
            p.hasAlpha && i == m_rec.transparent ? RGB32_t{255, 255, 255, 0} : m_band.palette[i];
    }
    if (!m_dec) m_dec = std::make_unique<GifLzwDecoder>();
    // The result can be ignored: a code size such as 12 leaves the decoder stopped as BadCode, and
    // the first decodeInto then throws.
    m_dec->begin(*m_source, m, int64_t{p.width} * p.height);
    // Interlaced rows arrive out of order, so all of them must be held. The size cannot change
    // within an image, so a restart reuses the block; beginImage drops it.
    const long cells = m_interlacedIn ? long{p.width} * p.height : long{p.width};
    try {
        // Every cell is written before it is read, so the block needs no clearing.
        if (!m_rows) m_rows = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(cells));
    } catch (const std::bad_alloc&) {
        throw ImageLIB::Err(IXERR_MEMORY);
    }
    m_nextRow = 0;
    m_started = true;
}

void GifIO::refuseIfBad() {
    if (m_dec->stopped() && m_dec->stopReason() == GifLzwDecoder::BadCode)
        throw ImageLIB::Err(IXERR_UNREADABLE);
}

void GifIO::decodeInto(uint8_t* dst, long n) {
    const long got = m_dec->read(dst, static_cast<int>(n));
    if (got < n) {
        refuseIfBad();
        // Data cut short still gives the rows it holds; an image without a single pixel of
        // data would only be the fill colour, so the file is damaged.
        if (m_dec->pixelsWritten() == 0) throw ImageLIB::Err(IXERR_DAMAGED);
        // Data that ends without its end code (the file cut inside the image, or the sub-blocks
        // ended early) is a damaged file whose rows are kept: the caller tells the user.
        if (m_dec->stopReason() == GifLzwDecoder::EndOfData) ImgLoadNotes::noteDamaged();
        // An early end code gets this fill too, but without a damage note. With n = 10 and 4
        // indices read, cells 4..9 become 0; the stopped decoder gives nothing for later rows,
        // which are filled whole.
        std::memset(dst + got, 0, static_cast<size_t>(n - got));
    }
}

void GifIO::decodeTo(int y) {
    const PixInfo_t& p = m_info.pixInfo;
    const int w = p.width, h = p.height;
    if (m_interlacedIn) {
        if (m_nextRow > 0) return;
        // For a height of 10 the passes deliver rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        int done = 0;
        for (int pass = 0; pass < 4; ++pass)
            for (int r = kStart[pass]; r < h; r += kStep[pass]) {
                decodeInto(m_rows.get() + static_cast<ptrdiff_t>(r) * w, w);
                progress(++done * 50 / h);
            }
        m_nextRow = h;
    } else {
        // Each row overwrites the one before, so rows skipped on the way to y are decoded and
        // lost. Afterwards the buffer holds row m_nextRow - 1; asking for that row again decodes
        // nothing.
        for (; m_nextRow <= y; ++m_nextRow) {
            decodeInto(m_rows.get(), w);
            progress((m_nextRow + 1) * 50 / h);
        }
    }
    // A bad code behind the last pixel refuses the file as a bad code inside it does.
    if (m_nextRow == h && !m_dec->stopped()) {
        // finish leaves the decoder stopped, so this check runs once per started stream.
        m_dec->finish();
        refuseIfBad();
    }
}

int GifIO::beginImage(int) {
    const PixInfo_t& p = m_info.pixInfo;
    if (m_mode == 0) {
        // The next getPix starts the stream again, with a fresh row block sized for this image.
        m_started = false;
        m_rows.reset();
        const long rb = Band::rowBytesOf(p.width, 8);
        const long want = std::min<long>(rb * p.height, 65536);
        if (m_inBuf.alloc(want, std::max(rb, 4096L)) > 0)
            m_reader->setBuffer(m_inBuf.data(), static_cast<int>(m_inBuf.size()));
        m_bandTop = m_bandEnd = 0;
        return 1;
    }
    // Writing: a band of at most 15 % of the image (the whole image when interlaced).
    const int w = p.width, h = p.height;
    m_interlaced = optByte(m_saveRec, 12, 0) != 0;
    const long e = Band::rowBytesOf(w, 8);
    int rows = h;
    if (!m_interlaced && e * h > 81919) {
        // For 1000-byte rows and a height of 1000, r is min(1048, 150) = 150, above the floor of
        // 65536 / 1000 = 65, so the band has 150 rows. The floor keeps bands of wide, low images
        // from becoming tiny.
        const long r = std::min<long>(1024L * 1024 / e, static_cast<long>(h) * 15 / 100);
        rows = static_cast<int>(std::max<long>(std::min<long>(h, r), std::max(1L, 65536 / e)));
        rows = std::min(rows, h);
    }
    // An interlaced image is written in four passes over the whole picture: no smaller band.
    const bool haveBand = m_interlaced ? m_band.create(BandKind::Index, w, rows, 8)
                                       : m_band.createUpTo(BandKind::Index, w, rows, 8);
    if (!haveBand) throw ImageLIB::Err(IXERR_MEMORY);
    const int count = std::clamp(m_quant.count, 1, 256);
    const int g = bitsFor(count);
    uint8_t head[13] = {'G', 'I', 'F', '8', '7', 'a'};
    // The graphic control extension that carries the transparent index belongs to 89a, not 87a.
    if (m_quant.transparentIndex >= 0) head[4] = '9';
    putLE16(head + 6, static_cast<unsigned>(w));
    putLE16(head + 8, static_cast<unsigned>(h));
    // Five colours give g = 3 and a flag byte of 0xA2: table present, with 2 in both size fields.
    head[10] = static_cast<uint8_t>(0x80 | ((g - 1) << 4) | (g - 1));
    m_io.write(head, 13, 13, -1);
    // The table is padded to a power of two: five colours fill 15 of 24 bytes and the other
    // entries stay white.
    std::vector<uint8_t> table(static_cast<size_t>(3 << g), 0xFF);
    for (int i = 0; i < count; ++i) {
        table[3 * i] = m_quant.entries[i].r;
        table[3 * i + 1] = m_quant.entries[i].g;
        table[3 * i + 2] = m_quant.entries[i].b;
    }
    m_io.write(table.data(), table.size(), table.size(), -1);
    if (m_quant.transparentIndex >= 0) {
        const uint8_t gce[8] = {
            0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(m_quant.transparentIndex), 0};
        m_io.write(gce, 8, 8, -1);
    }
    // Ten descriptor bytes plus the minimum code size, which opens the image data. Position stays
    // 0,0 and no local table is announced.
    uint8_t desc[11] = {0x2C};
    putLE16(desc + 5, static_cast<unsigned>(w));
    putLE16(desc + 7, static_cast<unsigned>(h));
    desc[9] = m_interlaced ? 0x40 : 0;
    // g of 1..8 gives 2..8, the range the encoder takes, and m is never below g, so every palette
    // index is a literal code.
    const int m = g < 8 ? g + 1 : 8;
    desc[10] = static_cast<uint8_t>(m);
    m_io.write(desc, 11, 11, -1);
    m_enc->begin(m);
    m_bandTop = 0;
    // The band may have fewer rows than asked for, so its own row count decides.
    m_bandEnd = std::min(m_band.rows(), h);
    return 1;
}

int GifIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count < 1) return count;
    const PixInfo_t& p = m_info.pixInfo;
    if (m_mode != 0 || y < 0 || y >= p.height || x < 0 || x >= p.width) return 0;
    if (!m_started) startImage();
    // Rows above the one held are gone: a request for one starts the data again.
    if (!m_interlacedIn && y < m_nextRow - 1) startImage();
    decodeTo(y);
    const int n = std::min(count, p.width - x);
    const uint8_t* r =
        m_rows.get() + (m_interlacedIn ? static_cast<ptrdiff_t>(y) * p.width : 0) + x;
    for (int i = 0; i < n; ++i) px[i] = m_colour[r[i]];
    if (rowFlags) *rowFlags = p.hasAlpha ? 0 : ROW_OPAQUE;
    return n;
}

int GifIO::endImage(int) {
    if (m_mode == 0) {
        // The reader must let go of the buffer before its memory is released.
        if (m_reader) m_reader->setBuffer(nullptr, 0);
        m_inBuf.release();
        return 1;
    }
    m_enc->end();
    const uint8_t trailer = 0x3B;
    m_io.write(&trailer, 1, 1, -1);
    m_band.release();
    return 1;
}

// Writes no end code or trailer; the codec objects stay until close.
int GifIO::abort(int, const iXERR&) {
    if (m_mode == 0 && m_reader) m_reader->setBuffer(nullptr, 0);
    m_inBuf.release();
    return 1;
}

// ---- writing ----

int GifIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    const int w = dst.width, h = dst.height;
    // The logical screen holds 16-bit sizes.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) throw ImageLIB::Err(IXERR_WRITE);
    // The option byte is clamped to the last of the 8 rows, so an out-of-range value cannot index
    // past the table.
    const ColourRow& row = gifColourTable[std::min<int>(optByte(m_saveRec, 10, 4), 7)];
    // Leaves the palette, its count and the transparent index in m_quant, from which beginImage
    // writes the table.
    askPalette(dst, m_quant, row, gifDitherTable[std::min<int>(optByte(m_saveRec, 11, 1), 1)]);
    dst.compressed = 1;
    m_info.pixInfo = dst;
    m_info.imageCount = 1;
    m_info.passes = 1;
    m_info.dataOffset = 0;
    m_info.dataSize = dataSizeOf(w, h, 8);
    return 1;
}

void GifIO::writeBand() {
    const int rows = m_bandEnd - m_bandTop, w = m_info.pixInfo.width;
    if (!m_interlaced) {
        for (int r = 0; r < rows; ++r) m_enc->encodeRow(m_band.row(r), w);
    } else {
        // Band rows equal image rows here, because beginImage makes an interlaced band as high as
        // the image.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int r = kStart[pass]; r < rows; r += kStep[pass])
                m_enc->encodeRow(m_band.row(r), w);
    }
    // After the last band top and end both equal the height, so putPix refuses further rows.
    m_bandTop = m_bandEnd;
    m_bandEnd = std::min(m_bandEnd + m_band.rows(), m_info.pixInfo.height);
}

int GifIO::putPix(int x, int y, int, int count, const unsigned char* px, int) {
    if (count < 1) return count;
    if (m_mode != 1 || y < m_bandTop || y >= m_bandEnd) return 0;
    // y counts from the top of the image, the band from its own: in a band starting at 150, row
    // 160 is band row 10.
    return bandRowPut(y, m_band.putIndex(x, y - m_bandTop, count, px));
}

}  // namespace GIF_FILE
