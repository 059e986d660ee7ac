// JPEG files cut or emptied at chosen points, and the order in which band rows reach the
// caller. The fixtures come from a tiny baseline writer here: grey, quantisation 1, blocks
// of one flat value (DC only), so every decoded pixel is known exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/formats/jpeg/jpg_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// MSB-first bits of entropy-coded data, 0xFF bytes stuffed, the last byte padded with ones.
class BitWriter {
  public:
    void put(unsigned bits, int n) {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((bits >> i) & 1);
            if (++m_count == 8) flushByte();
        }
    }
    Bytes finish() {
        while (m_count != 0) put(1, 1);
        return m_out;
    }

  private:
    void flushByte() {
        m_out.push_back(static_cast<uint8_t>(m_acc));
        if (m_acc == 0xFF) m_out.push_back(0);
        m_acc = 0;
        m_count = 0;
    }
    Bytes m_out;
    unsigned m_acc = 0;
    int m_count = 0;
};

void be16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

struct GreyJpeg {
    Bytes bytes;
    size_t sof = 0, dht = 0, sos = 0, data = 0;  // offsets of markers; data: first scan byte
};

// A baseline grey JPEG whose 8-row block row k is the flat grey value(k) (0..255).
template <typename Value>
GreyJpeg greyJpeg(int width, int height, Value value) {
    // The DC table of the standard's luminance example (categories 0-11); the AC table
    // has the end-of-block code "0" only.
    const uint8_t dcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    unsigned dcCode[12] = {};
    int dcLength[12] = {};
    for (unsigned code = 0, sym = 0, len = 1; len <= 16; ++len, code <<= 1)
        for (int i = 0; i < dcBits[len - 1]; ++i, ++sym, ++code) {
            dcCode[sym] = code;
            dcLength[sym] = static_cast<int>(len);
        }

    GreyJpeg j;
    Bytes& b = j.bytes;
    b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.insert(b.end(), 64, 1);
    j.sof = b.size();
    b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8});
    be16(b, static_cast<unsigned>(height));
    be16(b, static_cast<unsigned>(width));
    b.insert(b.end(), {1, 1, 0x11, 0});
    j.dht = b.size();
    b.insert(b.end(), {0xFF, 0xC4, 0, 31, 0x00});
    b.insert(b.end(), dcBits, dcBits + 16);
    for (uint8_t s = 0; s < 12; ++s) b.push_back(s);
    b.insert(b.end(), {0xFF, 0xC4, 0, 20, 0x10, 1});
    b.insert(b.end(), 15, 0);
    b.push_back(0x00);
    j.sos = b.size();
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
    j.data = b.size();

    BitWriter bits;
    int previous = 0;
    for (int row = 0; row < (height + 7) / 8; ++row)
        for (int col = 0; col < (width + 7) / 8; ++col) {
            const int dc = 8 * (value(row) - 128);  // the inverse DCT gives dc / 8 + 128
            const int diff = dc - previous;
            previous = dc;
            int category = 0;
            while ((std::abs(diff) >> category) != 0) ++category;
            bits.put(dcCode[category], dcLength[category]);
            if (category)
                bits.put(static_cast<unsigned>(diff >= 0 ? diff : diff + (1 << category) - 1),
                         category);
            bits.put(0, 1);  // end of block
        }
    const Bytes scan = bits.finish();
    b.insert(b.end(), scan.begin(), scan.end());
    b.insert(b.end(), {0xFF, 0xD9});
    return j;
}

Bytes cutAt(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<ptrdiff_t>(n));
}

// The code a load of these bytes is refused with, or 0 when it loads.
int loadCode(const Bytes& file, const std::string& name, Loaded* out = nullptr) {
    try {
        Loaded l = loadWith(JPG_FILE::instance(), writeTemp(name, file));
        if (out) *out = l;
        return 0;
    } catch (const iXERR& e) {
        return e.xerr();
    }
}

TEST(JpegDamage, CutPointsBeforeAnyScanDataAreRefusedAsDamaged) {
    const GreyJpeg j = greyJpeg(8, 8, [](int) { return 153; });
    Loaded whole;
    ASSERT_EQ(loadCode(j.bytes, "whole.jpg", &whole), 0);
    for (const RGB32_t& p : whole.px) ASSERT_EQ(p, (RGB32_t{153, 153, 153, 255}));

    struct Case {
        const char* why;
        Bytes file;
        int want;
    };
    std::vector<Case> cases = {
        {"cut inside the frame header: not a file this handler reads", cutAt(j.bytes, j.sof + 6),
         IXERR_NOT_FORMAT},
        {"cut inside a Huffman table", cutAt(j.bytes, j.dht + 10), IXERR_DAMAGED},
        {"cut before the scan header", cutAt(j.bytes, j.sos), IXERR_DAMAGED},
    };
    // Every cut inside the scan header, and one right after it.
    for (size_t n = j.sos + 1; n <= j.data; ++n)
        cases.push_back(
            {"cut inside or right after the scan header", cutAt(j.bytes, n), IXERR_DAMAGED});
    Bytes noData = cutAt(j.bytes, j.data);
    noData.insert(noData.end(), {0xFF, 0xD9});
    cases.push_back({"the end marker straight after the scan header", noData, IXERR_DAMAGED});

    for (const Case& c : cases)
        EXPECT_EQ(loadCode(c.file, "cut.jpg"), c.want)
            << c.why << " (" << c.file.size() << " of " << j.bytes.size() << " bytes)";
}

TEST(JpegDamage, ScanDataCutShortIsAPrematureEnd) {
    // 16 x 16: the first block row 200, the second 60. libjpeg would pad what the file lacks
    // with grey and only warn; a truncated file is a failed read (iFSIO 2003), at every cut
    // inside the scan data and with only the end marker missing.
    const GreyJpeg j = greyJpeg(16, 16, [](int row) { return row == 0 ? 200 : 60; });
    Loaded l;
    ASSERT_EQ(loadCode(j.bytes, "full.jpg", &l), 0);
    EXPECT_EQ(l.at(3, 2), (RGB32_t{200, 200, 200, 255}));
    EXPECT_EQ(l.at(15, 15), (RGB32_t{60, 60, 60, 255}));
    for (size_t n = j.data + 1; n <= j.bytes.size() - 2; ++n)
        EXPECT_EQ(loadCode(cutAt(j.bytes, n), "short.jpg"), IXERR_READ)
            << n << " of " << j.bytes.size() << " bytes";
}

TEST(JpegDamage, ProgressiveFileCutInHalfIsAPrematureEnd) {
    // A progressive file from cjpeg reads all its scans before the first row is given.
    if (std::system("cjpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no cjpeg";
    std::string ppm = "P6\n40 40\n255\n";
    for (int i = 0; i < 40 * 40; ++i)
        ppm += {static_cast<char>(i * 7), static_cast<char>(i / 7), static_cast<char>(i % 40 * 6)};
    const std::string in = writeTemp("prog.ppm", Bytes(ppm.begin(), ppm.end()));
    const std::string out = tempPath("prog.jpg");
    ASSERT_EQ(std::system(("cjpeg -progressive -outfile '" + out + "' '" + in + "'").c_str()), 0);
    const Bytes whole = readAll(out);
    ASSERT_EQ(loadCode(whole, "prog.jpg"), 0);
    EXPECT_EQ(loadCode(cutAt(whole, whole.size() / 2), "half.jpg"), IXERR_READ);
}

// Rows asked for out of order: a row below the band starts a new band there, which takes
// the decoder's next rows, as if every band had been read whole.
TEST(JpegBand, ARowBelowTheBandGetsTheNextRowsOfTheFile) {
    // 8 x 10240 grey: rows of 8 bytes, bands of 1024 rows; block row k holds value(k).
    auto value = [](int k) { return 20 + (k * 37) % 200; };
    const std::string path = writeTemp("tall.jpg", greyJpeg(8, 10240, value).bytes);
    iIMGIO& io = JPG_FILE::instance();
    iPIXIO& px = JPG_FILE::instance();
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    int out = 0;
    ASSERT_EQ(io.readInfo(path.c_str(), nullptr, &out, &info, 0), 1);
    PixCaps_t caps;
    io.open(&info, &caps, nullptr, 0, nullptr);
    px.beginImage(0);
    struct Ask {
        int row, fileRow;
    };
    // Row 3000 lies beyond the first band [0, 1024): its band gets file rows 1024 on; row
    // 5000 lies beyond that band: the next band gets file rows 2048 on.
    const Ask asks[] = {{0, 0}, {1, 1}, {3000, 1024}, {3001, 1025}, {5000, 2048}, {5001, 2049}};
    for (const Ask& a : asks) {
        RGB32_t row[8];
        int flags = 0;
        ASSERT_EQ(px.getPix(0, a.row, 8, row, &flags), 8) << a.row;
        const auto v = static_cast<uint8_t>(value(a.fileRow / 8));
        EXPECT_EQ(row[7], (RGB32_t{v, v, v, 255})) << "row " << a.row;
    }
    EXPECT_EQ(px.endImage(0), 1);  // rows left unread are no failure
    io.close();
}

}  // namespace
