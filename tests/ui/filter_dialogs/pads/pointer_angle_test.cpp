// The dials' pointer rule: directions from the centre, halves rounded up, and the centre taken
// as left + width / 2.
#include <gtest/gtest.h>

#include "ui/filter_dialogs/pads/pointer_angle.h"

namespace {

TEST(PadPointerAngle, DirectionsFromTheCentre) {
    struct Case {
        QPoint pointer;
        int32_t want;
        const char* why;
    };
    const QPoint c(50, 50);
    const Case cases[] = {
        {{30, 50}, 0, "left of the centre"},
        {{50, 30}, 90, "above"},
        {{70, 50}, 180, "right"},
        {{50, 70}, 270, "below: negative turns gain 360"},
        {{30, 30}, 45, "upper left"},
        {{70, 70}, 225, "lower right"},
        {{50, 50}, 0, "the centre itself"},
        // atan2(1, 100) = 0.5729...: rounds to 1; atan2(-1, 100) = -0.57 + 360 = 359.43 -> 359.
        {{150, 49}, 179, "just above the right"},
        {{-50, 51}, 359, "just below the left never reaches 360"},
    };
    for (const Case& k : cases) EXPECT_EQ(pointerWholeDegrees(c, k.pointer), k.want) << k.why;
}

TEST(PadPointerAngle, HalvesGoUp) {
    EXPECT_EQ(roundHalfUp(10.5), 11);
    EXPECT_EQ(roundHalfUp(-10.5), -10);
    EXPECT_EQ(roundHalfUp(10.49), 10);
    EXPECT_EQ(roundHalfUp(359.5), 360);
}

TEST(PadPointerAngle, CentreAndSquareOfARectangle) {
    // Right and bottom are excluded: a 4-wide rectangle at 10 has its centre at 12.
    EXPECT_EQ(padCentre(QRect(10, 20, 4, 7)), QPoint(12, 23));
    EXPECT_EQ(padSquareIn(QRect(0, 0, 100, 60)), QRect(20, 0, 60, 60));
    EXPECT_EQ(padSquareIn(QRect(5, 5, 31, 40)), QRect(5, 9, 31, 31));
}

}  // namespace
