// Hostile PNGs: a chunk that declares nearly 2 GB in a file of a few hundred bytes must be
// refused without libpng buffering the declared length. The files come from a tiny writer here
// (CRCs by zlib's crc32); memory is checked as the growth of the process's peak resident size.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "imgcore/formats/png/png_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace png_hostile {

void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A chunk whose length field says `declared` while only `data` follows (then the CRC of both).
void chunk(Bytes& b, const char* type, const Bytes& data, uint32_t declared) {
    be32(b, declared);
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    be32(b, static_cast<uint32_t>(crc32(0, &b[start], static_cast<uInt>(b.size() - start))));
}
void chunk(Bytes& b, const char* type, const Bytes& data) {
    chunk(b, type, data, static_cast<uint32_t>(data.size()));
}

Bytes zlibOf(const Bytes& raw) {
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    Bytes z(n);
    EXPECT_EQ(compress(z.data(), &n, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    z.resize(n);
    return z;
}

struct Extra {
    const char* type;
    Bytes data;
    uint32_t declared;  // the length field; data.size() for an honest chunk
    bool afterData;     // placed between IDAT and IEND
};

// A 1 x 1 RGB picture of (10, 20, 30) at 72 dpi with the given extra chunks.
Bytes pngWith(const std::vector<Extra>& extras) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, 1);
    be32(ihdr, 1);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(b, "IHDR", ihdr);
    Bytes phys;
    be32(phys, 2835);
    be32(phys, 2835);
    phys.push_back(1);
    chunk(b, "pHYs", phys);
    for (const Extra& e : extras)
        if (!e.afterData) chunk(b, e.type, e.data, e.declared);
    chunk(b, "IDAT", zlibOf({0, 10, 20, 30}));
    for (const Extra& e : extras)
        if (e.afterData) chunk(b, e.type, e.data, e.declared);
    chunk(b, "IEND", {});
    return b;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

constexpr uint32_t kNearly2G = 0x7FFFFFF0u;
constexpr long kBudgetKb = 100 * 1024;

TEST(PngHostile, AChunkDeclaringGigabytesIsRefusedCheaply) {
    const Bytes text = {'k', 0, 'v'};
    const Bytes profile = {'p', 0, 0, 0x78, 0x9C};  // name, method, the start of a zlib stream
    const Extra cases[] = {
        {"tEXt", text, kNearly2G, false},    {"zTXt", text, kNearly2G, false},
        {"iTXt", text, kNearly2G, false},    {"sPLT", text, kNearly2G, false},
        {"iCCP", profile, kNearly2G, false}, {"eXIf", {'M', 'M'}, kNearly2G, false},
        {"pCAL", text, kNearly2G, false},    {"sCAL", {1, '1', 0, '1'}, kNearly2G, false},
        {"prIV", text, kNearly2G, false},
    };
    for (const Extra& c : cases) {
        const std::string path = writeTemp("hostile.png", pngWith({c}));
        const long before = peakKb();
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(PNG_FILE::instance(), path, info), 0) << c.type;
        EXPECT_NE(loadError(PNG_FILE::instance(), path), 0) << c.type;
        EXPECT_LT(peakKb() - before, kBudgetKb) << c.type;
    }
}

TEST(PngHostile, HonestAncillaryChunksStillLoad) {
    const Bytes text = {'k', 0, 'v'};
    const Bytes ztxt = [] {
        Bytes z = {'k', 0, 0};
        const Bytes body = zlibOf({'v', 'v'});
        z.insert(z.end(), body.begin(), body.end());
        return z;
    }();
    const auto path =
        writeTemp("honest.png", pngWith({{"tEXt", text, 3, false},
                                         {"zTXt", ztxt, static_cast<uint32_t>(ztxt.size()), false},
                                         {"prIV", text, 3, false},
                                         {"tEXt", text, 3, true}}));
    const Loaded l = loadWith(PNG_FILE::instance(), path);
    EXPECT_EQ(l.at(0, 0), (RGB32_t{30, 20, 10, 255}));  // stored blue, green, red
    EXPECT_EQ(l.info.xResolution, 72);
}

}  // namespace png_hostile
