/*
 * Checks how the host environment puts bitmaps on the Qt clipboard and takes them back as DIBs
 * wrapped in BMP files. The fixture gives the environment a counting codec with static members, so
 * a test can see both the bytes that crossed and how often a conversion ran. A copy goes through
 * the environment to the clipboard, where the tests read the BMP bytes; a paste goes the other way
 * and ends in the codec. The last two tests put the display codec in place of the counting one.
 */
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/host/clipboard_dib.h"
#include "platform/host/display_dib_codec.h"
#include "platform/host/w_global_env.h"

namespace {

// A tiny DIB writer standing in for the display code's conversion: 40-byte header, 24 bits,
// rows of grey 0x80, 2835 pixels per metre.
struct FakeDibCodec {
    // The codec is made of plain static functions, so its counters are static too and outlive a
    // test; SetUp clears them.
    static inline int toDibCalls = 0;
    static inline int fromDibCalls = 0;
    static inline int infoCalls = 0;
    static inline int32_t lastDpi = -1;
    static inline std::vector<uint8_t> lastRead;

    // Little-endian, as DIB headers are: 2835 (0x0B13) is stored as 13 0B 00 00.
    static void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // The top byte is cast before its shift, because 0x80 or more moved up 24 bits does not fit a
    // signed int.
    static uint32_t get32(std::span<const uint8_t> b, size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    }
    // Bytes 4 and 8 hold width and height, 12 the planes, 14 the bits per pixel, 24 and 28 the two
    // resolutions. Other fields stay zero, among them the colours used at 32.
    static std::vector<uint8_t> header(int32_t w, int32_t h) {
        std::vector<uint8_t> b(40, 0);
        put32(b, 0, 40);
        put32(b, 4, static_cast<uint32_t>(w));
        put32(b, 8, static_cast<uint32_t>(h));
        b[12] = 1;
        b[14] = 24;
        put32(b, 24, 2835);
        put32(b, 28, 2835);
        return b;
    }
    static std::vector<uint8_t> toDib(JQ::FBitmap& bitmap, int32_t dpi) {
        ++toDibCalls;
        lastDpi = dpi;
        auto b = header(bitmap.width, bitmap.height);
        // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, so (15 + 3) / 4 * 4 =
        // 16, and 3 rows take 48.
        b.resize(40 + static_cast<size_t>((bitmap.width * 3 + 3) / 4 * 4 * bitmap.height), 0x80);
        return b;
    }
    // Takes only the size from the header and makes a fresh plane; the pixels are not carried
    // over. The bytes are recorded before the length check, so a refused DIB can be inspected too.
    static JQ::FBitmap* fromDib(std::span<const uint8_t> dib) {
        ++fromDibCalls;
        lastRead.assign(dib.begin(), dib.end());
        if (dib.size() < 40) return nullptr;
        return JQ::FBitmap::createPlane(static_cast<int32_t>(get32(dib, 4)),
                                        static_cast<int32_t>(get32(dib, 8)), 0, 8, nullptr);
    }
    static bool info(std::span<const uint8_t> dib, int32_t& w, int32_t& h, int32_t& dpi) {
        ++infoCalls;
        if (dib.size() < 40) return false;
        w = static_cast<int32_t>(get32(dib, 4));
        h = static_cast<int32_t>(get32(dib, 8));
        // Integer arithmetic, cut off: 2835 * 254 / 10000 = 720090 / 10000 = 72.
        dpi = static_cast<int32_t>(get32(dib, 24) * 254 / 10000);
        return true;
    }
    static JQ::ClipboardDibCodec codec() { return {toDib, fromDib, info}; }
};

// Claims a main window, so that the environment has somewhere to send its message, and keeps the
// text for the test.
class RefusalBoxes : public JQ::MessageBoxes {
  public:
    std::vector<QString> texts;
    bool hasMainWindow() override { return true; }
    bool show(const QString&, const QString& text, Buttons) override {
        texts.push_back(text);
        return true;
    }
};

class HostClipboard : public ::testing::Test {
  protected:
    // The clipboard belongs to the whole process, so what an earlier test left there must go
    // before this one starts.
    void SetUp() override {
        FakeDibCodec::toDibCalls = FakeDibCodec::fromDibCalls = FakeDibCodec::infoCalls = 0;
        FakeDibCodec::lastDpi = -1;
        env.setDibCodec(FakeDibCodec::codec());
        QGuiApplication::clipboard()->clear();
    }
    static std::unique_ptr<JQ::FBitmap> plane(int32_t w, int32_t h) {
        return std::unique_ptr<JQ::FBitmap>(JQ::FBitmap::createPlane(w, h, 0, 8, nullptr));
    }
    // Asked for anew at each use: the clipboard owns the data object and replaces it when its
    // content changes, so a reference must not be kept across a copy.
    static const QMimeData& board() { return *QGuiApplication::clipboard()->mimeData(); }
    // Only the "BM" mark of the 14-byte file header is filled in, and no pixels follow the DIB
    // header; that is enough for the codec above, which reads nothing further.
    static QByteArray bmpFile(int32_t w, int32_t h) {
        const auto dib = FakeDibCodec::header(w, h);
        QByteArray file("BM");
        file.append(QByteArray(12, '\0'));
        file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
        return file;
    }
    // Declared before the environment, which is given its address: members are built in this order
    // and destroyed in reverse.
    RefusalBoxes boxes;
    JQ::WGlobalEnv env{&boxes};
};

// The size tested is the padded 24-bit row times the height. The cases place the limit above
// 16,695,288 bytes (16,712 x 999) and no higher than 16,712,000.
TEST(ClipboardSize, LimitIn64Bits) {
    struct Case {
        int32_t w, h;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {2230, 2500, false, "6692 x 2500 = 16,730,000 bytes"},
        {2000, 2500, true, "6000 x 2500 = 15,000,000 bytes"},
        {2229, 2500, false, "rows rounded up to 6688 bytes"},
        {5570, 1000, false, "16,712 x 1000 is past the limit"},
        {5570, 999, true, "16,712 x 999 is under it"},
        {65536, 21846, false, "wraps to 131,072 in 32 bits"},
        {0x7FFFFFFF, 0x7FFFFFFF, false, "largest size"},
        {0, 100, true, "empty"},
        {-1, 10, false, "negative width"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JQ::fitsClipboard(c.w, c.h), c.fits) << c.why;
    }
}

TEST(ClipboardBmpFile, FileHeaderBeforePackedDib) {
    auto dib = FakeDibCodec::header(3, 2);
    // Three pixels take 9 bytes, padded to 12, for two rows: the DIB is 64 bytes and the file 78.
    dib.resize(40 + 12 * 2, 0x11);
    const QByteArray file = JQ::bmpFileFromDib(dib);
    ASSERT_EQ(file.size(), 14 + 64);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    const auto* b = reinterpret_cast<const uint8_t*>(file.constData());
    EXPECT_EQ(FakeDibCodec::get32({b, 14}, 2), 78u);   // file size
    EXPECT_EQ(FakeDibCodec::get32({b, 14}, 10), 54u);  // pixels follow the 40-byte header
    const auto back = JQ::dibFromBmpFile(file);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), dib.begin(), dib.end()));

    // An 8-bit DIB with 5 colours used: the pixels follow its 20-byte table.
    auto paletted = FakeDibCodec::header(1, 1);
    paletted[14] = 8;
    // Five colours of 4 bytes make the 20-byte table, so the pixels start at 74, which fits the
    // single offset byte read below.
    FakeDibCodec::put32(paletted, 32, 5);
    paletted.resize(40 + 20 + 4);
    const QByteArray withTable = JQ::bmpFileFromDib(paletted);
    EXPECT_EQ(static_cast<uint8_t>(withTable[10]), 14 + 40 + 20);

    EXPECT_TRUE(JQ::dibFromBmpFile(QByteArray("BM")).empty());
    // Longer than a file header, so its length alone would not refuse it; the missing "BM" has to.
    EXPECT_TRUE(JQ::dibFromBmpFile(QByteArray("PNG and more bytes")).empty());
}

TEST_F(HostClipboard, TooLargeIsRefusedWithMessageButMarkedAsOwn) {
    const auto big = plane(2230, 2500);
    // A refusal still returns true. The own-copy mark is set although no image is offered, and the
    // size is checked before any conversion.
    EXPECT_TRUE(env.copyImage(big.get(), 0, nullptr, true));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], QString::fromUtf8(JQ::WGlobalEnv::kImageTooLarge));
    EXPECT_FALSE(board().hasFormat("image/bmp"));
    EXPECT_EQ(board().data(env.privateMime()), QByteArray(4, '\0'));
    EXPECT_EQ(FakeDibCodec::toDibCalls, 0);

    const auto fits = plane(2000, 2500);
    EXPECT_TRUE(env.copyImage(fits.get(), 0, nullptr, false));
    EXPECT_EQ(boxes.texts.size(), 1u);
    const QByteArray file = board().data("image/bmp");
    EXPECT_EQ(file.size(), 14 + 40 + 6000 * 2500);
    // The last argument was false this time, so the mark of the first copy is gone along with its
    // content.
    EXPECT_FALSE(board().hasFormat(env.privateMime()));
}

TEST_F(HostClipboard, PromisedImageRendersOnRequestAndOwnCopyDoesNotPaste) {
    const auto bitmap = plane(5, 3);
    int asked = 0;
    env.setPromisedBitmapSource([&] {
        ++asked;
        return bitmap.get();
    });
    // A null bitmap promises the image: the source is not called during the copy.
    EXPECT_TRUE(env.copyImage(nullptr, 0, nullptr, true));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(env.clipboardHasImage());
    // The mark makes paste return null without reaching the codec, although other programs are
    // offered the image.
    EXPECT_EQ(env.pasteImage(nullptr), nullptr);
    EXPECT_EQ(FakeDibCodec::fromDibCalls, 0);

    const QByteArray file = board().data("image/bmp");
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(file.size(), 14 + 40 + 16 * 3);
    // File byte 18 is the low byte of the DIB's width.
    EXPECT_EQ(static_cast<uint8_t>(file[14 + 4]), 5);
    // The second read gives the same bytes without asking the source again, so the rendered file
    // is kept.
    EXPECT_EQ(board().data("image/bmp"), file);
    EXPECT_EQ(asked, 1);
}

TEST_F(HostClipboard, ForeignImagePastesAndItsInfoIsReadOncePerChange) {
    auto* foreign = new QMimeData;
    foreign->setData("image/bmp", bmpFile(7, 9));
    // The clipboard takes ownership of the data object here.
    QGuiApplication::clipboard()->setMimeData(foreign);

    int32_t w = 0, h = 0, dpi = 0;
    EXPECT_TRUE(env.clipboardImageInfo(nullptr, &w, &h, &dpi));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(dpi, 72);
    // Null results are allowed. The answer comes from what the first call learned, so the codec's
    // count stays at one.
    EXPECT_TRUE(env.clipboardImageInfo(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(FakeDibCodec::infoCalls, 1);

    std::unique_ptr<JQ::FBitmap> pasted(env.pasteImage(nullptr));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->width, 7);
    EXPECT_EQ(pasted->height, 9);
    // The codec receives the DIB alone, with the 14-byte file header removed.
    EXPECT_EQ(FakeDibCodec::lastRead, FakeDibCodec::header(7, 9));

    // Our own copy replaces it: no foreign image any more.
    EXPECT_TRUE(env.copyImage(nullptr, 0, nullptr, true));
    EXPECT_FALSE(env.clipboardImageInfo(nullptr, &w, &h, &dpi));
    EXPECT_EQ(FakeDibCodec::infoCalls, 1);
}

TEST_F(HostClipboard, AnyImageQtReadsIsOfferedAsDib) {
    QImage image(4, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    // No BMP bytes are supplied here. The counting codec passes on only the size, so colours are
    // not tested.
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(env.clipboardHasImage());
    std::unique_ptr<JQ::FBitmap> pasted(env.pasteImage(nullptr));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->width, 4);
    EXPECT_EQ(pasted->height, 6);
}

TEST_F(HostClipboard, EmptyClipboardOffersNothing) {
    EXPECT_FALSE(env.clipboardHasImage());
    EXPECT_EQ(env.pasteImage(nullptr), nullptr);
    int32_t w = -1;
    EXPECT_FALSE(env.clipboardImageInfo(nullptr, &w, nullptr, nullptr));
    // A null bitmap through this call must not start a conversion either.
    env.copyImage2(nullptr, 0);
    EXPECT_EQ(FakeDibCodec::toDibCalls, 0);
}

}  // namespace

// With the display code's conversions: a grey picture copied as a DIB over white pastes back as
// the same picture, and its resolution reads as 72 dpi (2834 pixels per metre).
TEST_F(HostClipboard, DisplayCodecCopiesAndPastesTheSamePicture) {
    env.setDibCodec(JQ::displayDibCodec());
    const auto picture = plane(5, 3);
    // The two marked pixels lie off centre, so a picture flipped either way would not match.
    picture->putPixelChecked({1, 2}, 0x4040, false);
    picture->putPixelChecked({4, 0}, 0xFFFF, false);
    ASSERT_TRUE(env.copyImage(picture.get(), 0, nullptr, false));

    int32_t w = 0, h = 0, dpi = 0;
    EXPECT_TRUE(env.clipboardImageInfo(nullptr, &w, &h, &dpi));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // The counting codec's formula would cut 2834 down to 71 (719836 / 10000); the display codec
    // gives 72.
    EXPECT_EQ(dpi, 72);
    std::unique_ptr<JQ::FBitmap> pasted(env.pasteImage(nullptr));
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->width, 5);
    ASSERT_EQ(pasted->height, 3);
    // Compares the high bytes only, as a DIB channel holds 8 of the 16 bits: 0x4040 comes back as
    // 0x40.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pasted->getPixel({x, y}) >> 8, picture->getPixel({x, y}) >> 8)
                << x << "," << y;
}

// A copy carries the resolution it was made with, rendered at once or promised: trunc(dpi x
// 39.36111) pixels per metre at BMP file bytes 38..45, 2834 below 1 dpi.
TEST_F(HostClipboard, DisplayCodecWritesTheCopysResolution) {
    env.setDibCodec(JQ::displayDibCodec());
    const auto picture = plane(4, 2);
    auto pelsPerMetre = [](const QByteArray& file) {
        EXPECT_GE(file.size(), 46);
        const auto* b = reinterpret_cast<const uint8_t*>(file.constData());
        return std::pair{FakeDibCodec::get32({b, 46}, 38), FakeDibCodec::get32({b, 46}, 42)};
    };
    struct Case {
        int32_t dpi;
        uint32_t ppm;
    };
    // 300 gives 11808.33, cut to 11808. 72 gives 2833.99992, cut to 2833, one less than the value
    // used when no resolution is given.
    for (const Case c : {Case{300, 11808}, Case{72, 2833}, Case{0, 2834}, Case{-5, 2834}}) {
        ASSERT_TRUE(env.copyImage(picture.get(), c.dpi, nullptr, false));
        EXPECT_EQ(pelsPerMetre(board().data("image/bmp")), std::pair(c.ppm, c.ppm)) << c.dpi;

        env.setPromisedBitmapSource([&] { return picture.get(); });
        // The pixels are fetched only when the board is read, so the resolution passed here has to
        // be remembered until then.
        ASSERT_TRUE(env.copyImage(nullptr, c.dpi, nullptr, true));
        EXPECT_EQ(pelsPerMetre(board().data("image/bmp")), std::pair(c.ppm, c.ppm))
            << "promised at " << c.dpi;
    }
}
