// The error each kind of bad PNG (or failing stream) is refused with. The fixtures come
// from a tiny writer here: chunks with their CRCs and a zlib stream of stored blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/formats/png/png_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

uint32_t crc32Of(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
}

void chunk(Bytes& b, const char* type, const Bytes& data) {
    be32(b, static_cast<uint32_t>(data.size()));
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    be32(b, crc32Of(&b[start], b.size() - start));
}

// zlib: header, one stored block, Adler-32.
Bytes zlibStored(const Bytes& raw) {
    Bytes z = {0x78, 0x01, 0x01};
    const auto n = static_cast<uint16_t>(raw.size());
    z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                       static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin(), raw.end());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    be32(z, (b << 16) | a);
    return z;
}

struct Png {
    Bytes bytes;
    size_t idat = 0;  // offset of the IDAT chunk's length field
};

// An 8-bit RGB image of width x height (as the header says), rows given as R,G,B bytes
// (filter byte 0 added here); `zlib` replaces the data stream when not empty.
Png rgbPng(uint32_t width, uint32_t height, const std::vector<Bytes>& rows, int interlace = 0,
           const Bytes& zlib = {}) {
    Png p;
    p.bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, width);
    be32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, static_cast<uint8_t>(interlace)});
    chunk(p.bytes, "IHDR", ihdr);
    Bytes raw;
    for (const Bytes& r : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), r.begin(), r.end());
    }
    p.idat = p.bytes.size();
    chunk(p.bytes, "IDAT", zlib.empty() ? zlibStored(raw) : zlib);
    chunk(p.bytes, "IEND", {});
    return p;
}

int loadCode(const Bytes& file, Loaded* out = nullptr) {
    try {
        Loaded l = loadWith(PNG_FILE::instance(), writeTemp("codes.png", file));
        if (out) *out = l;
        return 0;
    } catch (const iXERR& e) {
        return e.xerr();
    }
}

TEST(PngCodes, EachDamageHasItsCode) {
    const std::vector<Bytes> rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 10, 20, 30}};
    const Png good = rgbPng(2, 2, rows);
    Loaded l;
    ASSERT_EQ(loadCode(good.bytes, &l), 0);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{0, 0, 255, 255}));
    EXPECT_EQ(l.at(1, 1), (RGB32_t{30, 20, 10, 255}));

    struct Case {
        const char* why;
        Bytes file;
        int want;
    };
    Bytes badCrc = good.bytes;
    badCrc[good.idat + 8] ^= 0x40;  // first data byte: the chunk's CRC no longer matches
    Bytes cut = good.bytes;
    cut.resize(good.idat + 8 + 5);  // inside the IDAT data
    // A deflate block of the reserved type 3 (CRC and all else in order).
    const Bytes badBlock = rgbPng(2, 2, rows, 0, {0x78, 0x01, 0x07, 0, 0, 0, 0}).bytes;
    // The header promises far more rows than the data could hold.
    const Bytes tooTall = rgbPng(30000, 30000, rows).bytes;
    // An interlaced image is held whole: beyond the whole-image limit it cannot be read.
    const Bytes hugeInterlaced = rgbPng(30000, 30000, rows, 1).bytes;
    const Case cases[] = {
        {"IDAT data does not match its CRC", badCrc, IXERR_READ},
        {"file ends inside the IDAT data", cut, IXERR_IO},
        {"deflate block of a reserved type", badBlock, IXERR_READ},
        {"rows beyond what the data can hold", tooTall, IXERR_DAMAGED},
        {"interlaced beyond the whole-image limit", hugeInterlaced, IXERR_UNREADABLE},
    };
    for (const Case& c : cases) EXPECT_EQ(loadCode(c.file), c.want) << c.why;
}

TEST(PngCodes, OpenRefusesAFileWithoutTheSignature) {
    Bytes f = rgbPng(1, 1, {{1, 2, 3}}).bytes;
    f[1] = 'Q';
    const std::string path = writeTemp("nosig.png", f);
    iIMGIO& io = PNG_FILE::instance();
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    int out = 0;
    EXPECT_EQ(io.readInfo(path.c_str(), nullptr, &out, &info, 0), 0);
    PixCaps_t caps;
    try {
        io.open(&info, &caps, nullptr, 0, nullptr);
        ADD_FAILURE() << "opened";
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), IXERR_NO_TYPE);
    }
    io.close();
}

TEST(PngCodes, AFullDiskWhileWritingGivesTheDiskFullCode) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    alignas(4) uint8_t recBytes[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
    PNG_FILE::instance().defSaveInfo(PNG_FILE::kSaveSize, rec, 0);
    recBytes[12] = 0;  // no row filter: noise stays large after deflate
    iIMGIO& io = PNG_FILE::instance();
    iPIXIO& px = PNG_FILE::instance();
    ImgFileInfo_t file;
    std::strncpy(file.fileInfo.path, "/dev/full", sizeof file.fileInfo.path - 1);
    PixCaps_t caps;
    io.open(&file, &caps, rec, 1, nullptr);
    const int w = 256, h = 256;
    PixInfo_t dst;
    dst.width = w;
    dst.height = h;
    dst.model = PIXMODEL_RGB;
    dst.bitsPerPixel = 24;
    dst.bitsPerSample = 8;
    dst.samplesPerPixel = 3;
    dst.xResolution = dst.yResolution = 72;
    dst.area = RECT{0, 0, w, h};
    int code = 0;
    try {
        px.setInfo(0, ImgInfo_t(w, h), dst, dst, 1);
        px.beginImage(0);
        std::vector<RGB32_t> row(w);
        uint32_t seed = 1;
        for (int y = 0; y < h; ++y) {
            for (RGB32_t& p : row) {
                seed = seed * 1103515245u + 12345u;
                p = RGB32_t{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                            static_cast<uint8_t>(seed >> 8), 255};
            }
            px.putPix(0, y, w, row.data(), 0);
        }
        px.endImage(0);
        io.close();
    } catch (const iXERR& e) {
        code = e.xerr();
        px.abort(0, e);
        // The engine closes quietly after a failure; the lost bytes were reported already.
        try {
            io.close();
        } catch (const iXERR&) {
        }
    }
    EXPECT_EQ(code, IXERR_DISK_FULL);
}

}  // namespace
