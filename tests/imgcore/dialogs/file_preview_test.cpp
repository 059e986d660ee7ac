#include "imgcore/dialogs/file_preview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <atomic>
#include <chrono>
#include <thread>

#include "qt_app.h"
#include "slow_format.h"

using DEFIO::composeOver;
using DEFIO::previewPattern;

namespace {

constexpr RGB32_t kCell{0xCC, 0xCC, 0xCC, 0xFF}, kLight{0xF0, 0xF0, 0xF0, 0xFF};

TEST(PreviewSink, TransparencyPatternCells) {
    // An 80 x 60 bitmap: phase (80 % 7) / 2 = 1, (60 % 7) / 2 = 2.
    struct Case {
        int x, y;
        RGB32_t want;
    } cases[] = {
        {0, 0, kCell},   // cell (0, 0)
        {1, 2, kCell},   // cell (1, 1)
        {7, 2, kCell},   // still cell (1, 1)
        {8, 2, kLight},  // cell (2, 1)
        {1, 1, kLight},  // cell (1, 0)
        {8, 9, kCell},   // cell (2, 2)
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewPattern(80, 60, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(PreviewSink, ComposingOverTheBackground) {
    const RGB32_t bg{0xCC, 0xCC, 0xCC, 0xFF};
    struct Case {
        RGB32_t px, want;
    } cases[] = {
        {{0, 0, 255, 0}, {0xCC, 0xCC, 0xCC, 255}},  // transparent keeps the background
        {{0, 0, 255, 255}, {0, 0, 255, 255}},       // opaque takes the pixel
        {{0, 0, 255, 128}, {102, 102, 229, 255}},   // 204 + 128 * (255 - 204) / 255 = 229
        {{10, 20, 30, 1}, {204, 204, 204, 255}},    // toward zero: -194 / 255 is 0, not -1
    };
    for (const Case& c : cases) EXPECT_EQ(composeOver(bg, c.px), c.want);
}

// A 32-bit bitmap of 80 x 60 with its sink.
struct PreviewFixture {
    PreviewFixture() { bmp.create(80, 60, 32); }
    RGB32_t at(int x, int y) {
        RGB32_t px;
        bmp.getPix(x, y, 1, &px);
        return px;
    }
    W32Bmp bmp;
};

TEST(PreviewSink, FitsSmallImagesCentredAndShrinksWideOnes) {
    struct Case {
        int w, h;
        RECT want;
    } cases[] = {
        {10, 6, {35, 27, 45, 33}},    // never enlarged: centred on white
        {1000, 10, {0, 29, 80, 30}},  // 80 / 1000 of 10 rows rounds to one row
        {160, 120, {0, 0, 80, 60}},
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        DEFIO::JQPreBmp sink(f.bmp, nullptr);
        PixInfo_t dst = previewSource(c.w, c.h);
        sink.setInfo(0, ImgInfo_t(c.w, c.h), dst, previewSource(c.w, c.h), 1);
        EXPECT_EQ(sink.fitted(), c.want) << c.w << "x" << c.h;
        EXPECT_EQ(dst.width, c.want.width());
        EXPECT_EQ(dst.height, c.want.height());
        if (c.want.left > 0) {
            EXPECT_EQ(f.at(0, 0), (RGB32_t{0xF0, 0xF0, 0xF0, 0xFF}));
        }
        EXPECT_EQ(f.at(c.want.left, c.want.top), (RGB32_t{0xFF, 0xFF, 0xFF, 0xFF}));
    }
}

TEST(PreviewSink, RowsByTheirFlags) {
    PreviewFixture f;
    DEFIO::JQPreBmp sink(f.bmp, nullptr);
    PixInfo_t dst = previewSource(10, 6);
    sink.setInfo(0, ImgInfo_t(10, 6), dst, previewSource(10, 6), 0);  // fitted at 35, 27
    const RGB32_t red{0, 0, 255, 128};
    std::vector<RGB32_t> row(10, red);
    sink.putPix(0, 0, 10, row.data(), ROW_OPAQUE);
    EXPECT_EQ(f.at(35, 27), red);  // as given
    sink.putPix(0, 1, 10, row.data(), ROW_TRANSPARENT);
    EXPECT_EQ(f.at(36, 28), previewPattern(80, 60, 36, 28));
    sink.putPix(0, 2, 10, row.data(), 0);
    EXPECT_EQ(f.at(37, 29), composeOver(previewPattern(80, 60, 37, 29), red));
    // Later images compose over what is there and leave transparent runs alone.
    sink.setInfo(1, ImgInfo_t(10, 6), dst, previewSource(10, 6), 0);
    const RGB32_t before = f.at(37, 29);
    sink.putPix(0, 2, 10, row.data(), 0);
    EXPECT_EQ(f.at(37, 29), composeOver(before, red));
    sink.putPix(0, 0, 10, row.data(), ROW_TRANSPARENT);
    EXPECT_EQ(f.at(35, 27), red);
}

}  // namespace

TEST(FilePreview, NewRequestsCancelTheRunningDecodeAndQuitJoinsBeforeThePurge) {
    testApp();
    SlowFormat fmt;  // 300 rows of 2 ms: a full decode takes over 0.6 s
    auto bmp = std::make_unique<W32Bmp>(80, 60, 32);
    iIMGIO::DLGINFO record(10, iIMGIO::DLGINFO::LOAD);
    {
        DEFIO::JQFilePreview preview(*bmp, nullptr);
        preview.launch();
        // Quick selections: each new one cancels the one before within a progress step.
        const auto t0 = std::chrono::steady_clock::now();
        for (char name : {'A', 'B', 'C', 'D'}) {
            preview.request(slowFile(fmt, name), &record);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        const auto quick = std::chrono::steady_clock::now() - t0;
        EXPECT_LT(quick, std::chrono::milliseconds(600));
        EXPECT_LT(fmt.rows.load(), 4 * 300);
        // The user-interface thread paints while the worker writes.
        QImage screen(80, 60, QImage::Format_RGB32);
        for (int i = 0; i < 20; ++i) {
            QPainter p(&screen);
            preview.drawTo(p);
        }
        preview.request(slowFile(fmt, 'E'), &record);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Closing mid-decode: quit ends the worker, then the bitmap goes.
        preview.quit();
        EXPECT_GE(fmt.opens.load(), 2);
        EXPECT_FALSE(preview.running());
    }
    bmp.reset();
}

// A 40 x 30 picture of 'x' grey decoded at once into an 80 x 60 preview, centred at (20, 15).
class FinishedPreview : public ::testing::Test {
  protected:
    void decode(int holeColumn = -1) {
        testApp();
        fmt.width = 40;
        fmt.height = 30;
        fmt.rowDelayMicros = 0;
        fmt.holeColumn = holeColumn;
        preview.launch();
        preview.request(slowFile(fmt, 'x'), &record);
        // cancelWait returns once the worker is idle: let it finish first, all rows read.
        while (fmt.rows.load() < 30) std::this_thread::yield();
        preview.cancelWait();
    }
    void TearDown() override { preview.quit(); }
    RGB32_t at(int x, int y) {
        RGB32_t px;
        bmp.getPix(x, y, 1, &px);
        return px;
    }

    SlowFormat fmt;
    W32Bmp bmp{80, 60, 32};
    iIMGIO::DLGINFO record{10, iIMGIO::DLGINFO::LOAD};
    DEFIO::JQFilePreview preview{bmp, nullptr};
};

TEST_F(FinishedPreview, ShowsTheLastRequestedFile) {
    decode();
    EXPECT_EQ(at(40, 30), (RGB32_t{'x', 'x', 'x', 255}));  // inside the centred picture
    // The request's record is the preview's own copy: the decode leaves the dialog's alone.
    EXPECT_EQ(record.resolution, 0);
    preview.stop();
    EXPECT_EQ(at(40, 30), (RGB32_t{0xF0, 0xF0, 0xF0, 0xFF}));
}

// A fully transparent pixel inside an opaque row shows the transparency pattern, as a row that is
// wholly transparent does.
TEST_F(FinishedPreview, AFullyTransparentPixelShowsThePattern) {
    decode(10);
    EXPECT_EQ(at(20 + 10, 30), previewPattern(80, 60, 30, 30));
    EXPECT_EQ(at(20 + 11, 30), (RGB32_t{'x', 'x', 'x', 255}));
}
