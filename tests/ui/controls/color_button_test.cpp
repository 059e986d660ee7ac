#include "ui/controls/color_button.h"

#include "platform/controls/system_colors.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorButton, FortyByTwentyShowsATwentyEightByEightSunkenSwatch) {
    QWidget parent;
    FColorButton button;
    button.setColor(0x0000FF);  // red, before attach: only stored
    EXPECT_FALSE(button.swatch().has_value());
    EXPECT_EQ(button.color(), 0x0000FFu);
    button.resize(40, 20);
    ASSERT_TRUE(button.attach(2857, &parent));
    ASSERT_TRUE(button.swatch().has_value());
    const QImage& image = *button.swatch();
    ASSERT_EQ(image.size(), QSize(40, 20));

    // Reference drawn from the geometry: face with a highlight outline; the swatch from (6, 6) to
    // (33, 13) inclusive: shadow on its left and top, highlight on its right and bottom, red
    // inside.
    const QColor face = platform::sysColor(platform::COLOR_BTNFACE);
    const QColor light = platform::sysColor(platform::COLOR_BTNHIGHLIGHT);
    const QColor shadow = platform::sysColor(platform::COLOR_BTNSHADOW);
    QImage expected(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            QColor c = face;
            if (x == 0 || y == 0 || x == 39 || y == 19) c = light;
            if (x >= 6 && x <= 33 && y >= 6 && y <= 13) {
                c = (x == 6 || y == 6) ? shadow : (x == 33 || y == 13) ? light : QColor(255, 0, 0);
            }
            expected.setPixel(x, y, c.rgb());
        }
    }
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected);

    button.setColor(0xFF0000);  // blue repaints the swatch
    EXPECT_EQ(QColor(button.swatch()->pixel(20, 10)), QColor(0, 0, 255));
}

TEST(ColorButton, AttachNeedsAParent) {
    FColorButton orphan;
    EXPECT_FALSE(orphan.attach(1, nullptr));
    EXPECT_FALSE(orphan.swatch().has_value());
}

}  // namespace
