// The colour picker: HSV to RGB with out-of-range hues, the numbers its edits show and read in
// every value format, planes and ramps pixel for pixel against the rules written out here, picks,
// the marker's pen, and the page itself: edits, model switches, history and notifications.
#include "ui/panel/colour/picker/color_picker_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "app/prefs/zud_regist.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/display/display_settings.h"
#include "platform/controls/control_notify.h"
#include "tools/params/data_color_para_base.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_color.h"
#include "ui/panel/colour/picker/color_picker_frame.h"
#include "ui/panel/colour/picker/picker_math.h"

namespace colour_picker_test {

// HSV to 8-bit RGB as written out for the picker: single-precision sector rule.
std::array<int32_t, 3> referenceHsv8(float h, float s, float v) {
    // The factor lies slightly above 1/60, so hue 60 reaches sector 1 instead of falling just
    // short of it. The hue must be in 0..359 here: nothing wraps it, and 360 would index past the
    // six rows.
    const float f = h * 0.016666668f;
    const int sector = static_cast<int>(f);
    // Rows are the pure colours of the six sectors at full saturation and brightness. They are
    // computed for the same f, but only the row of the hue's own sector is meaningful. Hue 30
    // gives f = 0.5, row 0 and (255, 127.5, 0).
    const float p[6][3] = {{255, 255 * f, 0},       {255 * (2 - f), 255, 0},
                           {0, 255, 255 * (f - 2)}, {0, 255 * (4 - f), 255},
                           {255 * (f - 4), 0, 255}, {255, 0, 255 * (6 - f)}};
    // Missing saturation lifts each channel towards 255, brightness then scales it, and adding 0.5
    // before the cast rounds. With hue 200, saturation 40 and brightness 70, row 3 has red 0 and
    // green 170: red becomes 0.7 * 153 = 107.1, so 107, and green 0.7 * 221 = 154.7, so 155.
    std::array<int32_t, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] =
            int32_t((v / 100) * (p[sector][i] + (1 - s / 100) * (255 - p[sector][i])) + 0.5f);
    return out;
}

uint32_t rgbPixel(int r, int g, int b) {
    // Opaque alpha is included because QImage::pixel returns it too, and the tests compare whole
    // values.
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The same through the display's current colour mode, as the planes are shown.
uint32_t shownPixel(int r, int g, int b) {
    // The conversion takes and returns red in the lowest byte, the reverse of a QImage pixel, so
    // the channels are swapped on the way in and again on the way out.
    const uint32_t bgr =
        JQ::convertToDisplayRGB(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16, -1);
    return rgbPixel(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

TEST(ColourPickerMath, HsvToRgbTakesAnyHueIntoTheSixSectors) {
    // NaN needs a case of its own: it fails every ordered comparison, so range checks alone may
    // let it through to the sector index.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float h, s, v;
        std::array<int32_t, 3> want;
        const char* why;
    } cases[] = {
        {0, 100, 100, {255, 0, 0}, "red"},
        {60, 100, 100, {255, 255, 0}, "60 falls in sector 1 by the single-precision factor"},
        {120, 100, 100, {0, 255, 0}, "green"},
        {240, 100, 100, {0, 0, 255}, "blue"},
        {0, 0, 50, {128, 128, 128}, "grey: 127.5 rounds up"},
        {360, 100, 100, {255, 0, 0}, "a full turn is sector 0, not a seventh sector"},
        {nan, 100, 100, {255, 0, 0}, "NaN counts as 0"},
        {-120, 100, 100, {0, 0, 255}, "negative hues wrap"},
        {0, 150, 180, {255, 0, 0}, "saturation and brightness clamp to 100"},
        {0, -5, -5, {0, 0, 0}, "and to 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(hsvToRgb8(c.h, c.s, c.v), c.want) << c.why;
    // A hue a file may bring stays inside the table.
    const auto far = hsvToRgb8(1e9f, 100, 100);
    // Only the range is checked. Near 1e9 neighbouring floats are 64 apart, so the hue within the
    // turn carries no meaning.
    for (int32_t ch : far) EXPECT_TRUE(ch >= 0 && ch <= 255);
}

TEST(ColourPickerMath, EditTextsAndReadBack) {
    // The dotted form writes the high and the low byte: 33023 is 128 * 256 + 255. The 8-bit form
    // writes only the high byte, 0x12 = 18 for 0x1234, and on an 8-bit display that happens even
    // when the format asks for 16 bits.
    EXPECT_EQ(rgbEditText(128 * 256 + 255, true, valueFormatDotted), "128.255");
    EXPECT_EQ(rgbEditText(0x1234, true, valueFormat16), "4660");
    EXPECT_EQ(rgbEditText(0x1234, true, valueFormat8), "18");
    EXPECT_EQ(rgbEditText(0x1234, false, valueFormat16), "18");
    // Dotted text is whole * 256 plus the fraction read as thousandths and limited to 255, so
    // "1.5" gives 256 + 255 = 511. 8-bit numbers are multiplied by 257, which takes 255 to exactly
    // 65535. Limits apply before the result is used, so nothing wraps round on long or huge input.
    struct Case {
        const char* text;
        bool display16;
        int32_t format;
        int32_t want;
        const char* why;
    } cases[] = {
        {"1.5", true, valueFormatDotted, 511, "the fraction 500 clamps to 255"},
        {"300", false, valueFormat16, 65535, "8-bit display above 255"},
        {"-4", false, valueFormat16, 0, "8-bit display below 0"},
        {"100", false, valueFormat16, 25700, "8-bit numbers scale by 257"},
        {"100", true, valueFormat8, 25700, "format 2 reads 8-bit numbers"},
        {"70000", true, valueFormat16, 65535, "16-bit numbers clamp"},
        {"99999999999999999999", true, valueFormat16, 65535, "a long number saturates"},
        {"-99999999999999999999", false, valueFormat16, 0, "and negative ones too"},
        {"256.0", true, valueFormatDotted, 65535, "whole part above 255"},
        {"", true, valueFormatDotted, 0, "empty"},
        {"inf", true, valueFormatDotted, 0, "infinity reads 0"},
        {"nan", true, valueFormatDotted, 0, "NaN reads 0"},
        {"1e300", true, valueFormatDotted, 65535, "huge but finite"},
        {"inf", false, valueFormat16, 0, "not a number"},
        {"12", true, 7, 0, "an unknown format"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readRgbText(c.text, c.display16, c.format), c.want) << c.why;
    EXPECT_EQ(readCmykText("50"), 32768);  // 50 x 655.35 + 0.5
    EXPECT_EQ(readCmykText("150"), 65535);
    EXPECT_EQ(readCmykText("-3"), 0);
    // The second argument picks the component and with it the limit: hue stops at 359, brightness
    // at 100.
    EXPECT_EQ(readHsvText("400", 0), 359);
    EXPECT_EQ(readHsvText("400", 2), 100);
    // 50 % survives the round trip: it is read as 32768 and shown as 50 again.
    EXPECT_EQ(cmykPercent(32768), 50);
    EXPECT_EQ(cmykPercent(65535), 100);
}

TEST(ColourPickerMath, RgbAndHsvPlanesPixelForPixel) {
    PickerComponents c;
    // The low bytes are zero, so the fixed channels of the planes are simply the high bytes 0x7F,
    // 0x10 and 0x20.
    c.red = 0x7F00, c.green = 0x1000, c.blue = 0x2000;
    c.hue = 200, c.saturation = 40, c.brightness = 70;
    for (int mode : {1, 2, 3}) {
        const QImage plane = makePlane(mode, c);
        ASSERT_EQ(plane.size(), QSize(256, 256));
        // 255 is a multiple of both 5 and 3, so the sampling stays short but still includes the
        // last row and column.
        for (int j = 0; j < 256; j += 5)
            for (int i = 0; i < 256; i += 3) {
                int r = 0x7F, g = 0x10, b = 0x20;
                if (mode == 1) b = i, g = j;
                if (mode == 2) b = i, r = j;
                if (mode == 3) r = i, g = j;
                // Image row 0 is the top, so the vertical component grows upwards: j = 255 is
                // compared with row 0.
                ASSERT_EQ(plane.pixel(i, 255 - j), shownPixel(r, g, b))
                    << mode << " " << i << "," << j;
            }
    }
    for (int mode : {4, 5, 6}) {
        const QImage plane = makePlane(mode, c);
        // Saturation and brightness take one pixel per percent, 0 to 100. Hue takes one column for
        // three degrees, so 120 columns run from 0 to 357.
        ASSERT_EQ(plane.size(), QSize(mode == 4 ? 101 : 120, 101));
        for (int j = 0; j < 101; ++j)
            for (int i = 0; i < plane.width(); ++i) {
                float h = 200, s = 40, v = 70;
                if (mode == 4) s = float(i), v = float(j);
                if (mode == 5) h = float(3 * i), v = float(j);
                if (mode == 6) h = float(3 * i), s = float(j);
                const auto want = referenceHsv8(h, s, v);
                ASSERT_EQ(plane.pixel(i, 100 - j), shownPixel(want[0], want[1], want[2]))
                    << mode << " " << i << "," << j;
            }
    }
    // Modes 1 to 9 have a plane; the numbers on either side give a null image instead of a wrong
    // one.
    EXPECT_TRUE(makePlane(0, c).isNull());
    EXPECT_TRUE(makePlane(10, c).isNull());
}

// Inks to RGB by a rule of the test's own: each ink takes its channel down linearly, black all.
void testInks(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t& r, uint16_t& g,
              uint16_t& b) {
    // Blue is halved to leave room for the black share: at most 32767 + 16383 = 49150, so the sum
    // cannot overflow 16 bits.
    r = uint16_t(65535 - c), g = uint16_t(65535 - m), b = uint16_t((65535 - y) / 2 + k / 4);
}

TEST(ColourPickerMath, CmykPlanesGoThroughTheInstalledInks) {
    // The converters are global state. With a rule this unlike real inks, matching pixels prove
    // that the planes call the installed converter and not a built-in formula.
    JQ::setColorConverters(testInks, nullptr);
    PickerComponents c;
    c.cyan = 0x3000, c.magenta = 0x5000, c.yellow = 0x7000, c.black = 0x0800;
    for (int mode : {7, 8, 9}) {
        const QImage plane = makePlane(mode, c);
        ASSERT_EQ(plane.size(), QSize(256, 256));
        for (int j = 0; j < 256; j += 7)
            for (int i = 0; i < 256; i += 5) {
                int cy = 0x3000, ma = 0x5000, ye = 0x7000;
                // The axes step by 256, so the last column or row stands for 65280 rather than
                // full ink.
                if (mode == 7) ma = i * 256, ye = j * 256;
                if (mode == 8) cy = i * 256, ye = j * 256;
                if (mode == 9) cy = i * 256, ma = j * 256;
                // Channels come down to 8 bits by dropping the low byte, without rounding: cyan
                // 0x3000 leaves 53247, which is 207. The black part adds 0x0800 / 4 = 512 to blue
                // before the shift.
                const int r = (65535 - cy) >> 8, g = (65535 - ma) >> 8,
                          b = ((65535 - ye) / 2 + 0x0800 / 4) >> 8;
                ASSERT_EQ(plane.pixel(i, 255 - j), shownPixel(r, g, b))
                    << mode << " " << i << "," << j;
            }
    }
    // Takes the test inks out again so that later tests do not convert with them.
    JQ::setColorConverters(nullptr, nullptr);
}

TEST(ColourPickerMath, RampsPixelForPixel) {
    PickerComponents c;
    c.red = 0x4000, c.green = 0x8000, c.blue = 0xC000;
    c.hue = 30, c.saturation = 100, c.brightness = 100;
    const QImage rgb = makeComponentRamp(0, 1, c);
    ASSERT_EQ(rgb.size(), QSize(8, 256));
    // Arguments are the model and the component, here RGB and green. The ramp is compared with the
    // plain pixel, not with shownPixel: unlike the planes, it is expected without the display
    // conversion. Its largest value is at the top.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(rgb.pixel(3, 255 - i), rgbPixel(0x40, i, 0xC0));
    const QImage hue = makeComponentRamp(1, 0, c);
    ASSERT_EQ(hue.size(), QSize(8, 360));
    // One row per degree, with 359 at the top, so the hue never reaches 360, which the reference
    // could not take.
    for (int i = 0; i < 360; ++i) {
        const auto want = referenceHsv8(float(i), 100, 100);
        ASSERT_EQ(hue.pixel(0, 359 - i), rgbPixel(want[0], want[1], want[2])) << i;
    }
    const QImage value = makeComponentRamp(1, 2, c);
    ASSERT_EQ(value.size(), QSize(8, 101));
    for (int i = 0; i <= 100; ++i) {
        const auto want = referenceHsv8(30, 100, float(i));
        ASSERT_EQ(value.pixel(7, 100 - i), rgbPixel(want[0], want[1], want[2])) << i;
    }
}

TEST(ColourPickerMath, PicksAndMarker) {
    PickerComponents c;
    // A 121-pixel side has positions 0 to 120, so the picks divide by 120 and both ends of a
    // component can be reached. The top-left corner of plane 1 is full green without blue.
    const PickerComponents topLeft = pickAt(1, c, 0, 0, 121, 121);
    EXPECT_EQ(topLeft.green, 65535);
    EXPECT_EQ(topLeft.blue, 0);
    // Points outside the plane are clamped; divisions before the x 257.
    const PickerComponents outside = pickAt(2, c, 500, 60, 121, 121);
    // x = 500 is taken as 120, the right edge.
    EXPECT_EQ(outside.blue, 65535);
    // Order matters: 60 * 255 / 120 is 127 and 127 * 257 = 32639, whereas multiplying by 257
    // before dividing would give 32767.
    EXPECT_EQ(outside.red, (60 * 255 / 120) * 257);
    const PickerComponents hsv = pickAt(6, c, 60, 120, 121, 121);
    // Hue spans 0 to 359, so the middle gives 179. y = 120 is the bottom row, hence saturation 0.
    EXPECT_EQ(hsv.hue, 60 * 359 / 120);
    EXPECT_EQ(hsv.saturation, 0);
    // 30 x 100 + 59 x 151 + 11 x 81 is exactly 12800: the white pen.
    EXPECT_FALSE(markerIsBlack(100, 151, 81));
    // One step more blue makes the weighted sum 12811, just over the limit, and the pen turns
    // black.
    EXPECT_TRUE(markerIsBlack(100, 151, 82));
    c.blue = 255 << 8, c.green = 0;
    // The marker is scaled by the full 121, not by 120 as the picks are, so an extreme colour puts
    // its centre one pixel beyond the last position.
    EXPECT_EQ(markerCentre(1, c, 121, 121), QPoint(121, 121));
}

// A parent that records its children's notifications.
struct Receiver : QWidget, platform::NotifyReceiver {
    // Ids are kept in order of arrival, so a test can check how many notifications came as well as
    // who sent them.
    std::vector<uint32_t> ids;
    void onNotify(uint32_t id, const platform::NotifyHeader&) override { ids.push_back(id); }
};

// Channels are 16-bit values, 0 to 65535; 8-bit ones must be multiplied by 257 first.
JQ::ColorSpec rgb(int32_t r, int32_t g, int32_t b) {
    JQ::ColorSpec c;
    c.setRGB(r, g, b);
    return c;
}

TEST(ColourPickerPage, EditsReadAndNotifyOnlyOnChange) {
    Receiver parent;
    // Allocated without a matching delete because the parent widget owns the page and destroys it.
    auto* page = new CpColorPickerBox(&parent);
    // The value format is a global setting that outlives a test, so it is set here rather than
    // taken as some earlier test left it.
    getRegist().valueFormat = valueFormat16;
    page->setBitDepth(8);
    page->edit(0)->setText("300");
    EXPECT_EQ(page->color().redValue, 65535);
    ASSERT_EQ(parent.ids.size(), 1u);
    EXPECT_EQ(parent.ids[0], 836u);
    page->edit(0)->setText("256");  // also 65535: the colour already has it
    EXPECT_EQ(parent.ids.size(), 1u);
    page->edit(1)->setText("inf");  // reads 0, which green already is
    EXPECT_EQ(parent.ids.size(), 1u);

    // Model 2 is CMYK, and edit 0 now stands for cyan. The switch itself sends nothing: the count
    // below rises by one only, for the typed value.
    page->setModel(2);
    page->edit(0)->setText("50");
    EXPECT_EQ(page->color().model, JQ::ColorSpec::modelCmyk);
    EXPECT_EQ(page->color().cyanValue, 32768);
    EXPECT_EQ(parent.ids.size(), 2u);
}

// Every component radio shows its whole letter in this style (the fault was "R" cut to "F" by the
// radio's own width), and no two of the page's shown controls lie partly over each other.
TEST(ColourPickerPage, RadioLettersFitAndNoControlCoversAnother) {
    Receiver parent;
    auto* page = new CpColorPickerBox(&parent);
    // One control lying wholly inside another is accepted; only a partial overlap counts as a
    // fault.
    const auto partlyOver = [](const QRect& a, const QRect& b) {
        return a.intersects(b) && !a.contains(b) && !b.contains(a);
    };
    for (int32_t model = 0; model < 3; ++model) {
        page->setModel(model);
        std::vector<QWidget*> shown;
        // The page is never shown, so isVisible would be false throughout; isHidden tells which
        // controls the model has hidden explicitly. Children without a name are left out.
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && !w->objectName().isEmpty()) shown.push_back(w);
        for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
            // A free radio button with the same text and font gives the width that the current
            // style needs, so no pixel count is fixed here.
            QRadioButton whole(radio->text());
            whole.setFont(radio->font());
            EXPECT_GE(radio->width(), whole.sizeHint().width())
                << "model " << model << " radio " << radio->text().toStdString();
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(partlyOver(shown[i]->geometry(), shown[j]->geometry()))
                    << "model " << model << ": " << shown[i]->objectName().toStdString() << " "
                    << shown[j]->objectName().toStdString();
    }
}

TEST(ColourPickerPage, SixteenBitDottedTextAndHueSlider) {
    Receiver parent;
    auto* page = new CpColorPickerBox(&parent);
    // Set before the colour, because setColor fills the edits in whatever format is current.
    getRegist().valueFormat = valueFormatDotted;
    page->setBitDepth(16);
    page->setColor(rgb(128 * 256 + 255, 0, 65535), false);
    EXPECT_EQ(page->edit(0)->text(), "128.255");
    EXPECT_EQ(page->edit(2)->text(), "255.255");
    EXPECT_TRUE(parent.ids.empty());  // setColor tells nobody
    // The global format goes back to the 16-bit one so that the dotted form does not reach later
    // tests.
    getRegist().valueFormat = valueFormat16;

    page->setColor(rgb(0, 65535, 0), false);  // hue 120
    // Switching to HSV makes hue the slider's component, with the range 0 to 359, and moves the
    // plane to mode 4, where hue is fixed and saturation and brightness are the axes.
    page->setModel(1);
    EXPECT_EQ(page->componentSlider()->minimum, 0);
    EXPECT_EQ(page->componentSlider()->maximum, 359);
    EXPECT_EQ(page->componentSlider()->value[0], 120);
    EXPECT_EQ(page->plane()->mode(), 4);
}

TEST(ColourPickerPage, HistoryKeepsTheLastColours) {
    Receiver parent;
    auto* page = new CpColorPickerBox(&parent);
    // Five distinct colours pushed: slot 0 newest.
    for (int i = 1; i <= 5; ++i) {
        // setColor only changes the current colour; it enters the history when pushHistory is
        // called.
        page->setColor(rgb(i * 1000, 0, 0), false);
        page->pushHistory();
    }
    const auto redOf = [&](int slot) { return JQ::ColorSpec(page->history()[size_t(slot)]).red(); };
    EXPECT_EQ(redOf(0), 5000);
    EXPECT_EQ(redOf(3), 2000);
    // Without a change since the last push nothing moves.
    page->pushHistory();
    EXPECT_EQ(redOf(0), 5000);
    // The same colour again leaves the history as it is.
    page->setColor(rgb(5000, 0, 0), false);
    page->pushHistory();
    EXPECT_EQ(redOf(0), 5000);
    EXPECT_EQ(redOf(1), 4000);
    // A colour already in slot 3 moves to slot 0; slots 0..2 shift down; 4 on stays.
    page->setColor(rgb(2000, 0, 0), false);
    page->pushHistory();
    // Before this push the slots hold 5000, 4000, 3000, 2000, 1000. Slot 3 is taken out and put in
    // front, so 1000 stays in slot 4. Slots not yet filled read as red 0.
    const int32_t want[] = {2000, 5000, 4000, 3000, 1000, 0, 0, 0};
    for (int s = 0; s < 8; ++s) EXPECT_EQ(redOf(s), want[s]) << s;
    // Eight new colours push everything older out of slot 7.
    for (int i = 10; i < 18; ++i) {
        // The colours run from 1000 to 1700. The first is already in slot 4 and moves to the
        // front; the seven after it push it down to slot 7, which is why 1000 is expected there.
        page->setColor(rgb(i * 100, 0, 0), false);
        page->pushHistory();
    }
    EXPECT_EQ(redOf(7), 1000);
    EXPECT_EQ(redOf(0), 1700);
}

TEST(ColourPickerPage, PlanePickAndMarkerPen) {
    Receiver parent;
    auto* page = new CpColorPickerBox(&parent);
    CcColorPickerFrame& plane = *page->plane();
    // The marker arithmetic further down relies on this size.
    ASSERT_EQ(plane.size(), QSize(121, 121));
    // Press and release at the top-left corner (QTest takes a null point for the centre).
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(0, 0), plane.mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers synchronously, so the colour and the notifications can be checked
        // right after the loop.
        QApplication::sendEvent(&plane, &event);
    }
    EXPECT_EQ(page->color().greenValue, 65535);
    EXPECT_EQ(page->color().blueValue, 0);
    // The press and the release each pick and tell the parent.
    ASSERT_EQ(parent.ids, (std::vector<uint32_t>{836, 836}));
    // The edit follows the pick and shows the 8-bit form of 65535.
    EXPECT_EQ(page->edit(1)->text(), "255");

    // The marker's leftmost point, over a plane colour that is neither white nor black.
    struct Case {
        int r, g, b;
        QRgb pen;
    } cases[] = {{100, 151, 81, 0xFFFFFF}, {100, 151, 82, 0x000000}};
    // Both colours put the marker in the same place: 121 * 81 / 255 and 121 * 82 / 255 are both
    // 38, and 104 * 121 / 255 is 49. Only the pen may differ between the two shots.
    for (const Case& c : cases) {
        page->setColor(rgb(c.r * 257, c.g * 257, c.b * 257), false);
        const QPoint centre(121 * c.b / 255, (255 - c.g) * 121 / 255);
        const QImage shot = plane.grab().toImage();
        // The outline is hit four pixels left of the centre, at (34, 49). The mask drops alpha,
        // which the pen values do not carry.
        EXPECT_EQ(shot.pixel(centre.x() - 4, centre.y()) & 0xFFFFFF, c.pen) << c.b;
    }
}

TEST(ColourPickerPage, AppliesAsSolidColourAndHidesHistory) {
    Receiver parent;
    // The second argument asks for a page without its history.
    auto* page = new CpColorPickerBox(&parent, true);
    JQ::DataColorParaBase record;
    // Starts as a gradient, so the check below proves that applyTo sets the kind itself.
    record.block().kind = JQ::colorKindGradient;
    page->setColor(rgb(1, 2, 3), false);
    ASSERT_TRUE(page->applyTo(&record));
    JQ::ColorSpec first;
    record.color1(first);
    EXPECT_EQ(record.block().kind, JQ::colorKindSolid);
    EXPECT_EQ(first.red(), 1);
    EXPECT_EQ(first.blue(), 3);
    // The history slots are named 2435 to 2442. Names that are not numbers convert to 0 and drop
    // out, so the count reaches 8 only if each slot exists and is hidden.
    int hidden = 0;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->objectName().toInt() >= 2435 && w->objectName().toInt() <= 2442)
            hidden += w->isHidden();
    EXPECT_EQ(hidden, 8);
}

}  // namespace colour_picker_test
