// Photo CD handler: image pacs written here field by field; expected pixels from the
// PhotoYCC rules and a whole-image reference of the 4Base interpolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imgcore/core/format_table.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/formats/pcd/pcd_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

using PCD_FILE::pcdColour;
using PCD_FILE::pcdGrey;

// End of the third stored image: 196608 + 768 * 512 * 3 / 2. The factor 3 / 2 is full-size
// luminance plus two chrominance planes of a quarter the samples each.
constexpr size_t kPcdThreeRes = 786432;
constexpr size_t kPcdTable4 = 794624;

struct PcdStored {
    int width, height;
    size_t offset;
};
// Indexed by resolution number, so entry 0 is a placeholder. Each image takes width * height * 3 /
// 2 bytes, and a gap of 2048 bytes separates neighbours: 8192 + 36864 + 2048 = 47104.
constexpr PcdStored kPcdStored[4] = {
    {0, 0, 0}, {192, 128, 8192}, {384, 256, 47104}, {768, 512, 196608}};

// A sample of a stored image: resolution, plane (0 Y, 1 C1, 2 C2), column, row (chrominance
// at half resolution).
using PcdSampleFn = std::function<uint8_t(int res, int plane, int x, int y)>;

// An image pac: the marks, the orientation, and the three stored resolutions.
Bytes pcdFile(int orientation, size_t size, const PcdSampleFn& sample) {
    // The size must be at least kPcdThreeRes, since the loops below fill the three images without
    // a bounds check. Bytes not written stay 0.
    Bytes f(size, 0);
    f[0] = f[1] = 0xFF;
    std::memcpy(&f[2048], "PCD_", 4);
    f[3586] = static_cast<uint8_t>(orientation);
    for (int r = 1; r <= 3; ++r) {
        const PcdStored& t = kPcdStored[r];
        size_t at = t.offset;
        // Rows are stored in groups: two luminance rows, then one half-width row of C1 and one of
        // C2. At width 192 a group is 2 * 192 + 2 * 96 = 576 bytes.
        for (int k = 0; k < t.height / 2; ++k) {
            for (int y : {2 * k, 2 * k + 1})
                for (int x = 0; x < t.width; ++x) f[at++] = sample(r, 0, x, y);
            for (int plane : {1, 2})
                for (int x = 0; x < t.width / 2; ++x) f[at++] = sample(r, plane, x, k);
        }
    }
    return f;
}

// The resolution enters the luminance formula, so pixels taken from the wrong stored image differ.
// C1 stays within 100 to 163 and C2 within 120 to 151.
uint8_t pcdPattern(int res, int plane, int x, int y) {
    if (plane == 0) return static_cast<uint8_t>((x * 3 + y * 7 + res * 11) & 255);
    return static_cast<uint8_t>(plane == 1 ? 100 + ((x + y) & 63) : 120 + ((x * 5 + y) & 31));
}

// Bits most significant first, for residual streams.
struct PcdBitWriter {
    // A reference: the writer appends to the caller's buffer, which must outlive it. Bits short of
    // a full byte wait in acc and reach the buffer only through align() or further bits.
    Bytes& out;
    uint32_t acc = 0;
    int n = 0;
    // Writes the low `count` bits of `bits`, highest of them first. A byte goes out at its eighth
    // bit, and the accumulator starts afresh.
    void put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc = (acc << 1) | ((bits >> i) & 1);
            if (++n == 8) out.push_back(static_cast<uint8_t>(acc)), acc = 0, n = 0;
        }
    }
    void align() {
        while (n) put(0, 1);
    }
};

// A Huffman code of the table: length, code aligned to the top of 16 bits, value.
struct PcdCode {
    int length;
    unsigned code;
    int value;
};
// The bit patterns 0, 10 and 11: prefix-free, and together they cover every 16-bit window. The
// values give one gain, one loss and one code that changes nothing.
const std::vector<PcdCode> kPcdCodes = {{1, 0x0000, 3}, {2, 0x8000, -4}, {2, 0xC000, 0}};

// Layout: the number of codes less one, then four bytes a code, so three codes take 13 bytes. The
// list must not be empty, and the file must already reach past the table, because nothing is
// resized here.
void putPcdTable(Bytes& f, size_t at, const std::vector<PcdCode>& codes) {
    f[at] = static_cast<uint8_t>(codes.size() - 1);
    for (size_t i = 0; i < codes.size(); ++i) {
        uint8_t* c = &f[at + 1 + 4 * i];
        c[0] = static_cast<uint8_t>(codes[i].length - 1);
        c[1] = static_cast<uint8_t>(codes[i].code >> 8);
        c[2] = static_cast<uint8_t>(codes[i].code);
        // The value is stored as a signed byte: -4 becomes 0xFC.
        c[3] = static_cast<uint8_t>(static_cast<int8_t>(codes[i].value));
    }
}

// One residual line: its plane and number, and the code index of each sample.
struct PcdLine {
    int plane, line;
    std::vector<int> codes;
};

void putPcdLine(PcdBitWriter& w, int plane, int line, const std::vector<int>& codes) {
    w.put(0xFFFF, 16);
    w.put(0, 1);  // the zero bit ends the synchronisation
    w.put(static_cast<uint32_t>(plane << 14 | line << 1), 16);
    // Codes are kept at the top of 16 bits, so they are shifted down first: 0x8000 of length 2 is
    // written as binary 10.
    for (int i : codes) w.put(kPcdCodes[i].code >> (16 - kPcdCodes[i].length), kPcdCodes[i].length);
    w.align();
}

// A residual stream ended by line `endLine` (1024 for 4Base, 2048 for 16Base).
Bytes stream4(const std::vector<PcdLine>& lines, int endLine = 1024) {
    Bytes s;
    PcdBitWriter w{s};
    for (const PcdLine& l : lines) putPcdLine(w, l.plane, l.line, l.codes);
    // The closing line is a bare header whose number lies one past the last valid line. Another
    // endLine makes a stream for a different resolution or, as with 1025 for 4Base, a damaged one.
    putPcdLine(w, 0, endLine, {});
    return s;
}

// Where the 4Base stream starts: the table's end rounded as the format lays it out.
size_t start4(size_t tableSize) {
    // The division has to come before the multiplication, as it does the rounding. For a 13-byte
    // table at 794624 the result is 796672, which is 2048 bytes past the table's start.
    return (kPcdTable4 + tableSize + 2047) / 1024 * 1024;
}

// A five-resolution pac with the 4Base table and `stream` after it.
Bytes pac4(int orientation, const Bytes& stream, const PcdSampleFn& sample = pcdPattern) {
    // The file is sized to end with the last stream byte, so a decoder that reads on meets the end
    // of the file. pcdFile() runs first because it creates the buffer that the table and stream
    // are copied into.
    const size_t start = start4(1 + 4 * kPcdCodes.size());
    Bytes f = pcdFile(orientation, start + stream.size(), sample);
    putPcdTable(f, kPcdTable4, kPcdCodes);
    std::copy(stream.begin(), stream.end(), f.begin() + static_cast<long>(start));
    return f;
}

// A pac with both residual streams: the 4Base one, then the three 16Base tables where the
// 4Base stream's length puts them, then the 16Base stream.
Bytes pac16(int orientation, const std::vector<PcdLine>& lines4,
            const std::vector<PcdLine>& lines16, const PcdSampleFn& sample) {
    const size_t tableSize = 1 + 4 * kPcdCodes.size();
    const Bytes s4 = stream4(lines4), s16 = stream4(lines16, 2048);
    const size_t start = start4(tableSize);
    // The length of the 4Base stream is rounded up to whole 2048-byte sectors, and twelve more
    // sectors follow before the tables. A 4Base stream of another length therefore moves the
    // 16Base data.
    const size_t tables = start + (s4.size() + 2047) / 2048 * 2048 + 12 * 2048;
    const size_t start16 = (tables + 3 * tableSize + 2047) / 1024 * 1024;
    Bytes f = pcdFile(orientation, start16 + s16.size(), sample);
    putPcdTable(f, kPcdTable4, kPcdCodes);
    std::copy(s4.begin(), s4.end(), f.begin() + static_cast<long>(start));
    // Three identical tables lie end to end, and start16 above is rounded from the end of the
    // third.
    for (size_t t = 0; t < 3; ++t) putPcdTable(f, tables + t * tableSize, kPcdCodes);
    std::copy(s16.begin(), s16.end(), f.begin() + static_cast<long>(start16));
    return f;
}

// The residual lines the 4Base tests use: code index (k + line) % 3 at sample k.
std::vector<PcdLine> someLines() {
    std::vector<PcdLine> lines;
    // The first and last lines, plus pairs on either side of 256 and 512, where work done in
    // windows could lose or repeat a line. Lines left out must come out as plain interpolation.
    for (int line : {0, 1, 2, 255, 256, 300, 511, 512, 700, 1022, 1023}) {
        PcdLine l{0, line, {}};
        for (int k = 0; k < 1536; ++k) l.codes.push_back((k + line) % 3);
        lines.push_back(l);
    }
    return lines;
}

// A luminance plane of the reference.
struct PcdPlaneRef {
    int width, height;
    std::vector<uint8_t> v;
    uint8_t& at(int x, int y) { return v[static_cast<size_t>(y) * width + x]; }
};

// The plane doubled in both directions by the interpolation rules, over the whole image.
PcdPlaneRef doubled(PcdPlaneRef src) {
    // Even rows are completed first, because the odd rows are averaged from the even rows above
    // and below them and not from the source.
    const int W = 2 * src.width, H = 2 * src.height;
    PcdPlaneRef d{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H)};
    for (int b = 0; b < src.height; ++b) {
        for (int j = 0; j < src.width; ++j) {
            const bool last = j + 1 == src.width;
            // The last column has no right neighbour and stands in for it, so the final two
            // samples of an even row are equal.
            const int s = src.at(j, b), n = last ? s : src.at(j + 1, b);
            d.at(2 * j, 2 * b) = static_cast<uint8_t>(s);
            d.at(2 * j + 1, 2 * b) = static_cast<uint8_t>((s + n + 1) >> 1);
        }
    }
    for (int r = 1; r < H; r += 2) {
        for (int j = 0; j < W; j += 2) {
            const bool last = j == W - 2;
            // The 0 is a filler that keeps the read inside the row; the formulas for the last
            // column do not use it.
            const int a = d.at(j, r - 1), a2 = last ? 0 : d.at(j + 2, r - 1);
            // The height is even, so the bottom row is odd and has no row below it: it takes its
            // values from the row above alone. Elsewhere the diagonal sample is one average of
            // four, rounded once: 0, 1, 0, 0 gives (1 + 2) >> 2 = 0, where averaging rounded
            // averages would give 1.
            if (r + 1 < H) {
                const int c = d.at(j, r + 1), c2 = last ? 0 : d.at(j + 2, r + 1);
                d.at(j, r) = static_cast<uint8_t>((a + c + 1) >> 1);
                d.at(j + 1, r) =
                    static_cast<uint8_t>(last ? (a + c + 1) >> 1 : (a + a2 + c + c2 + 2) >> 2);
            } else {
                d.at(j, r) = static_cast<uint8_t>(a);
                d.at(j + 1, r) = static_cast<uint8_t>(last ? a : (a + a2 + 1) >> 1);
            }
        }
    }
    return d;
}

// Adds the residuals of luminance lines.
void addLines(PcdPlaneRef& p, const std::vector<PcdLine>& lines) {
    // A line with fewer codes than the width changes just its first samples. Sums are clamped, not
    // wrapped: 2 with residual -4 becomes 0. The line number is not checked against the height.
    for (const PcdLine& l : lines)
        for (int k = 0; k < p.width && k < static_cast<int>(l.codes.size()); ++k)
            p.at(k, l.line) = static_cast<uint8_t>(
                std::clamp(p.at(k, l.line) + kPcdCodes[l.codes[k]].value, 0, 255));
}

// 4Base luminance: Base doubled, then its residuals; the reference the windowed decoder must
// match.
PcdPlaneRef reference4(const PcdSampleFn& sample, const std::vector<PcdLine>& lines) {
    PcdPlaneRef base{768, 512, std::vector<uint8_t>(768 * 512)};
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 768; ++x) base.at(x, y) = sample(3, 0, x, y);
    // The residuals refine the doubled plane, so they are added after the interpolation. For
    // 16Base the result, residuals included, is what gets doubled again.
    PcdPlaneRef four = doubled(std::move(base));
    addLines(four, lines);
    return four;
}

struct PcdLoad {
    int width = 0, height = 0, resolution = 0;
    std::vector<RGB32_t> px;
    RGB32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// Loads through the handler as the engine does: options record (size index, grey), image
// facts, the sink's size through srcArea, then every row.
PcdLoad loadPcd(const std::string& path, int sizeIndex, bool grey, int askW = 0, int askH = 0) {
    // One shared handler object is used through both of its interfaces, so a load must leave it
    // closed for the next.
    auto& h = PCD_FILE::instance();
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    if (!readInfoOf(io, path, info)) throw iIMGIO::Err(4000);
    alignas(4) uint8_t record[32] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(record);
    // The defaults go in first; bytes 10 and 11 are then overwritten with the size index and the
    // grey switch. In the other order the test's choices could be lost.
    io.defLoadInfo(12, rec, 0);
    record[10] = static_cast<uint8_t>(sizeIndex);
    record[11] = grey ? 1 : 0;
    PixCaps_t caps;
    caps.maxWidth = caps.maxHeight = 65536;
    PcdLoad r;
    try {
        io.open(&info, &caps, rec, 0, nullptr);
        px.begin();
        ImgInfo_t img(info.pixInfo.width, info.pixInfo.height);
        px.getImgInfo(0, img);
        PixInfo_t p;
        px.getInfo(0, 0, p);
        RECT src{0, 0, p.width, p.height};
        // An asked size of 0 means the size the handler reports for itself.
        RECT dst{0, 0, askW ? askW : p.width, askH ? askH : p.height};
        px.srcArea(0, img, dst, src);
        // srcArea() may switch to another stored resolution, so the size is read again before the
        // pixel buffer is allocated.
        px.getInfo(0, 0, p);
        r.width = p.width;
        r.height = p.height;
        r.resolution = h.resolution();
        px.beginImage(0);
        r.px.resize(static_cast<size_t>(r.width) * r.height);
        for (int y = 0; y < r.height; ++y) {
            int flags = 0;
            px.getPix(0, y, r.width, r.px.data() + static_cast<size_t>(y) * r.width, &flags);
            EXPECT_EQ(flags, ROW_OPAQUE);
        }
        px.endImage(0);
        px.end();
    } catch (const iXERR& e) {
        // A failed load is aborted, ended and closed before the error goes on to the test, so that
        // a loop over damaged files can use the same handler again.
        px.abort(0, e);
        px.end();
        io.close();
        throw;
    }
    io.close();
    return r;
}

RGB32_t greyPx(uint8_t v) {
    return RGB32_t{v, v, v, 255};
}

}  // namespace

TEST(Pcd, ColourAndGreyRules) {
    // 156 and 137 are the neutral values of C1 and C2. In the second case blue is 281 + 2 * (100 -
    // 156) = 169. The two cases with C1 just above neutral tell flooring from truncation in the
    // green term.
    const struct {
        int y, c1, c2;
        RGB32_t want;  // blue, green, red, alpha
        const char* why;
    } cases[] = {
        {128, 156, 137, {180, 180, 180, 255}, "neutral chrominance gives Y' = 45Y >> 5 = 180"},
        {200, 100, 200, {169, 236, 255, 255}, "red 281+126 clamps; green 281-63+floor(56/3)"},
        {100, 160, 137, {148, 138, 140, 255}, "floor((156-160)/3) is -2, not -1"},
        {100, 157, 137, {142, 139, 140, 255}, "floor(-1/3) is -1"},
        {0, 255, 0, {198, 104, 0, 255}, "negative red clamps to 0; green 0+137-33"},
    };
    for (const auto& c : cases) EXPECT_EQ(pcdColour(c.y, c.c1, c.c2), c.want) << c.why;
    EXPECT_EQ(pcdGrey(200), 255);  // 281 clamped
    // 45 * 100 >> 5 is 4500 / 32 = 140.6, cut to 140.
    EXPECT_EQ(pcdGrey(100), 140);
}

TEST(Pcd, StoredResolutionsBySizeIndex) {
    const std::string p = writeTemp("three.pcd", pcdFile(0, kPcdThreeRes, pcdPattern));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(PCD_FILE::instance(), p, info), 1);
    EXPECT_EQ(info.pixInfo.width, 768);  // the largest present
    EXPECT_EQ(info.pixInfo.height, 512);
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_RGB);
    EXPECT_EQ(info.pixInfo.bitsPerPixel, 24);
    EXPECT_EQ(info.dataSize, 768 * 3 * 512);
    // A usable index gives resolution index + 1, limited to what the file holds: index 4 would be
    // 5 but ends at 3.
    const struct {
        int index, res, width, height;
        const char* why;
    } cases[] = {
        {0, 1, 192, 128, "Base/16"},
        {1, 2, 384, 256, "Base/4"},
        {2, 3, 768, 512, "Base"},
        {4, 3, 768, 512, "16Base asked of a three-resolution file gives Base"},
        {9, 3, 768, 512, "a stored size index above 4 counts as 2"},
    };
    for (const auto& c : cases) {
        const PcdLoad l = loadPcd(p, c.index, false);
        EXPECT_EQ(l.resolution, c.res) << c.why;
        ASSERT_EQ(l.width, c.width) << c.why;
        ASSERT_EQ(l.height, c.height) << c.why;
        // Even row and column: the samples as stored; odd ones: averages of the neighbours.
        auto s = [&](int plane, int x, int y) { return pcdPattern(c.res, plane, x, y); };
        // Chrominance is half size, so pixel (4, 2) sits exactly on chrominance sample (2, 1) and
        // needs no averaging.
        EXPECT_EQ(l.at(4, 2), pcdColour(s(0, 4, 2), s(1, 2, 1), s(2, 2, 1))) << c.why;
        // Pixel (5, 3) lies between four chrominance samples, columns 2 and 3 of rows 1 and 2; the
        // 2 rounds the quarter sum.
        const int c1 = (s(1, 2, 1) + s(1, 3, 1) + s(1, 2, 2) + s(1, 3, 2) + 2) >> 2;
        const int c2 = (s(2, 2, 1) + s(2, 3, 1) + s(2, 2, 2) + s(2, 3, 2) + 2) >> 2;
        EXPECT_EQ(l.at(5, 3), pcdColour(s(0, 5, 3), c1, c2)) << c.why;
        // The last column repeats the last chrominance sample.
        const int last = c.width / 2 - 1;
        EXPECT_EQ(l.at(c.width - 1, 0),
                  pcdColour(s(0, c.width - 1, 0), s(1, last, 0), s(2, last, 0)))
            << c.why;
    }
    // Grey output ignores chrominance; size index 1 reads resolution 2, hence the 2 in the
    // pattern.
    const PcdLoad g = loadPcd(p, 1, true);
    EXPECT_EQ(g.at(7, 9), greyPx(pcdGrey(pcdPattern(2, 0, 7, 9))));
}

TEST(Pcd, OrientationTurnsTheImage) {
    // Luminance alone carries the position: chrominance neutral.
    auto sample = [](int res, int plane, int x, int y) -> uint8_t {
        if (plane == 1) return 156;
        if (plane == 2) return 137;
        return static_cast<uint8_t>((x * 5 + y * 3 + res) & 255);
    };
    const int W = 768, H = 512;
    auto stored = [&](int x, int y) { return greyPx(pcdGrey(sample(3, 0, x, y))); };
    const struct {
        int orientation, width, height;
        // Maps a delivered pixel back to its stored one. For orientation 1, delivered (0, 0) is
        // stored (767, 0) and delivered (0, 767) is stored (0, 0). Odd orientations swap width and
        // height.
        std::function<RGB32_t(int, int)> want;  // delivered (x, y) from the stored image
        const char* why;
    } cases[] = {
        {0, W, H, [&](int x, int y) { return stored(x, y); }, "upright"},
        {1, H, W, [&](int x, int y) { return stored(W - 1 - y, x); },
         "first row is the last column, read from the top down"},
        {2, W, H, [&](int x, int y) { return stored(W - 1 - x, H - 1 - y); }, "half turn"},
        {3, H, W, [&](int x, int y) { return stored(y, H - 1 - x); }, "quarter turn clockwise"},
    };
    for (const auto& c : cases) {
        const std::string p = writeTemp("o" + std::to_string(c.orientation) + ".pcd",
                                        pcdFile(c.orientation, kPcdThreeRes, sample));
        const PcdLoad l = loadPcd(p, 2, false);
        ASSERT_EQ(l.width, c.width) << c.why;
        ASSERT_EQ(l.height, c.height) << c.why;
        int bad = 0;
        // Mismatches are counted and tested once, so a wrong turn gives one failure per
        // orientation and not one for each pixel.
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) bad += l.at(x, y) != c.want(x, y);
        EXPECT_EQ(bad, 0) << c.why;
    }
}

TEST(Pcd, SinkSizePicksTheResolution) {
    const std::string p = writeTemp("size.pcd", pcdFile(0, kPcdThreeRes, pcdPattern));
    const struct {
        int w, h, res;
        const char* why;
    } cases[] = {
        {400, 300, 3, "Base covers 400 x 300"},
        {200, 100, 2, "Base/16 is not wide enough: Base/4"},
        {100, 100, 1, "Base/16 covers it"},
        {3000, 2000, 3, "beyond the file's largest: its largest"},
    };
    // The size index stays at 2, which alone would give Base, so results 1 and 2 show that the
    // sink's size overrides it.
    for (const auto& c : cases)
        EXPECT_EQ(loadPcd(p, 2, false, c.w, c.h).resolution, c.res) << c.why;
}

TEST(Pcd, RefusesWhatIsNoImagePac) {
    Bytes good = pcdFile(0, kPcdThreeRes, pcdPattern);
    // Each change breaks a fresh copy of a valid pac. The first also overwrites the two 0xFF
    // marks, as it writes from byte 0.
    const struct {
        std::function<void(Bytes&)> change;
        const char* why;
    } cases[] = {
        {[](Bytes& f) { std::memcpy(f.data(), "PCD_OPA", 7); }, "an overview pac"},
        {[](Bytes& f) { f.resize(kPcdThreeRes - 1); }, "shorter than three resolutions"},
        {[](Bytes& f) { f[1] = 0; }, "no 0xFF 0xFF at the start"},
        {[](Bytes& f) { f[2051] = 'X'; }, "no PCD_ at 2048"},
    };
    for (const auto& c : cases) {
        Bytes f = good;
        c.change(f);
        const std::string p = writeTemp("bad.pcd", f);
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(PCD_FILE::instance(), p, info), 0) << c.why;
        std::strncpy(info.fileInfo.path, p.c_str(), sizeof info.fileInfo.path - 1);
        PixCaps_t caps;
        try {
            // Recognition and opening are tested separately: the first reports 0, the second
            // throws IXERR_NO_TYPE.
            PCD_FILE::instance().open(&info, &caps, nullptr, 0, nullptr);
            ADD_FAILURE() << "opened: " << c.why;
        } catch (const iXERR& e) {
            EXPECT_EQ(e.xerr(), IXERR_NO_TYPE) << c.why;
        }
        // Closed after the failed open as well, because the next case uses the same handler
        // object.
        PCD_FILE::instance().close();
    }
}

TEST(Pcd, FourBaseMatchesTheWholeImageReference) {
    const std::vector<PcdLine> lines = someLines();
    PcdPlaneRef ref = reference4(pcdPattern, lines);
    auto stored = [&](int x, int y) { return greyPx(pcdGrey(ref.at(x, y))); };
    const int W = 1536, H = 1024;
    for (int o = 0; o < 4; ++o) {
        const std::string p =
            writeTemp("four" + std::to_string(o) + ".pcd", pac4(o, stream4(lines)));
        const PcdLoad l = loadPcd(p, 3, true);
        ASSERT_EQ(l.resolution, 4);
        ASSERT_EQ(l.width, o & 1 ? H : W);
        int bad = 0;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                const RGB32_t want = o == 0   ? stored(x, y)
                                     : o == 1 ? stored(W - 1 - y, x)
                                     : o == 2 ? stored(W - 1 - x, H - 1 - y)
                                              : stored(y, H - 1 - x);
                // The count runs on, but only the first three wrong pixels of an orientation are
                // reported by position.
                if (l.at(x, y) != want && ++bad < 4)
                    ADD_FAILURE() << "orientation " << o << " at " << x << "," << y;
            }
        EXPECT_EQ(bad, 0) << "orientation " << o;
    }
    // In colour with neutral chrominance the same luminance comes out.
    auto neutral = [](int res, int plane, int x, int y) -> uint8_t {
        return plane == 0 ? pcdPattern(res, 0, x, y) : plane == 1 ? 156 : 137;
    };
    // Neutral chrominance makes blue, green and red equal, so the grey reference serves for the
    // colour path too.
    const PcdLoad c = loadPcd(writeTemp("colour.pcd", pac4(0, stream4(lines), neutral)), 3, false);
    int bad = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) bad += c.at(x, y) != stored(x, y);
    EXPECT_EQ(bad, 0);
}

TEST(Pcd, DamagedResidualsAreRefused) {
    const size_t tableSize = 1 + 4 * kPcdCodes.size();
    // Replaces the table after the file is laid out. The shorter tables used here, 5 and 9 bytes,
    // round to the same stream start as the 13-byte one, so the stream stays where it is looked
    // for.
    auto withTable = [&](const std::vector<PcdCode>& codes, const Bytes& stream) {
        Bytes f = pac4(0, stream);
        putPcdTable(f, kPcdTable4, codes);
        return f;
    };
    Bytes noSync = pac4(0, Bytes(64, 0));
    // One byte beyond three resolutions is enough to count as a larger pac, yet the file ends well
    // before kPcdTable4.
    Bytes shortFile = pcdFile(0, kPcdThreeRes + 1, pcdPattern);  // five, but no table
    // In the case with code 0xF000, a length of 2 covers 0x4000 windows of 16 bits, which would
    // run from 0xF000 to 0x13000, past the 0x10000 that exist.
    const struct {
        Bytes file;
        const char* why;
    } cases[] = {
        {pac4(0, stream4({}, 1025)), "a line number beyond the stream's 1024 lines"},
        {pac4(0, stream4({{1, 10, {}}})), "a line of plane 1"},
        {noSync, "no synchronisation before the end of the file"},
        {shortFile, "the table lies past the end of the file"},
        {withTable({{1, 0x0000, 1}, {1, 0x0000, 2}}, stream4({})), "two codes for one window"},
        {withTable({{2, 0xF000, 1}}, stream4({})), "a code whose windows pass the table's end"},
        {[&] {
             Bytes f = pac4(0, stream4({}));
             // Three bytes are 24 bits: 17 go to the synchronisation, leaving 7 of the 16 header
             // bits.
             f.resize(start4(tableSize) + 3);  // the stream stops inside a line header
             return f;
         }(),
         "the stream ends inside a header"},
    };
    for (const auto& c : cases) {
        const std::string p = writeTemp("damaged.pcd", c.file);
        try {
            loadPcd(p, 3, false);
            ADD_FAILURE() << "decoded: " << c.why;
        } catch (const iXERR& e) {
            EXPECT_EQ(e.xerr(), IXERR_READ) << c.why;
        }
    }
}

TEST(Pcd, SixteenBaseAddsBothStreams) {
    auto neutral = [](int res, int plane, int x, int y) -> uint8_t {
        return plane == 0 ? pcdPattern(res, 0, x, y) : plane == 1 ? 156 : 137;
    };
    const std::vector<PcdLine> lines4 = someLines();
    std::vector<PcdLine> lines16;
    for (int line : {0, 5, 1023, 1024, 2047}) {
        PcdLine l{0, line, {}};
        for (int k = 0; k < 3072; ++k) l.codes.push_back((k * 7 + line) % 3);
        lines16.push_back(l);
    }
    // Last in the stream, so that a grey decode, which stops at it, has every luminance line.
    lines16.push_back({2, 100, std::vector<int>(1536, 0)});  // C1 row 50 gains 3
    // Both stages in order: Base doubled plus the 4Base lines, then that doubled plus the 16Base
    // lines. The final entry of lines16 is left out below, as it is chrominance and this plane is
    // luminance.
    PcdPlaneRef ref = doubled(reference4(neutral, lines4));
    addLines(ref, {lines16.begin(), lines16.end() - 1});
    const int W = 3072, H = 2048;
    const PcdLoad c =
        loadPcd(writeTemp("sixteen.pcd", pac16(0, lines4, lines16, neutral)), 4, false);
    ASSERT_EQ(c.resolution, 5);
    ASSERT_EQ(c.width, W);
    int bad = 0;
    // Code 0 adds 3, so C1 row 50 is 159 and shows unmixed in luminance row 100. The rows beside
    // it average two samples of 156 and two of 159: (630 + 2) >> 2 = 158.
    for (int y = 0; y < H; ++y) {
        // Luminance rows 99 and 101 lie between chrominance rows 49 or 51 and 50.
        const int c1 = y == 100 ? 159 : y == 99 || y == 101 ? 158 : 156;
        for (int x = 0; x < W; ++x) bad += c.at(x, y) != pcdColour(ref.at(x, y), c1, 137);
    }
    EXPECT_EQ(bad, 0);
    // Turned a quarter, in grey: windows of columns.
    const PcdLoad g =
        loadPcd(writeTemp("sixteen1.pcd", pac16(1, lines4, lines16, neutral)), 4, true);
    ASSERT_EQ(g.width, H);
    bad = 0;
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < H; ++x) bad += g.at(x, y) != greyPx(pcdGrey(ref.at(W - 1 - y, x)));
    EXPECT_EQ(bad, 0);
}

TEST(Pcd, RegisteredBetweenJpegAndPcx) {
    std::vector<std::string> names;
    // Handlers without a load type are passed over; the order of the others is kept, so comparing
    // iterators below compares places in the handler list.
    for (iIMGIO* io : builtinImgHandlers())
        if (io->loadType()) names.push_back(io->loadType()->name);
    const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n); };
    ASSERT_NE(at("ﾌｫﾄCD"), names.end());
    EXPECT_LT(at("JPEG"), at("ﾌｫﾄCD"));
    EXPECT_LT(at("ﾌｫﾄCD"), at("PCX"));
    EXPECT_EQ(PCD_FILE::instance().saveType(), nullptr);
}

TEST(Pcd, SmallBandsGiveTheSameRows) {
    // Windows of 30 rows (rounded to 32, plus context) in every orientation, as a decoder
    // short of memory would use: each row as the whole-image reference has it.
    const std::vector<PcdLine> lines = someLines();
    PcdPlaneRef ref = reference4(pcdPattern, lines);
    const int W = 1536, H = 1024;
    for (int o = 0; o < 4; ++o) {
        PCD_FILE::PCDDecoder d;
        ASSERT_TRUE(d.open(writeTemp("band.pcd", pac4(o, stream4(lines))).c_str()));
        const int width = o & 1 ? H : W, height = o & 1 ? W : H;
        // Resolution 4 in grey, with a window of 30 rows. The width is that of the turned image,
        // so for odd orientations a delivered row is a stored column.
        ASSERT_TRUE(d.setup(4, true, width, 30));
        std::vector<RGB32_t> row(static_cast<size_t>(width));
        int bad = 0;
        for (int y = 0; y < height; ++y) {
            d.readRow(y, row.data());
            for (int x = 0; x < width; ++x) {
                // The same mapping from delivered to stored pixels as in the orientation test,
                // split into column and row.
                const int sx = o == 0 ? x : o == 1 ? W - 1 - y : o == 2 ? W - 1 - x : y;
                const int sy = o == 0 ? y : o == 1 ? x : o == 2 ? H - 1 - y : H - 1 - x;
                bad += row[x] != greyPx(pcdGrey(ref.at(sx, sy)));
            }
        }
        EXPECT_EQ(bad, 0) << "orientation " << o;
    }
}

TEST(Pcd, GreyStopsAtTheFirstChrominanceLine) {
    auto neutral = [](int res, int plane, int x, int y) -> uint8_t {
        return plane == 0 ? pcdPattern(res, 0, x, y) : plane == 1 ? 156 : 137;
    };
    PcdLine luma{0, 10, {}};
    for (int k = 0; k < 1536; ++k) luma.codes.push_back(k % 3);
    // A C1 line before it: the 4Base table has no C1 codes, so in colour it adds nothing and
    // the luminance line still counts; a grey decode ends the stream there.
    const Bytes f = pac4(0, stream4({{2, 4, std::vector<int>(768, 0)}, luma}), neutral);
    const std::string p = writeTemp("stop.pcd", f);
    // Two references, with and without the residuals of row 10: colour must match the first and
    // grey the second.
    PcdPlaneRef with = reference4(neutral, {luma});
    PcdPlaneRef without = reference4(neutral, {});
    const PcdLoad c = loadPcd(p, 3, false), g = loadPcd(p, 3, true);
    int badColour = 0, badGrey = 0;
    // Just row 10 is compared, the one row whose luminance the stream changes.
    for (int x = 0; x < 1536; ++x) {
        badColour += c.at(x, 10) != greyPx(pcdGrey(with.at(x, 10)));
        badGrey += g.at(x, 10) != greyPx(pcdGrey(without.at(x, 10)));
    }
    EXPECT_EQ(badColour, 0);
    EXPECT_EQ(badGrey, 0);
}
