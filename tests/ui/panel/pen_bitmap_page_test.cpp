// The bitmap brush page: thumbnails fitted and inverted, six-column rows, picking, the rotate
// box and the amplitude rows.
#include "ui/panel/pen/cp_pen_bitmap_box.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "engine/bitmap/node/fbitmap.h"
#include "pen_page_support.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/panel/pen/pen_tip_pictures.h"

namespace {

// A 16-bit grey brush image: full coverage in the rectangle [x0, x1) x [y0, y1), none elsewhere.
std::unique_ptr<JQ::FBitmap> coverageImage(int w, int h, QRect full) {
    // Depth 16 makes 0xFFFF the full value. QRect(0, 0, 2, 2) contains x and y 0 and 1 only, and
    // an empty QRect contains no pixel, so passing one gives an image without coverage.
    std::unique_ptr<JQ::FBitmap> image(JQ::FBitmap::createPlane(w, h, 0, 16, nullptr));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(IntPoint{x, y}, full.contains(x, y) ? 0xFFFF : 0, false);
    return image;
}

// The record takes the image over. Kind 3 is also the kind of the fixture's tool brush, so presets
// and brush match.
std::unique_ptr<JQ::DataBrushParaBase> bitmapPreset(std::unique_ptr<JQ::FBitmap> image) {
    auto r = JQ::DataBrushParaBase::create(3);
    r->setImage(std::move(image));
    return r;
}

// The thumbnail's black area as a rectangle (null when none is black).
QRect blackArea(const QImage& thumb) {
    // Uniting with a null rectangle yields the other one, so the first black pixel sets the area
    // and later ones grow it. The result is a bounding box: white holes inside it go unnoticed.
    QRect area;
    for (int y = 0; y < thumb.height(); ++y)
        for (int x = 0; x < thumb.width(); ++x)
            if (thumb.pixel(x, y) == qRgb(0, 0, 0)) area |= QRect(x, y, 1, 1);
    return area;
}

TEST(PenBitmapPage, ThumbnailsFitCentreAndInvert) {
    // The offsets come from centring: 200 x 100 shrinks to 32 x 16 with top (32 - 16) / 2 = 8, and
    // 20 x 100 to 6 x 32 (6.4 cut to 6) with left (32 - 6) / 2 = 13. For 40 x 50 the top is (32 -
    // 40) / 2 = -4.
    const struct {
        int w, h;
        QRect drawn;  // on a 32 canvas, before clipping
        const char* why;
    } cases[] = {{40, 50, {0, -4, 32, 40}, "both quotients 1: width 32, height 40, clipped"},
                 {200, 100, {0, 8, 32, 16}, "wide"},
                 {20, 100, {13, 0, 6, 32}, "tall: height 32"},
                 {10, 6, {11, 13, 10, 6}, "fits: its own size, centred"},
                 {32, 32, {0, 0, 32, 32}, "exactly the canvas"}};
    for (const auto& c : cases) {
        // Coverage fills the whole image, so the black area equals the place where the picture was
        // drawn.
        const auto record = bitmapPreset(coverageImage(c.w, c.h, QRect(0, 0, c.w, c.h)));
        const QImage thumb = renderBitmapThumb(*record, 32);
        ASSERT_EQ(thumb.size(), QSize(32, 32)) << c.why;
        EXPECT_EQ(blackArea(thumb), c.drawn & QRect(0, 0, 32, 32)) << c.why;
    }
    // No coverage shows white; no image gives no picture.
    const auto empty = bitmapPreset(coverageImage(8, 8, QRect()));
    EXPECT_TRUE(blackArea(renderBitmapThumb(*empty, 32)).isNull());
    auto none = JQ::DataBrushParaBase::create(3);
    none->setImage(nullptr);
    // A missing image must give a null QImage, unlike the empty image above, which gives a white
    // one.
    EXPECT_TRUE(renderBitmapThumb(*none, 32).isNull());
}

struct BitmapPageFixture {
    explicit BitmapPageFixture(int presets) {
        for (int i = 0; i < presets; ++i)
            list.append(bitmapPreset(coverageImage(4, 4, {0, 0, 2, 2})));
        // The first preset is current; an empty list has no current one, marked by -1.
        list.setCurrent(presets ? 0 : -1);
        page.setHost(&host);
        // The page gets plain pointers; the fixture keeps ownership of brush and list.
        page.attachBrush(brush.get(), &list);
    }
    CountingPenHost host;
    CpPenBitmapBox page{nullptr};
    JQ::ArrayBrushParaBitmap list;
    std::unique_ptr<JQ::DataBrushParaBase> brush = JQ::DataBrushParaBase::create(3);
};

TEST(PenBitmapPage, ThirteenPresetsMakeThreeRows) {
    // Twelve presets fill two rows of six exactly, so the thirteenth has to open the third row.
    BitmapPageFixture f(12);
    f.page.grid()->insertPreset(bitmapPreset(coverageImage(4, 4, {})), -1);
    EXPECT_EQ(f.page.grid()->rows(), 3);
    f.page.grid()->insertPreset(bitmapPreset(coverageImage(4, 4, {})), -1);
    // The list goes from 13 to 14 and back to 13, which still needs three rows; the scroll bar
    // then ends at the last row's index, 2.
    f.page.runPenCommand(kPenCmdDeleteBrush);
    EXPECT_EQ(f.list.count(), 13);
    EXPECT_EQ(f.page.grid()->rows(), 3);
    EXPECT_EQ(penControl<QScrollBar>(f.page, 2792)->maximum(), 2);
}

TEST(PenBitmapPage, PickingShowsAmplitudesAndCopiesTheImage) {
    BitmapPageFixture f(2);
    JQ::DataBrushParaBase* second = f.list.at(1);
    second->setAmplitudeHeight(12);
    second->setAmplitudeWidth(40);
    // A stored 2 shows as checked, but the box itself writes only 0 and 1: the two clicks below
    // store 0, then 1.
    second->setRotate(2);
    second->setImage(coverageImage(6, 3, {0, 0, 6, 3}));
    ASSERT_TRUE(f.page.grid()->selectPreset(1));
    // The test delivers the picked notification itself, so the page's handler is what fills the
    // controls and the brush.
    f.page.onNotify(CpPenBitmapBox::kGridId, [] {
        static platform::NotifyHeader hdr;
        hdr.code = CcPresetGrid::kPicked;
        return hdr;
    }());
    EXPECT_EQ(penControl<QLabel>(f.page, 2809)->text(), "12");
    EXPECT_EQ(penControl<FCustomSimpleSlider2>(f.page, 2807)->value[0], 12);
    EXPECT_EQ(penControl<QLabel>(f.page, 2817)->text(), "40");
    EXPECT_EQ(penControl<FCustomSimpleSlider2>(f.page, 2815)->value[0], 40);
    auto* rotate = penControl<QCheckBox>(f.page, 2803);
    EXPECT_TRUE(rotate->isChecked());
    ASSERT_NE(f.brush->image(), nullptr);
    // The brush must hold its own image, not share the preset's. The width 6 proves where it came
    // from, as the fixture's images are 4 wide.
    EXPECT_NE(f.brush->image(), second->image());
    EXPECT_EQ(f.brush->image()->width, 6);
    EXPECT_EQ(f.brush->amplitudeWidth(), 40);
    rotate->click();
    EXPECT_EQ(second->rotate(), 0);
    EXPECT_EQ(f.brush->rotate(), 0);
    rotate->click();
    EXPECT_EQ(second->rotate(), 1);
    // A preset without an image keeps the brush's image.
    JQ::FBitmap* kept = f.brush->image();
    f.list.at(0)->setImage(nullptr);
    f.page.grid()->selectPreset(0);
    f.page.syncToolBrush();
    EXPECT_EQ(f.brush->image(), kept);
}

TEST(PenBitmapPage, AmplitudeAndStepSlidersStoreAndRebuildAtRelease) {
    BitmapPageFixture f(1);
    // Taken after the fixture's setup, so only rebuilds caused by the slider count.
    const int before = f.host.rebuilds;
    auto* height = penControl<FCustomSimpleSlider2>(f.page, 2807);
    height->value[0] = 30;
    // A value change reaches the preset and the label at once; the rebuild waits for the end
    // notification sent below.
    height->sendNotify(FCustomSimpleSlider::kValueChanged);
    EXPECT_EQ(f.list.at(0)->amplitudeHeight(), 30);
    EXPECT_EQ(penControl<QLabel>(f.page, 2809)->text(), "30");
    EXPECT_EQ(f.host.rebuilds, before);
    height->sendNotify(FCustomSimpleSlider::kEnd);
    EXPECT_EQ(f.host.rebuilds, before + 1);
    penControl<QLineEdit>(f.page, 2802)->setText("250");
    // The typed 250 is limited to 100 before it is stored, in the preset as well as in the tool's
    // brush.
    EXPECT_EQ(f.list.at(0)->step(), 100);
    EXPECT_EQ(f.brush->step(), 100);
}

}  // namespace
