#include "ui/controls/slider_custom_color.h"
#include "ui/controls/slider_custom_simple2.h"

#include "platform/controls/system_colors.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {

// Paints the ramp red when asked and records every code it receives.
class RampPaintingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        codes.push_back(hdr.code);
        if (hdr.code != 1) return;
        const auto& record = platform::notifyRecord<platform::SliderNotify>(hdr);
        rampRects.push_back(record.extraRect);
        static_cast<QPainter*>(record.extra)->fillRect(record.extraRect, Qt::red);
    }
    std::vector<uint32_t> codes;
    std::vector<QRect> rampRects;
};

TEST(CustomColorSlider, SendsOnlyTheRampRequestWhenPaintedAndDrawsTheRampThere) {
    RampPaintingParent parent;
    parent.resize(140, 40);
    FCustomColorSlider slider(&parent, 1300);
    slider.setGeometry(0, 0, 120, 30);
    const QImage image = slider.grab().toImage();
    ASSERT_FALSE(parent.codes.empty());
    for (uint32_t code : parent.codes) EXPECT_EQ(code, 1u);
    // Track (5, 0)-(115, 22); ramp is that shrunk by 2; the thumb strip lies at rows 22..29.
    ASSERT_EQ(parent.rampRects.size(), parent.codes.size());
    EXPECT_EQ(parent.rampRects.front(), QRect(7, 2, 106, 18));
    EXPECT_EQ(slider.rampRect().toQRect(), QRect(7, 2, 106, 18));
    EXPECT_EQ(QColor(image.pixel(60, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(7, 2)), QColor(Qt::red));
    EXPECT_NE(QColor(image.pixel(6, 2)), QColor(Qt::red));
    // Thumb at value 0 points up at the ramp from row 22: body face colour at p = 6.
    EXPECT_EQ(QColor(image.pixel(6, 22 + 4)), platform::sysColor(platform::COLOR_BTNFACE));
}

TEST(CustomSimpleSlider2, FillsItsFaceAndDrawsAThreeToneGroove) {
    RampPaintingParent parent;
    parent.resize(140, 40);
    FCustomSimpleSlider2 slider(&parent, 1301);
    slider.setGeometry(0, 0, 120, 24);
    slider.value[0] = 255;  // thumb out of the way at the right end
    const QImage image = slider.grab().toImage();
    EXPECT_TRUE(parent.codes.empty());
    // Track (5, 0)-(115, 4): highlight row 2, shadow row 0 at its left column, black row 1.
    EXPECT_EQ(QColor(image.pixel(30, 2)), platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(QColor(image.pixel(5, 1)), platform::sysColor(platform::COLOR_BTNSHADOW));
    EXPECT_EQ(QColor(image.pixel(30, 0)), platform::sysColor(platform::COLOR_BTNSHADOW));
    EXPECT_EQ(QColor(image.pixel(30, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(30, 3)), platform::sysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(QColor(image.pixel(1, 20)), platform::sysColor(platform::COLOR_BTNFACE));
}

}  // namespace
