// The ruler controls and their bars: tick pixels of a grab against the tick lengths (T, T/3, T/5
// from the outer edge), repaint only on a changed scale, the bars' layout.
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "platform/controls/system_colors.h"
#include "ui/controls/gauge.h"

namespace {

class MeterPaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Rows (horizontal) or columns (vertical) that are black at one position along the ruler.
int meterBlackRun(const QImage& image, int position, bool horizontal, int thickness) {
    int black = 0;
    for (int i = 0; i < thickness; ++i) {
        const QRgb px = horizontal ? image.pixel(position, i) : image.pixel(i, position);
        if (qGray(px) < 64) ++black;
    }
    return black;
}

TEST(Meter, TickLengthsInGrab) {
    for (bool horizontal : {true, false}) {
        std::unique_ptr<Cmeter> meter;
        if (horizontal) {
            meter = std::make_unique<CmeterH>();
            meter->resize(400, 16);
        } else {
            meter = std::make_unique<CmeterV>();
            meter->resize(16, 400);
        }
        const QImage image = meter->grab().toImage();
        // zoom 1 in pixels: long every 50, medium every 10, short every 5; none between.
        const int bottom = 15;
        EXPECT_EQ(meterBlackRun(image, 27, horizontal, 16), 0) << horizontal;
        const QRgb at27 = horizontal ? image.pixel(27, bottom) : image.pixel(bottom, 27);
        EXPECT_EQ(QColor(at27), platform::sysColor(platform::COLOR_SCROLLBAR));
        EXPECT_EQ(meterBlackRun(image, 15, horizontal, 16), 16 / 5) << horizontal;
        EXPECT_EQ(meterBlackRun(image, 30, horizontal, 16), 16 / 3) << horizontal;
        if (horizontal) {
            EXPECT_EQ(meterBlackRun(image, 100, horizontal, 16), 16);
        }
    }
}

TEST(Meter, RepaintsOnlyOnAChangedScale) {
    CmeterH meter;
    meter.resize(200, 16);
    meter.show();
    QApplication::processEvents();
    MeterPaintCounter counter;
    meter.installEventFilter(&counter);

    meter.setScale(0, 0.0f, 1.0f, 72);  // the defaults
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    for (float zoom : {0.0f, -2.0f, std::nanf(""), INFINITY}) meter.setScale(1, 5.0f, zoom, 300);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(meter.scale().unit, RulerUnit::pixels);

    meter.setScale(1, 5.0f, 2.0f, 300);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(meter.scale().resolution, 300);
}

TEST(Meter, NegativeOriginLabelsWithoutSign) {
    CmeterH meter;
    meter.resize(300, 16);
    meter.setScale(0, -100.0f, 1.0f, 72);
    bool sawLeftOfZero = false;
    for (const RulerTick& t : meter.ticks())
        if (t.kind == RulerTickKind::longTick && t.position == 50) sawLeftOfZero = t.label == -50;
    EXPECT_TRUE(sawLeftOfZero);
    // The drawn label "50" left of zero carries no minus: the pixels just before the digits stay
    // clear.
    const QImage image = meter.grab().toImage();
    const QImage plain = [] {
        CmeterH reference;
        reference.resize(300, 16);
        reference.setScale(0, 0.0f, 1.0f, 72);  // +50 at the same place
        return reference.grab().toImage();
    }();
    EXPECT_EQ(image.copy(50, 0, 40, 16), plain.copy(50, 0, 40, 16));
}

TEST(Gauge, BarsPlaceTheirRulers) {
    QWidget frame;
    CGaugeH top(&frame);
    CGaugeV left(&frame);
    top.resize(300, kGaugeThickness);
    left.resize(kGaugeThickness, 240);
    frame.show();
    QApplication::processEvents();
    EXPECT_EQ(top.meter().geometry(), QRect(0, 2, 300, 16));
    EXPECT_EQ(left.meter().geometry(), QRect(2, 0, 16, 240));
    EXPECT_EQ(top.id(), 114u);
    EXPECT_EQ(left.id(), 112u);
    EXPECT_EQ(top.marker().size(), QSize(1, 10));
    EXPECT_EQ(left.marker().size(), QSize(10, 1));
    top.setScale(1, 0.0f, 2.0f, 150);
    EXPECT_EQ(top.meter().scale().unit, RulerUnit::millimetres);
    EXPECT_EQ(top.meter().scale().zoom, 2.0f);
}

}  // namespace
