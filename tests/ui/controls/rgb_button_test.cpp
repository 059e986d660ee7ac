/*
 * Compares grabs of a colour button with reference images drawn from its geometry, for the raised
 * and pressed states, with and without a colour. One button goes through all four steps in order,
 * and the down state and the stored colour carry over from one step to the next.
 */
#include "ui/controls/rgb_button.h"

#include "owner_drawn_button_test_support.h"

#include <gtest/gtest.h>

namespace {

namespace odt = owner_drawn_test;

// A 24 x 24 button: the two-pixel edge, the well's edge on pixels 4..19 (5..20 pressed) and a
// 14 x 14 inside, white with both diagonals or the colour's high bytes.
QImage rgbReference(bool pressed, const QColor* colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(odt::sys(platform::COLOR_BTNFACE));
    const QColor light = odt::sys(platform::COLOR_BTNHIGHLIGHT);
    const QColor light3d = odt::sys(platform::COLOR_3DLIGHT);
    const QColor shadow = odt::sys(platform::COLOR_BTNSHADOW);
    const QColor dark = odt::sys(platform::COLOR_3DDKSHADOW);
    // Pressing swaps the light and dark sides of both rings, so the button looks sunken.
    if (pressed) {
        odt::edge(image, 0, 0, 23, 23, dark, light);
        odt::edge(image, 1, 1, 22, 22, shadow, light3d);
    } else {
        odt::edge(image, 0, 0, 23, 23, light, dark);
        odt::edge(image, 1, 1, 22, 22, light3d, shadow);
    }
    const int o = pressed ? 1 : 0;
    odt::edge(image, 4 + o, 4 + o, 19 + o, 19 + o, shadow, light);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            QColor c = colour != nullptr ? *colour : QColor(Qt::white);
            // With 14 pixels a side the diagonals share no pixel; they meet in a black 2 x 2 block
            // at 6 and 7.
            if (colour == nullptr && (x == y || x == 13 - y)) c = Qt::black;
            image.setPixel(5 + o + x, 5 + o + y, c.rgb());
        }
    }
    return image;
}

TEST(RGBButton, WellShowsTheCrossUntilItHasAColour) {
    CRGBButton button;
    button.resize(24, 24);
    EXPECT_EQ(button.hasColor, 0);
    EXPECT_EQ(odt::grabbed(button), rgbReference(false, nullptr));

    // The channels have 16 bits and the well shows the high byte, cut and not rounded: 0x12FF
    // gives 0x12, not 0x13.
    button.setColor(0x12FF, 0xAB00, 0xFFFF);
    EXPECT_EQ(button.hasColor, 1);
    const QColor high(0x12, 0xAB, 0xFF);
    EXPECT_EQ(odt::grabbed(button), rgbReference(false, &high));

    button.setDown(true);
    EXPECT_EQ(odt::grabbed(button), rgbReference(true, &high));

    button.setHasColor(0);
    EXPECT_EQ(odt::grabbed(button), rgbReference(true, nullptr));
    EXPECT_EQ(button.red, 0x12FF) << "the colour is kept for later";
}

}  // namespace
