// The view's arithmetic: zoom steps, the opening divisor, coordinate conversions with their
// truncations, centring, bars and their steps, zoom to a rectangle and the zoom box.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"
#include "view_panel_tools.h"

namespace {

// For tests of sizes and positions, where the colour plays no part.
JQ::testing::ViewDocument flatDocument(int32_t w, int32_t h) {
    return viewtest::uniformDocument(w, h, 0x4000, 0x8000, 0xC000);
}

struct ZoomStepCase {
    int32_t setting;
    double from;
    bool up;
    double want;
};

// Below 1 the expected steps run on the reciprocal: setting 1 goes through 1, 1/2, 1/3, and
// setting 0 through 1, 1/1.5, 1/2. The ends are 16 and 1/16, so stepping down from 1/32, already
// below the range, comes back up to 1/16.
TEST(ZudViewZoom, NextZoomFactorFollowsTheStepSettingAndClamps) {
    const ZoomStepCase cases[] = {
        {1, 1.0, true, 2.0},
        {1, 1.0, false, 0.5},
        {1, 0.5, false, 1.0 / 3.0},
        {1, 1.0 / 3.0, true, 0.5},
        {1, 2.5, false, 1.0},
        {1, 16.0, true, 16.0},
        {1, 1.0 / 32.0, false, 1.0 / 16.0},
        {0, 1.0, true, 1.5},
        {0, 1.0, false, 2.0 / 3.0},
        {0, 0.5, true, 2.0 / 3.0},
        {4, 1.0, false, 0.25},
        {2, 3.0, true, 4.0},
    };
    JQ::CCommandPanel& panel = getCommandPanel();
    // The zoom steps follow the loupe's step setting.
    JQ::DataCmdParaBase* loupe = panel.recordOf(viewtest::kToolLoupe);
    ASSERT_NE(loupe, nullptr);
    for (const ZoomStepCase& c : cases) {
        loupe->setStep(c.setting);
        EXPECT_DOUBLE_EQ(panel.nextZoomFactor(c.from, c.up), c.want)
            << "setting " << c.setting << " from " << c.from << (c.up ? " up" : " down");
    }
    // The record belongs to the shared command panel, so the last setting must not stay behind for
    // other tests.
    loupe->reset();
}

// The larger of the two side ratios is truncated and one is added, so an exact ratio of 3.0 still
// gives 4. An image that fits both ways keeps divisor 1.
TEST(ZudViewZoom, OpeningDivisorFitsTheImageIntoTheClient) {
    struct Case {
        int32_t w, h, cw, ch, want;
    } cases[] = {
        {4000, 3000, 1600, 1000, 4},   // max(2.5, 3.0) + 1
        {800, 600, 1600, 1000, 1},     // fits: no divisor
        {1601, 10, 1600, 1000, 2},     // one pixel too wide
        {100000, 10, 1000, 1000, 16},  // at most 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZudView::openingDivisor(c.w, c.h, c.cw, c.ch), c.want) << c.w << "x" << c.h;
}

TEST(ZudViewCoordinates, ConversionsTruncateTowardZeroAndRoundUpOnlyWhenAsked) {
    // At 1.5 the image is 1500 x 1200, larger than the client both ways, so no centring enters the
    // numbers and the position (10, 20) can be reached.
    JQ::testing::ViewDocument doc = flatDocument(1000, 800);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& v = *shown.view;
    v.applyZoom(1.5);
    v.scrollToPosition(10, 20);
    ASSERT_EQ(v.scrollOrigin(), (ViewPoint{10, 20}));
    // The zoomed coordinate is truncated first and the scroll origin subtracted afterwards. The
    // way back adds the origin, divides by the zoom and then truncates: 10 / 1.5 is 6.67, giving
    // 6.
    EXPECT_EQ(v.docToClient({7, 3}), (ViewPoint{10 - 10, 4 - 20}));  // trunc(10.5), trunc(4.5)
    EXPECT_EQ(v.clientToDoc({0, 0}), (ViewPoint{6, 13}));            // 10 / 1.5, 20 / 1.5
    // A size ignores the scroll origin. Adding 0.99 before truncating keeps one client pixel from
    // becoming a size of zero.
    EXPECT_EQ(v.clientSizeToDoc({3, 1}), (ViewPoint{2, 1}));         // 2 + 0.99, 0.67 + 0.99
    // The edges 1 and 3 zoom to 1.5 and 4.5. Truncated they are 1 and 4, rounded up 2 and 5; then
    // the origin (10, 20) is subtracted.
    EXPECT_EQ(v.docRectToClient({1, 1, 3, 3}, false), (ViewRect{-9, -19, -6, -16}));
    EXPECT_EQ(v.docRectToClient({1, 1, 3, 3}, true), (ViewRect{-8, -18, -5, -15}));
    // Edges are rounded up after adding the origin: 10 / 1.5 gives 7, 20 / 1.5 gives 14 and 25 /
    // 1.5 gives 17, while 15 / 1.5 is exactly 10 and stays so.
    EXPECT_EQ(v.clientRectToDoc({0, 0, 5, 5}, true), (ViewRect{7, 14, 10, 17}));
    // The float version keeps fractions; the point is chosen so that the results are whole: (10 +
    // 5) / 1.5 and (20 + 1) / 1.5.
    const TmpPoint f = v.clientToDocF({5, 1});
    EXPECT_FLOAT_EQ(f.x, 10.0f);
    EXPECT_FLOAT_EQ(f.y, 14.0f);
}

TEST(ZudViewScroll, SmallImageIsCentredAndOnePixelTooWideGetsABarFromTheLeft) {
    JQ::testing::ViewDocument small = flatDocument(100, 50);
    viewtest::ShownView a(small, 300, 200);
    EXPECT_FALSE(a.view->horizontalBarShown());
    EXPECT_FALSE(a.view->verticalBarShown());
    // The offset is the image position at the client's corner, hence negative for a centred image:
    // -(300 - 100) / 2 and -(200 - 50) / 2.
    EXPECT_EQ(a.view->centringOffset(), (ViewPoint{-100, -75}));

    JQ::testing::ViewDocument wide = flatDocument(301, 50);
    viewtest::ShownView b(wide, 300, 200);
    EXPECT_TRUE(b.view->horizontalBarShown());
    EXPECT_FALSE(b.view->verticalBarShown());
    EXPECT_EQ(b.view->centringOffset().x, 0) << "shown from the left edge";
    // 301 - 300: the bar has just the positions 0 and 1.
    EXPECT_EQ(b.view->horizontalLimit(), 1);
}

TEST(ZudViewScroll, LargeZoomedWidthUsesAStepThatKeepsPositionsBelow32000) {
    JQ::testing::ViewDocument doc = flatDocument(10000, 100);
    viewtest::ShownView shown(doc, 300, 200);
    shown.view->applyZoom(4.0);  // 40000 zoomed pixels
    // Integer division: 40000 / 32000 is 1, plus 1 gives a step of 2. Bar positions count steps,
    // so the origin is the position times the step.
    EXPECT_EQ(shown.view->scrollStep().x, 4 * 10000 / 32000 + 1);
    EXPECT_EQ(shown.view->scrollStep().y, 1);
    EXPECT_LT(shown.view->horizontalLimit(), 32000);
    shown.view->onHScroll(7, 0);
    EXPECT_EQ(shown.view->scrollOrigin().x,
              shown.view->horizontalLimit() * shown.view->scrollStep().x);
    // The origin moves in multiples of the step, so up to 2 pixels may stay out of sight at the
    // end.
    EXPECT_GE(int64_t(shown.view->scrollOrigin().x) + shown.view->clientWidth(), 40000 - 2)
        << "the far end comes into sight";
}

TEST(ZudViewScroll, WheelScrollsAPageUnlessShiftOrCtrlAndPagesLeftWithOnlyAHorizontalBar) {
    JQ::testing::ViewDocument tall = flatDocument(100, 2000);
    viewtest::ShownView a(tall, 300, 200);
    // An angle delta of 120 is one wheel notch, negative towards the user.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(a.view.get(), &down);
    EXPECT_EQ(a.view->scrollOrigin().y, 200 / 4) << "page down: page / (step x 4)";
    QWheelEvent ctrl(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(a.view.get(), &ctrl);
    EXPECT_EQ(a.view->scrollOrigin().y, 50) << "Ctrl: no scroll";

    JQ::testing::ViewDocument wide = flatDocument(2000, 100);
    viewtest::ShownView b(wide, 300, 200);
    // Goes to the right end first, so that there is room to page left by 300 / 4 = 75.
    b.view->onHScroll(7, 0);
    const int32_t end = b.view->scrollOrigin().x;
    QWheelEvent away(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b.view.get(), &away);
    EXPECT_EQ(b.view->scrollOrigin().x, end - 300 / 4) << "away from the user pages left";
}

TEST(ZudViewZoom, ZoomToRectAndTheZoomBox) {
    JQ::testing::ViewDocument doc = flatDocument(400, 300);
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& v = *shown.view;
    // The rectangle starts at x 500 while the image ends at 400.
    v.zoomToRect(ViewRect{500, 0, 600, 100});
    EXPECT_EQ(v.zoomFactor(), 1.0) << "wholly right of the image: nothing";
    v.zoomToRect(ViewRect{10, 10, 10, 10});
    EXPECT_EQ(v.zoomFactor(), 16.0) << "an empty rectangle zooms to 16";
    // The corners are given in reverse; normalised, the rectangle is 100 x 50.
    v.zoomToRect(ViewRect{100, 50, 0, 0});
    // The height ratio is divided in float and widened afterwards, which can differ from a
    // division in double by more than the comparison below allows.
    const double want =
        std::min(double(v.clientWidth()) / 100.0, double(float(v.clientHeight()) / 50.0f));
    EXPECT_DOUBLE_EQ(v.zoomFactor(), want) << "normalised, the smaller ratio";

    // The checks that follow count on a zoom of 1.
    v.resetZoom();
    for (const char* ignored : {"4", "1700", "abc"}) {
        v.applyZoomBoxText(ignored);
        EXPECT_EQ(v.zoomFactor(), 1.0) << ignored;
    }
    // The factor would read 1.0 even if the zoom were applied again; the remembered previous zoom
    // shows that nothing was done.
    const double previous = v.cache.previousZoom();
    v.applyZoomBoxText("100");
    EXPECT_EQ(v.cache.previousZoom(), previous) << "the current percentage changes nothing";
    // The percentage is a truncated display of the factor, so 33 has to yield exactly one third
    // and not 0.33.
    v.applyZoomBoxText("33");
    EXPECT_EQ(v.zoomFactor(), 1.0 / 3.0);
    v.applyZoomBoxText("1600");
    EXPECT_EQ(v.zoomFactor(), 16.0);
}

TEST(ZudViewCaption, ShowsNameLayerZoomModelAndDepth) {
    ViewCaptionLayer layer;
    layer.exists = true;
    layer.name = QStringLiteral("背景");
    layer.kindText = QStringLiteral(",背景,");
    // The kind text brings its own commas on both sides, so it joins the layer's name to the
    // percentage. RGB and 8 come from the defaults of the fields left unset.
    EXPECT_EQ(CZudView::buildCaption("sample.zjx", layer, 0.5),
              QStringLiteral("sample.zjx (背景,背景,50%,RGB,8)"));
    layer.cmyk = true;
    layer.bits8 = false;
    EXPECT_EQ(CZudView::buildCaption("a.png", layer, 16.0),
              QStringLiteral("a.png (背景,背景,1600%,CMYK,16)"));
    EXPECT_EQ(CZudView::buildCaption("名称未設定1", ViewCaptionLayer{}, 1.0),
              QStringLiteral("名称未設定1"))
        << "without layers only the name";
}

TEST(ZudViewPrint, RenderBitmapSizesIn64BitsAndRefusesWhatCannotBeHad) {
    QImage out;
    EXPECT_FALSE(CZudView::allocateRenderBitmap(0, 10, out));
    EXPECT_FALSE(CZudView::allocateRenderBitmap(100000, 100000, out)) << "3e10 bytes";
    // 2 to the power 33 would become 0 if it were cut to 32 bits, so this width shows whether the
    // size is checked before narrowing.
    EXPECT_FALSE(CZudView::allocateRenderBitmap(int64_t(1) << 33, 1, out));
    EXPECT_TRUE(CZudView::allocateRenderBitmap(64, 32, out));
    EXPECT_EQ(out.size(), QSize(64, 32));
}

}  // namespace

namespace {

TEST(ZudViewProbes, ColourAndAverageUnderAScreenPoint) {
    // Red changes at x 32 and opacity starts at x 16, so a sample's position and width decide
    // which values enter an average.
    JQ::testing::ViewDocument doc(64, 64, [](int32_t x, int32_t) {
        return JQ::testing::ViewRgba{uint16_t(x < 32 ? 0x1000 : 0x3000), 0x2000, 0xFF00,
                                     uint16_t(x < 16 ? 0 : 0xFFFF)};
    });
    viewtest::ShownView shown(doc, 300, 200);
    CZudView& v = *shown.view;
    // The centring offset is negative here, so subtracting it moves a document pixel into the
    // client: x 40 lands at 40 + 118 = 158.
    const ViewPoint o = v.centringOffset();
    const auto screenOf = [&](int x, int y) { return v.mapToGlobal(QPoint(x - o.x, y - o.y)); };
    EXPECT_EQ(v.colourAtScreenPoint(screenOf(40, 5)), 0xFF2030u) << "0x00BBGGRR of high bytes";
    EXPECT_EQ(v.colourAtScreenPoint(v.mapToGlobal(QPoint(-5, 5))), 0u) << "outside the client";
    ViewSampledColour c;
    ASSERT_TRUE(v.averageColourAtScreenPoint(screenOf(32, 10), c, 4, 1));
    EXPECT_EQ(c.kind, ViewSampledColour::kRgb);
    EXPECT_EQ(c.value, (std::array<uint16_t, 4>{0x2000, 0x2000, 0xFF00, 0xFFFF}))
        << "x 30..33: two of each, full alpha";
    // Samples x 14..17. Counting the two transparent pixels as black would give 0x0800 instead.
    ASSERT_TRUE(v.averageColourAtScreenPoint(screenOf(16, 10), c, 4, 1));
    EXPECT_EQ(c.value[0], 0x1000) << "the transparent pixels 14 and 15 are skipped";
    EXPECT_FALSE(v.averageColourAtScreenPoint(screenOf(14, 10), c, 2, 1))
        << "x 13, 14: none opaque";
    // The variable still held the previous average, so equality with a default value shows that a
    // failed call clears it.
    EXPECT_EQ(c, ViewSampledColour{}) << "black of kind 1";
    EXPECT_FALSE(v.averageColourAtScreenPoint(v.mapToGlobal(QPoint(-5, 5)), c, 3, 3));
    EXPECT_EQ(c, ViewSampledColour{});
}

// A document of one 16-bit CMYK layer whose inks follow the pixel.
struct InkDocument {
    using InkFn = std::function<std::array<uint16_t, 4>(int32_t, int32_t)>;
    InkDocument(int32_t w, int32_t h, const InkFn& ink) : root(w, h) {
        // Done before the first layer is made, as in the other documents built by hand.
        JQ::installTreeServices();
        root.initDefaults();
        // The ink layer sits in a group under the root, not directly under it.
        auto* data = new JQ::FBitmapGroup(w, h, 0);
        root.appendChild(data, false);
        layer = JQ::FBitmapCMYK::withPlanes(w, h, 0, 16);
        std::array<std::vector<uint16_t>, 4> rows;
        // One row buffer per ink, sized once and overwritten for each y; putRow takes a pointer to
        // each.
        for (auto& r : rows) r.resize(size_t(w));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const std::array<uint16_t, 4> p = ink(x, y);
                for (size_t c = 0; c < 4; ++c) rows[c][size_t(x)] = p[c];
            }
            uint16_t* planes[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
            layer->putRow({0, y}, w, planes, false);
        }
        data->appendChild(layer, false);
    }
    JQ::FBitmapRoot root;
    // Points into the tree under root; the view gets it as its target layer.
    JQ::FBitmap* layer = nullptr;
};

TEST(ZudViewProbes, AverageOfInkSamplesIsCmyk) {
    InkDocument doc(64, 64, [](int32_t x, int32_t) {
        return std::array<uint16_t, 4>{uint16_t(x < 32 ? 0x1000 : 0x3000), 0x2000, 0, 0x0800};
    });
    viewtest::ShownView shown(doc.root, doc.layer, 300, 200);
    CZudView& v = *shown.view;
    const ViewPoint o = v.centringOffset();
    const auto screenOf = [&](int x, int y) { return v.mapToGlobal(QPoint(x - o.x, y - o.y)); };
    struct Row {
        int x, w;
        std::array<uint16_t, 4> inks;
        const char* why;
    };
    // A window of width w starts at x - w / 2 with integer halves: 33 - 3 / 2 is 32, so the third
    // pixel is 34. In the last row x -2 and -1 are outside; dividing by 4 instead of the 2 pixels
    // found would give 0x0800.
    const Row rows[] = {
        {32, 4, {0x2000, 0x2000, 0, 0x0800}, "x 30..33: two of each side"},
        {33, 3, {0x3000, 0x2000, 0, 0x0800}, "x 32..34: right side only"},
        {0, 4, {0x1000, 0x2000, 0, 0x0800}, "x -2..1: only the pixels inside count"},
    };
    for (const Row& r : rows) {
        // Fresh for each row, so a result left from the row before can't pass the checks.
        ViewSampledColour c;
        ASSERT_TRUE(v.averageColourAtScreenPoint(screenOf(r.x, 10), c, r.w, 1)) << r.why;
        EXPECT_EQ(c.kind, ViewSampledColour::kCmyk) << r.why;
        EXPECT_EQ(c.value, r.inks) << r.why;
    }
}

}  // namespace
