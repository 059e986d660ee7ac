/*
 * Parses icon and cursor files held whole in memory, picks one picture and turns it into top-down
 * pixels with alpha. IconFile owns the bytes: its directory entries lead to image headers, shapeOf
 * checks a header and locates its parts, and render decodes them. IcoIO drives this as a reader:
 * open loads the file and chooses a picture, srcArea may choose another to suit the target size,
 * beginImage renders the choice, and getPix copies from the result. The chosen index must
 * therefore be settled before beginImage.
 */
#include "imgcore/formats/ico/ico_io.h"

#include <algorithm>
#include <cstdio>

#include "base/files/regular_file.h"

namespace ICO_FILE {

namespace {

// Each string holds several items split by embedded NULs; the literal's own terminator supplies
// the second NUL that ends the list. The null row ends the table.
const ImgType_t kLoadType[] = {
    {"ICON", "ico\0cur\0", "ICON ﾏｲｸﾛｿﾌﾄ ｳｨﾝﾄﾞｳｽﾞ ｱｲｺﾝｲﾒｰｼﾞ\0*.ico;*.cur\0", 10},
    {nullptr, nullptr, nullptr, 0}};

// The three pointers lead into IconFile's own buffer, so a Shape is good only until the file is
// closed or reopened.
struct Shape {
    int width, height, bits, colours;
    long rowBytes, maskBytes;
    const uint8_t* palette;
    const uint8_t* pixels;  // bottom row first
    const uint8_t* mask;
};

}  // namespace

// Closes first, so a failed open leaves an empty file and not the previous one. The FILE is
// released from its owner here, hence the explicit fclose on both ways out.
int IconFile::open(const char* path) {
    close();
    FILE* f = files::openRegularFile(path).release();
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Testing for less than 6 also catches ftell's -1, before the cast to size_t would turn it
    // into a huge number.
    if (size < 6 || static_cast<size_t>(size) > kMaxFile) {
        std::fclose(f);
        return 0;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (got != data.size()) return 0;
    return openBytes(data.data(), data.size());
}

// Checks the 6-byte directory header and copies the bytes, so the caller may free its buffer. The
// count is taken as written; whether an entry lies inside the file is tested later, in image().
int IconFile::openBytes(const uint8_t* data, size_t size) {
    close();
    if (size < 6 || size > kMaxFile) return 0;
    const unsigned reserved = getLE16(data), type = getLE16(data + 2), count = getLE16(data + 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return 0;
    m_data.assign(data, data + size);
    m_count = static_cast<int>(count);
    return 1;
}

void IconFile::close() {
    m_data.clear();
    m_count = 0;
}

// Entries are 16 bytes each after the 6-byte header, with the image offset at byte 12: entry 2
// starts at 38 and its offset is read at 50.
const uint8_t* IconFile::image(int index) const {
    const size_t entry = 6 + 16 * static_cast<size_t>(index);
    if (index < 0 || index >= m_count || entry + 16 > m_data.size()) return nullptr;
    const size_t off = getLE32(m_data.data() + entry + 12);
    // The first test keeps the subtraction from wrapping. Forty bytes cover every fixed header
    // field that shapeOf and chooseEntry read.
    if (off >= m_data.size() || m_data.size() - off < 40) return nullptr;
    return m_data.data() + off;
}

namespace {

// Validates an image header and locates its parts inside [begin, end).
bool shapeOf(const uint8_t* h, const uint8_t* end, Shape& s) {
    if (!h) return false;
    const int32_t w = static_cast<int32_t>(getLE32(h + 4)),
                  hh = static_cast<int32_t>(getLE32(h + 8));
    s.bits = static_cast<int>(getLE16(h + 14));
    // The stored height counts colour rows and mask rows together, so a 32-row picture says 64,
    // and 2 is the least that gives a row. Negative heights are refused.
    if (w <= 0 || hh <= 1 || w > 1024 || hh > 2048) return false;
    if (s.bits != 1 && s.bits != 4 && s.bits != 8 && s.bits != 16 && s.bits != 24 && s.bits != 32)
        return false;
    s.width = w;
    s.height = hh / 2;
    // Zero means a full palette, so 4 bits give 16 colours; larger counts are capped at 256.
    const uint32_t used = getLE32(h + 32);
    s.colours =
        s.bits <= 8 ? (used ? static_cast<int>(std::min<uint32_t>(used, 256u)) : 1 << s.bits) : 0;
    const uint32_t hsize = getLE32(h);
    if (hsize < 40 || hsize > 1024) return false;
    // Rows are padded to 4 bytes: 17 pixels at 4 bits are 68 bits, giving 12 bytes, and their mask
    // row takes 4.
    s.rowBytes = ((static_cast<long>(w) * s.bits + 31) / 32) * 4;
    s.maskBytes = ((w + 31) / 32) * 4;
    // Offsets first: no pointer is formed past the file's end.
    const size_t pixelsAt = hsize + 4 * static_cast<size_t>(s.colours);
    const size_t maskAt = pixelsAt + static_cast<size_t>(s.rowBytes) * s.height;
    const size_t endAt = maskAt + static_cast<size_t>(s.maskBytes) * s.height;
    // For 32 x 32 at 4 bits with a 40-byte header, pixels start at 104, the mask at 616, and the
    // end is 744. A picture without room for its mask is refused at any depth.
    if (endAt > static_cast<size_t>(end - h)) return false;
    s.palette = h + hsize;
    s.pixels = h + pixelsAt;
    s.mask = h + maskAt;
    return true;
}

}  // namespace

// Leaves `out` untouched when it returns 0.
int IconFile::chooseEntry(Choice& out, int wanted) const {
    if (m_count == 0) return 0;
    const int c = std::clamp(wanted, 16, 255);
    auto sizeOf = [&](int i, int& bits) {
        const uint8_t* h = image(i);
        if (!h) return -1;
        bits = static_cast<int>(getLE16(h + 14));
        const int w = static_cast<int32_t>(getLE32(h + 4)),
                  hh = static_cast<int32_t>(getLE32(h + 8));
        return std::max(w, hh / 2);
    };
    int chosen = 0;
    if (m_count > 1) {
        chosen = -1;
        // Depth outranks size: the last pass takes any size, so a picture of 16 bits or more beats
        // an 8-bit one of exactly the wanted size.
        for (int g = 16; g > 0 && chosen < 0; g /= 2) {
            // Passes run from exact size, to the smallest larger one up to 64, to the largest
            // smaller one from 16, to the largest of all. Wanting 48 from sizes 32 and 128 gives
            // 32, as 128 is over the limit of pass 1.
            for (int pass = 0; pass < 4 && chosen < 0; ++pass) {
                int best = -1, bestSize = 0;
                for (int i = 0; i < m_count; ++i) {
                    int bits = 0;
                    const int s = sizeOf(i, bits);
                    if (s < 0 || bits < g) continue;
                    bool take = false;
                    switch (pass) {
                        case 0:
                            take = s == c && best < 0;
                            break;
                        case 1:
                            take = s > c && s <= 64 && (best < 0 || s < bestSize);
                            break;
                        case 2:
                            take = s < c && s >= 16 && (best < 0 || s > bestSize);
                            break;
                        default:
                            take = best < 0 || s > bestSize;
                            break;
                    }
                    if (take) best = i, bestSize = s;
                }
                chosen = best;
            }
        }
        // Reached when no entry had a readable header and a usable depth; shapeOf then decides on
        // entry 0.
        if (chosen < 0) chosen = 0;
    }
    Shape s{};
    if (!shapeOf(image(chosen), m_data.data() + m_data.size(), s)) return 0;
    out = Choice{m_count, chosen, s.bits, s.width, s.height};
    return 1;
}

int IconFile::render(int index, std::vector<RGB32_t>& out, int& width, int& height) const {
    // An index out of range goes to the nearest entry. With no entries it becomes 0, which image()
    // refuses.
    index = std::clamp(index, 0, std::max(0, m_count - 1));
    Shape s{};
    if (!shapeOf(image(index), m_data.data() + m_data.size(), s)) return 0;
    width = s.width;
    height = s.height;
    out.assign(static_cast<size_t>(s.width) * s.height, RGB32_t{});
    for (int y = 0; y < s.height; ++y) {
        // Colour and mask rows are both stored bottom first, so output row 0 comes from the last
        // stored one.
        const uint8_t* row = s.pixels + (s.height - 1 - y) * s.rowBytes;
        const uint8_t* mrow = s.mask + (s.height - 1 - y) * s.maskBytes;
        RGB32_t* o = out.data() + static_cast<size_t>(y) * s.width;
        for (int x = 0; x < s.width; ++x) {
            RGB32_t c{};
            if (s.bits <= 8) {
                // Leftmost pixels sit in the high bits: at 1 bit, x = 10 is bit 5 of byte 1; at 4
                // bits, an even x is the high half.
                int i = 0;
                if (s.bits == 1)
                    i = (row[x >> 3] >> (7 - (x & 7))) & 1;
                else if (s.bits == 4)
                    i = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
                else
                    i = row[x];
                // An index past the palette becomes black; looking it up would read pixel data as
                // colours.
                if (i < s.colours)
                    c = RGB32_t{s.palette[4 * i], s.palette[4 * i + 1], s.palette[4 * i + 2], 255};
                else
                    c = RGB32_t{0, 0, 0, 255};
            } else if (s.bits == 16) {
                const int v = row[2 * x] | (row[2 * x + 1] << 8);
                c = rgbOf555(v);
            } else {
                const int bpp = s.bits / 8;
                c = RGB32_t{row[bpp * x], row[bpp * x + 1], row[bpp * x + 2], 255};
            }
            // The mask alone decides alpha, replacing the 255 set above; the fourth byte of a
            // 32-bit pixel is not used.
            c.a = ((mrow[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;
            o[x] = c;
        }
    }
    return 1;
}

IcoIO::IcoIO() : FormatIO(10, 0, kLoadType) {}
IcoIO::~IcoIO() = default;

IcoIO& instance() {
    static IcoIO io;
    return io;
}

// Asks for 255, the top of chooseEntry's range, so the largest picture of the best depth class is
// normally described.
int IcoIO::readHeader(const IconFile& file, ImgFileInfo_t& info, int& chosen) {
    IconFile::Choice ch;
    if (!file.chooseEntry(ch, 255)) return 0;
    PixInfo_t& p = info.pixInfo;
    const int b = ch.bits;
    describe(p, ch.width, ch.height,
             b == 1   ? PIXMODEL_MONO
             : b <= 8 ? PIXMODEL_INDEXED
                      : PIXMODEL_RGB,
             b,
             b <= 8    ? b
             : b == 16 ? 5
                       : 8,
             b <= 8 ? 1 : 3, 0);
    // Holds for every depth, because render takes alpha from the mask.
    p.hasAlpha = 1;
    defaultResolution(p);
    describeFile(info, 1, 0, dataSizeOf(ch.width, ch.height, b));
    chosen = ch.index;
    return 1;
}

// Works on its own IconFile, so a transfer in progress on this object keeps its file. `info`
// changes only on success.
int IcoIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    if (out) *out = 0;
    IconFile f;
    if (!f.open(path)) return 0;
    ImgFileInfo_t rec = *info;
    int chosen = 0;
    if (!readHeader(f, rec, chosen)) return 0;
    rec.fileInfo = info->fileInfo;
    *info = rec;
    return 1;
}

int IcoIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0) return 0;
    m_ui = ui;
    m_loadRec = opt;
    m_mode = 0;
    if (!m_file.open(info->fileInfo.path)) throw ImageLIB::Err(IXERR_NO_TYPE);
    ImgFileInfo_t rec = *info;
    if (!readHeader(m_file, rec, m_chosen)) throw ImageLIB::Err(IXERR_NO_TYPE);
    rec.fileInfo = info->fileInfo;
    m_info = rec;
    if (caps) m_caps = *caps;
    return 1;
}

int IcoIO::close() {
    closeTransfer();
    m_file.close();
    m_image.clear();
    return 1;
}

int IcoIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 255;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 0;
    caps.maxLayers = caps.maxImages = 1;
    return 1;
}

// Choosing again by the target's longer side saves scaling from a poorer match: a 40 x 30 target
// asks for 40. The index, the stored size, totalRows and `src` must change together, since
// beginImage renders by that index.
int IcoIO::srcArea(int, const ImgInfo_t& img, RECT& dst, RECT& src) {
    if (src.width() == dst.width() && src.height() == dst.height()) return 1;
    IconFile::Choice ch;
    if (m_file.chooseEntry(ch, std::max(dst.width(), dst.height()))) {
        m_chosen = ch.index;
        m_info.pixInfo.width = ch.width;
        m_info.pixInfo.height = ch.height;
        m_info.pixInfo.area = RECT{0, 0, ch.width, ch.height};
        const_cast<ImgInfo_t&>(img).totalRows = ch.height;
        src = RECT{0, 0, ch.width, ch.height};
    }
    return 1;
}

int IcoIO::beginImage(int) {
    checkCancel();
    if (!m_file.render(m_chosen, m_image, m_w, m_h) || m_image.empty())
        throw ImageLIB::Err(IXERR_MEMORY);
    return 1;
}

// Clips at the right edge: 10 pixels asked at x = 30 of a 32-wide picture return 2.
int IcoIO::getPix(int x, int y, int count, RGB32_t* px, int*) {
    if (count <= 0) return count;
    if (y < 0 || y >= m_h || x < 0 || x >= m_w) return 0;
    const int n = std::min(count, m_w - x);
    std::copy_n(m_image.data() + static_cast<size_t>(y) * m_w + x, n, px);
    return n;
}

}  // namespace ICO_FILE
