/*
 * Reads Targa pictures into a band of rows. The header is parsed by one routine, used both for a
 * plain query and for opening a file, and it decides whether the file is accepted at all. Starting
 * an image sizes the band, clears the run-length state and reads the colour map, which leaves the
 * reader at the first pixel. Rows must then be read in file order, because a packet that crosses a
 * row end is carried over to the next row.
 */
#include "imgcore/formats/tga/tga_io.h"

#include <algorithm>
#include <cstring>

namespace TGA_FILE {

namespace {

// The extensions are strings set end to end and closed by an empty one; the entry of null pointers
// ends the table.
const ImgType_t kLoadType[] = {
    {"TGA", "tga\0targa\0trga\0vda\0icb\0vst\0", "TGA  Truevision ｲﾒｰｼﾞﾌｧｲﾙ ﾌｫｰﾏｯﾄ\0*.tga\0", 10},
    {nullptr, nullptr, nullptr, 0}};

}  // namespace

TgaIO::TgaIO() : RowReaderIO(10, 0, kLoadType) {}
TgaIO::~TgaIO() = default;

TgaIO& instance() {
    static TgaIO io;
    return io;
}

// The format has no signature at its start, so a file is accepted only if its fields fit together.
// Returns 0 otherwise; on success bytesToEnd receives the length of the whole file.
int TgaIO::readHeader(TgaCodec& c, ImgFileInfo_t& info, long& bytesToEnd) {
    try {
        ByteReader& rd = c.reader;
        const long fileLen = rd.seek(0, 2);
        rd.seek(0, 0);
        rd.readBytes(c.header, 18);
        const uint8_t* h = c.header;
        const int idLen = h[0], mapType = h[1], type = h[2];
        const int mapLen = static_cast<int>(getLE16(h + 5)), entry = h[7];
        const int w = static_cast<int>(getLE16(h + 12)), hgt = static_cast<int>(getLE16(h + 14));
        const int depth = h[16], desc = h[17];
        // A colour map type other than 0 or 1, or either of the descriptor's top two bits, rules
        // the file out.
        if (mapType > 1 || (desc & 0xC0)) return 0;
        int model = 0, bps = 8;
        switch (type) {
            case 1:
            case 9:
                // Indices are 8 bits, so a map of more than 256 entries is refused and the palette
                // cannot overflow.
                if (mapType != 1 || depth != 8 || mapLen > 256 ||
                    (entry != 15 && entry != 16 && entry != 24 && entry != 32))
                    return 0;
                model = PIXMODEL_INDEXED;
                break;
            case 2:
            case 10:
                if (mapType != 0 || (depth != 16 && depth != 24 && depth != 32)) return 0;
                model = PIXMODEL_RGB;
                // 16-bit pixels have 5 bits a sample; the division below then gives 16 / 5 = 3
                // samples, as 24 / 8 does.
                bps = depth == 16 ? 5 : 8;
                break;
            case 3:
            case 11:
                if (mapType != 0 || depth != 8) return 0;
                model = PIXMODEL_GREY;
                break;
            default:
                return 0;
        }
        if (w == 0 || hgt == 0) return 0;
        PixInfo_t& p = info.pixInfo;
        describe(p, w, hgt, model, depth, bps, depth / bps, model == PIXMODEL_INDEXED ? mapLen : 0);
        // Indexed by descriptor bits 4 and 5: 0x20 picks entry 2, orientation 0, and 0x00 picks
        // orientation 2.
        static constexpr int kOrient[4] = {2, 3, 0, 1};
        p.orientation = kOrient[(desc >> 4) & 3];
        p.compressed = type >= 9 ? 1 : 0;
        defaultResolution(p);
        // The data offset is just past the id text, so it points at the colour map when there is
        // one; beginImage() reads on from there.
        describeFile(info, 1, 18 + idLen, dataSizeOf(w, hgt, depth));
        bytesToEnd = fileLen;
        return 1;
    } catch (const iXERR&) {
        return 0;
    }
}

int TgaIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        TgaCodec c(io);
        long n = 0;
        return readHeader(c, rec, n);
    });
}

int TgaIO::readFileHeader() {
    return readHeader(*m_codec, m_info, m_fileLen);
}

// Needs an open codec. The order matters: after startData() the colour map is read first, which
// brings the reader to the pixels.
int TgaIO::beginImage(int) {
    if (!m_codec) throw ImageLIB::Err(IXERR_PROGRAM);
    TgaCodec& c = *m_codec;
    const PixInfo_t& p = m_info.pixInfo;
    const int depth = p.bitsPerPixel;
    const BandKind kind = depth == 16                ? BandKind::RGB555
                          : depth == 24              ? BandKind::BGR24
                          : depth == 32              ? BandKind::BGRX32
                          : p.model == PIXMODEL_GREY ? BandKind::Grey8
                                                     : BandKind::Index;
    if (!m_band.createBudget(kind, p.width, p.height, depth, 64 * 1024, 16 * 1024))
        throw ImageLIB::Err(IXERR_MEMORY);
    // Pixels left over from an earlier image must not run into this one.
    c.packetLen = c.packetUsed = 0;
    c.bytesPerPixel = std::max(1, depth / 8);
    // A packet's 7-bit count plus 1 gives at most 128 pixels.
    c.packet.assign(static_cast<size_t>(128 * c.bytesPerPixel), 0);
    startData(m_info.dataOffset);
    if (p.model == PIXMODEL_INDEXED) {
        const int entry = c.header[7];
        for (int i = 0; i < p.paletteSize; ++i) {  // the map goes in from palette index 0
            if (entry <= 16) {
                const int v = c.reader.readU16le();
                m_band.palette[i] = rgbOf555(v);
            } else {
                // Alpha is preset to 255: a 24-bit entry reads three bytes and keeps it, a 32-bit
                // entry overwrites it.
                uint8_t e[4] = {0, 0, 0, 255};
                c.reader.readBytes(e, entry / 8);
                m_band.palette[i] = RGB32_t{e[0], e[1], e[2], e[3]};
            }
        }
    }
    return 1;
}

// Unpacks one row, starting with what the last packet left. With 100 pixels a row, a packet of 30
// at pixel 90 is unpacked into the side buffer: 10 pixels finish this row and the next call begins
// with the other 20.
void TgaIO::decodeRleRow(uint8_t* row) {
    TgaCodec& c = *m_codec;
    ByteReader& rd = c.reader;
    const int bpp = c.bytesPerPixel, w = m_info.pixInfo.width;
    int x = 0;
    if (c.packetLen > c.packetUsed) {
        // The rest may be longer than a narrow row; then this row is filled from it alone and the
        // remainder waits again.
        const int k = std::min(c.packetLen - c.packetUsed, w);
        std::memcpy(row, c.packet.data() + c.packetUsed * bpp, static_cast<size_t>(k * bpp));
        c.packetUsed += k;
        x = k;
    }
    try {
        while (x < w) {
            // The top bit marks a run: 0x83 repeats one pixel 4 times, 0x03 is followed by 4
            // separate pixels.
            const int h = rd.getByte();
            const int n = (h & 0x7F) + 1;
            const bool split = x + n > w;
            // A packet too long for the row goes to the side buffer, so nothing is written past
            // the row's end.
            uint8_t* dst = split ? c.packet.data() : row + x * bpp;
            if (h >= 0x80) {
                rd.readBytes(dst, bpp);
                for (int i = 1; i < n; ++i)
                    std::memcpy(dst + i * bpp, dst, static_cast<size_t>(bpp));
            } else {
                rd.readBytes(dst, static_cast<long>(n) * bpp);
            }
            if (split) {
                const int k = w - x;
                std::memcpy(row + x * bpp, c.packet.data(), static_cast<size_t>(k * bpp));
                c.packetLen = n;
                c.packetUsed = k;
                x = w;
            } else {
                x += n;
            }
        }
    } catch (const iFSIO::Err&) {
        throw ImageLIB::Err(IXERR_READ);  // the run-length data ended inside a row
    }
}

void TgaIO::readRows(int n) {
    const PixInfo_t& p = m_info.pixInfo;
    // Raw rows follow one another without padding, so one read of width times pixel size takes
    // exactly one row.
    for (int r = 0; r < n; ++r) {
        checkCancel();
        if (p.compressed)
            decodeRleRow(m_band.row(r));
        else
            m_codec->reader.readBytes(m_band.row(r),
                                      static_cast<long>(p.width) * m_codec->bytesPerPixel);
    }
}

}  // namespace TGA_FILE
