// The status bar's readouts follow the pointer: moves over a document's view, sent to the view as
// mouse events in the running application, show the colour and position under the pointer in
// panes 1 and 2, for 8-bit and 16-bit RGB and for CMYK documents.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/prefs/zud_regist.h"
#include "engine/color/matching/color_lookups.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/engine/color/matching/grid_reference.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"
#include "view_panel_tools.h"

namespace {

using appuitest::pumpUntil;

// An uncompressed, contiguous CMYK TIFF of 8-bit inks, written byte by byte here.
void writeCmykTiff(const std::filesystem::path& path, int width, int height,
                   const std::vector<std::array<uint8_t, 4>>& inks) {
    std::vector<uint8_t> out;
    const auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    constexpr uint16_t kShort = 3, kLong = 4;
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t entries = 10;
    const uint32_t ifdAt = 8;
    const uint32_t bitsAt = ifdAt + 2 + entries * 12 + 4;  // the four BitsPerSample values
    const uint32_t pixelsAt = bitsAt + 8;
    const uint32_t pixelBytes = uint32_t(width * height * 4);
    const Entry ifd[] = {
        {256, kShort, 1, uint32_t(width)},   // ImageWidth
        {257, kShort, 1, uint32_t(height)},  // ImageLength
        {258, kShort, 4, bitsAt},            // BitsPerSample 8, 8, 8, 8
        {259, kShort, 1, 1},                 // Compression: none
        {262, kShort, 1, 5},                 // PhotometricInterpretation: separated (inks)
        {273, kLong, 1, pixelsAt},           // StripOffsets
        {277, kShort, 1, 4},                 // SamplesPerPixel
        {278, kShort, 1, uint32_t(height)},  // RowsPerStrip
        {279, kLong, 1, pixelBytes},         // StripByteCounts
        {284, kShort, 1, 1},                 // PlanarConfiguration: contiguous
    };
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(ifdAt);
    u16(entries);
    for (const Entry& e : ifd) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == kShort && e.count == 1) {
            u16(e.value);
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0);  // no further directory
    for (int i = 0; i < 4; ++i) u16(8);
    for (const std::array<uint8_t, 4>& p : inks) out.insert(out.end(), p.begin(), p.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

class ViewReadouts : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        // A CMYK document is shown through the colour tables; these stand in for the Env's.
        static JQ::ColorMatchTables tables;
        colortest::fillPattern(tables, 46);
        JQ::cmm::initColorMatchTables(tables);
        savedValueFormat = getRegist().valueFormat;
    }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        getRegist().valueFormat = savedValueFormat;
        getCommandPanel().selectTool(viewtest::kToolBrush);
        PrivateFoldersTest::TearDown();
    }

    // Starts the program without a document, then opens the file: its view is made active.
    CZudView& open(const std::filesystem::path& file) {
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        EXPECT_TRUE(app->InitInstance());
        app->OpenDocumentFile(file.c_str());
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        EXPECT_NE(frame, nullptr);
        const std::vector<CMDIChildWnd*> children = app->m_pMainWnd->children();
        EXPECT_EQ(children.size(), 1u);
        auto* view = dynamic_cast<CZudView*>(children.front()->GetActiveView());
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView(); }));
        // The brush: its hover publishes the colour and the position under the pointer.
        getCommandPanel().selectTool(viewtest::kToolBrush);
        return *view;
    }

    // Moves the pointer over a document pixel (the view shows the document at 100 %).
    void moveTo(CZudView& view, int x, int y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        const QPointF at(x - o.x - s.x, y - o.y - s.y);
        QMouseEvent e(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }

    std::string pane(int index) { return frame->statusBar().pane(index).text().toStdString(); }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
    int32_t savedValueFormat = 0;
};

TEST_F(ViewReadouts, MovesOverAnRgbDocumentShowItsColourAndPosition) {
    // Left half (200, 40, 10), right half (0, 128, 255).
    QImage picture(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, x < 4 ? qRgb(200, 40, 10) : qRgb(0, 128, 255));
    const std::filesystem::path file = files() / "halves.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    CZudView& view = open(file);
    EXPECT_EQ(view.zoomFactor(), 1.0);

    struct Step {
        int x, y;
        const char* colour;
        const char* position;
    };
    const Step steps[] = {
        {1, 2, "色 R:200,G: 40,B: 10", "座標 X:   1,Y:   2"},
        {6, 3, "色 R:  0,G:128,B:255", "座標 X:   6,Y:   3"},
        {3, 0, "色 R:200,G: 40,B: 10", "座標 X:   3,Y:   0"},
    };
    for (const Step& s : steps) {
        moveTo(view, s.x, s.y);
        EXPECT_EQ(pane(1), s.colour) << s.x << "," << s.y;
        EXPECT_EQ(pane(2), s.position) << s.x << "," << s.y;
        // 6 pixels per CP932 byte, wider where the font needs it to show the whole text.
        const QLabel& shown = frame->statusBar().pane(1);
        EXPECT_GE(shown.width(), 6 * 20);
        EXPECT_GE(shown.width(), shown.fontMetrics().horizontalAdvance(shown.text()));
    }
}

TEST_F(ViewReadouts, SixteenBitValuesFollowTheValueFormat) {
    QImage picture(4, 4, QImage::Format_RGBX64);
    picture.fill(QColor::fromRgba64(0x1234, 0xABCD, 0x00FF));
    const std::filesystem::path file = files() / "deep.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    CZudView& view = open(file);
    // Each value's high byte, a point and its low byte; then the 16-bit values themselves.
    getRegist().valueFormat = 1;
    moveTo(view, 2, 1);
    EXPECT_EQ(pane(1), "色 R: 18.052,G:171.205,B:  0.255");
    getRegist().valueFormat = 0;
    moveTo(view, 1, 2);
    EXPECT_EQ(pane(1), "色 R: 4660,G:43981,B:  255");
    EXPECT_EQ(pane(2), "座標 X:   1,Y:   2");
}

TEST_F(ViewReadouts, MovesOverACmykDocumentShowItsInksInPercent) {
    // Inks of 8-bit samples, 0 to 255 for 0 to 100 %.
    std::vector<std::array<uint8_t, 4>> inks;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            inks.push_back(x < 3 ? std::array<uint8_t, 4>{255, 128, 0, 64}
                                 : std::array<uint8_t, 4>{0, 26, 230, 255});
    const std::filesystem::path file = files() / "inks.tif";
    writeCmykTiff(file, 6, 3, inks);
    CZudView& view = open(file);
    moveTo(view, 1, 1);
    // 128 / 255 is 50.2 %, 64 / 255 25.1 %, 26 / 255 10.2 %, 230 / 255 90.2 %: truncated.
    EXPECT_EQ(pane(1), "色 C:100,M: 50,Y:  0,K: 25");
    EXPECT_EQ(pane(2), "座標 X:   1,Y:   1");
    moveTo(view, 4, 2);
    EXPECT_EQ(pane(1), "色 C:  0,M: 10,Y: 90,K:100");
    EXPECT_EQ(pane(2), "座標 X:   4,Y:   2");
}

}  // namespace
