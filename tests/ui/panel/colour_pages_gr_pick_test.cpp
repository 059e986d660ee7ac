// The gradation picker page: the strip's ends and colour space, picking by click and drag, the
// value texts and what a pick does to the drawing colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/prefs/zud_regist.h"
#include "colour_pages_rig.h"
#include "ui/panel/colour/pages/colour_pages.h"
#include "ui/panel/colour/pages/cp_color_gr_pick_box.h"

namespace {

using namespace colour_pages_test;

class GrPickPageTest : public ::testing::Test {
  protected:
    GrPickPageTest() {
        page.onPageNotify = [this](int id, int code) {
            EXPECT_EQ(id, 837);
            codes.push_back(code);
        };
    }
    PanelRig rig;
    CpColorGrPickBox page{rig.model, nullptr};
    std::vector<int> codes;
};

TEST(GrPickValueText, FollowsTheValueFormat) {
    struct Case {
        int32_t value, format;
        const char* text;
    };
    const Case cases[] = {{65535, 1, "255.255"}, {256, 1, "1.000"}, {0x1205, 1, "18.005"},
                          {65535, 2, "255"},     {255, 2, "0"},     {65535, 0, "65535"},
                          {300, 7, "300"}};
    for (const Case& c : cases)
        EXPECT_EQ(CpColorGrPickBox::valueText(c.value, c.format), c.text)
            << c.value << " " << c.format;
}

TEST_F(GrPickPageTest, LoadPicksTheLeftEndAndTellsNobody) {
    page.setColors(rgbSpec(65535, 0, 0), rgbSpec(0, 0, 65535));
    EXPECT_TRUE(codes.empty());
    // Colour A as the strip renders its first column.
    JQ::ColorSpec picked = page.picked();
    const JQ::FColor16 left = page.strip().colorAt(0, 0);
    EXPECT_EQ(picked.red(), left.red);
    EXPECT_EQ(picked.blue(), left.blue);
    EXPECT_NEAR(picked.red(), 65535, 200);
    EXPECT_NEAR(picked.blue(), 0, 200);
    // The RGB ramp at column x is near a + (b - a) x / width.
    const int w = page.strip().width();
    for (int x : {0, w / 4, w / 2, w - 1}) {
        const JQ::FColor16 c = page.strip().colorAt(x, 10);
        const double t = static_cast<double>(x) / w;
        EXPECT_NEAR(c.red, 65535 * (1 - t), 65535 * 0.02) << x;
        EXPECT_NEAR(c.blue, 65535 * t, 65535 * 0.02) << x;
        EXPECT_EQ(c.alpha, 0xFFFF);
    }
}

TEST_F(GrPickPageTest, ColourSpaceChangesTheRampsMiddle) {
    page.setColors(rgbSpec(65535, 0, 0), rgbSpec(0, 0, 65535));
    const int middle = page.strip().width() / 2;
    auto brightest = [&] {
        const JQ::FColor16 c = page.strip().colorAt(middle, 5);
        return std::max({c.red, c.green, c.blue});
    };
    EXPECT_LT(brightest(), 34000);  // RGB: half red and half blue
    page.colorSpaceCombo().setCurrentIndex(page.colorSpaceCombo().findText("HLS1"));
    EXPECT_EQ(page.colorSpaceCombo().currentData().toInt(), 1);
    EXPECT_GT(brightest(), 50000);  // a hue between them, near full strength
    EXPECT_EQ(codes, std::vector<int>{CpColorGrPickBox::codePicked});
}

TEST_F(GrPickPageTest, DragOutsideTheStripStopsPickingUntilItReturns) {
    page.setColors(rgbSpec(0, 0, 0), rgbSpec(65535, 65535, 65535));
    CcGrPickerView& strip = page.strip();
    sendMouse(strip, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(strip.picking());
    sendMouse(strip, QEvent::MouseMove, {200, 10}, Qt::NoButton, Qt::LeftButton);
    const int32_t at200 = JQ::ColorSpec(page.picked()).red();
    EXPECT_EQ(codes.size(), 2u);
    sendMouse(strip, QEvent::MouseMove, {100, -4}, Qt::NoButton, Qt::LeftButton);
    sendMouse(strip, QEvent::MouseMove, {300, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(JQ::ColorSpec(page.picked()).red(), at200);
    sendMouse(strip, QEvent::MouseMove, {50, 20}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_LT(JQ::ColorSpec(page.picked()).red(), at200);
    sendMouse(strip, QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(strip.picking());
    sendMouse(strip, QEvent::MouseMove, {60, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(codes.size(), 3u);
    // The edits show the picked colour.
    EXPECT_EQ(
        page.valueEdit(0).text(),
        CpColorGrPickBox::valueText(JQ::ColorSpec(page.picked()).red(), getRegist().valueFormat));
}

TEST_F(GrPickPageTest, ReloadAsksAndUnwiredPageUsesThePanel) {
    page.reloadButton().click();
    EXPECT_EQ(codes, std::vector<int>{CpColorGrPickBox::codeReload});

    CpColorGrPickBox alone(rig.model, nullptr);
    rig.model.colour().setColor1(rgbSpec(0, 65535, 0));
    rig.model.colour().setColor2(rgbSpec(0, 0, 0));
    alone.reloadButton().click();  // takes the panel's colours
    EXPECT_NEAR(JQ::ColorSpec(alone.picked()).green(), 65535, 200);
    sendMouse(alone.strip(), QEvent::MouseButtonPress, {alone.strip().width() - 1, 3},
              Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(rig.model.colour().block().kind, JQ::colorKindSolid);
    JQ::ColorSpec c1;
    rig.model.colour().color1(c1);
    EXPECT_LT(c1.green(), 65535 / 50);
}

TEST_F(GrPickPageTest, ApplyMakesASolidColour) {
    page.setColors(rgbSpec(100, 200, 300), rgbSpec(100, 200, 300));  // one colour throughout
    JQ::DataColorParaBase record;
    record.colorBlock().kind = JQ::colorKindGradient;
    EXPECT_TRUE(page.applyTo(&record));
    EXPECT_EQ(record.block().kind, JQ::colorKindSolid);
    JQ::ColorSpec c;
    record.color1(c);
    // The strip holds 8 bits: 100 and 200 keep 0, 300 keeps 1, read back as 1 x 257.
    EXPECT_EQ(c.red(), 0);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(c.blue(), 257);
    // Pure ends come back exactly, whatever the ramp's 16-bit steps give between them.
    page.setColors(rgbSpec(0, 65535, 0), rgbSpec(65535, 65535, 65535));
    EXPECT_EQ(JQ::ColorSpec(page.picked()).red(), 0);
    EXPECT_EQ(JQ::ColorSpec(page.picked()).green(), 65535);
    EXPECT_EQ(JQ::ColorSpec(page.picked()).blue(), 0);
}

// Every page of this folder is made by the registry's maker under its dialog id.
TEST(ColourPageMakers, MakeEachPageByItsIndex) {
    PanelRig rig;
    TempFolder dir;
    // The sample pages keep their files in Env: here a folder of the test's own.
    const char* before = std::getenv("LUMICRAFT_ENV");
    const std::string previous = before ? before : "";
    ::setenv("LUMICRAFT_ENV", dir.path.c_str(), 1);
    const int dialogIds[8] = {835, 0, 837, 838, 839, 840, 841, 842};
    for (int page = 0; page < 8; ++page) {
        SCOPED_TRACE(page);
        ColourPageMaker make = colourPageMaker(page);
        if (dialogIds[page] == 0) {
            EXPECT_EQ(make, nullptr);
            continue;
        }
        ASSERT_NE(make, nullptr);
        QWidget parent;
        QWidget* made = make(rig.model, &parent);
        EXPECT_EQ(made->parent(), &parent);
        EXPECT_EQ(made->objectName(), QString::number(dialogIds[page]));
    }
    EXPECT_EQ(colourPageMaker(8), nullptr);
    EXPECT_EQ(colourPageMaker(-1), nullptr);
    if (before)
        ::setenv("LUMICRAFT_ENV", previous.c_str(), 1);
    else
        ::unsetenv("LUMICRAFT_ENV");
}

}  // namespace
