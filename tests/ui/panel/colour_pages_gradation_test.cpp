// The gradient page and the tone gradation page: what they show of a record, what they write
// back, the middle's round trip and clamping, the lists' codes, the level slider and the spin.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "colour_pages_rig.h"
#include "ui/panel/colour/pages/cp_color_gradation_box.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_tone_gradation_box.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

using namespace colour_pages_test;

int32_t redOf(JQ::ColorSpec c) {
    return c.red();
}

class GradationPagesTest : public ::testing::Test {
  protected:
    GradationPagesTest() {
        // Both pages report into one list, so a test sees their order. Setting the callback also
        // wires the page: without it, a page writes the panel's record itself.
        colour.onPageNotify = [this](int id) { notified.push_back(id); };
        tone.onPageNotify = [this](int id) { notified.push_back(id); };
    }
    // Imitates the spin: its own value is set before the notification goes out, so the page finds
    // the same number in the control and in the message.
    void sendSpin(GradientPageBase& page, uint32_t code, int32_t value) {
        page.middleSpin().value = value;
        platform::SpinNotify n;
        n.hdr.window = &page.middleSpin();
        n.hdr.controlId = page.middleSpin().controlId();
        n.hdr.code = code;
        n.value = value;
        page.onNotify(n.hdr.controlId, n.hdr);
    }
    // The slider's own values stay as they are, so the page has to take the levels from the
    // notification. onNotify gets only the header, which must therefore be the one inside a whole
    // SliderNotify.
    void sendHandle(uint32_t code, int32_t first, int32_t second) {
        platform::SliderNotify n;
        n.hdr.controlId = CpToneGradationBox::kLevelSliderId;
        n.hdr.code = code;
        n.thumbCount = 2;
        n.value[0] = first;
        n.value[1] = second;
        tone.onNotify(n.hdr.controlId, n.hdr);
    }

    // Declared before the pages because their initialisers take rig.model.
    PanelRig rig;
    CpColorGradationBox colour{rig.model, nullptr};
    CpToneGradationBox tone{rig.model, nullptr};
    std::vector<int> notified;
};

TEST_F(GradationPagesTest, EveryMiddleComesBackAsTyped) {
    for (GradientPageBase* page :
         {static_cast<GradientPageBase*>(&colour), static_cast<GradientPageBase*>(&tone)}) {
        // Each percent goes from text to spin to a float in a record and back. 29 shows the
        // difficulty: 29 * 0.01f is about 0.28999999, a hundred times that is just below 29, and
        // cutting off the fraction could give 28.
        for (int percent = 0; percent <= 100; ++percent) {
            SCOPED_TRACE(percent);
            page->middleEdit().setText(QString::number(percent));
            EXPECT_EQ(page->middleSpin().value, percent);
            page->middleEdit().setText("7");
            page->middleEdit().setText(QString::number(percent));
            if (page == &colour) {
                JQ::DataColorParaBase record;
                colour.applyTo(&record);
                EXPECT_EQ(record.block().ramp.middle, static_cast<float>(percent) * 0.01f);
                // Another text is put in before loading, so (3 itself aside) the edit can show the
                // percent again only if the load writes it.
                colour.middleEdit().setText("3");
                colour.loadFromRecord(&record);
            } else {
                JQ::DataToneParaBase record;
                tone.applyGradation(&record);
                tone.middleEdit().setText("3");
                tone.showRecord(&record);
            }
            EXPECT_EQ(page->middleEdit().text(), QString::number(percent));
            EXPECT_EQ(page->middleSpin().value, percent);
        }
    }
}

TEST_F(GradationPagesTest, MiddleTextOutsideTheSpinsRangeIsClamped) {
    struct Case {
        const char* typed;
        int percent;
    };
    // Numbers beyond the range go to the nearer end, even one too large for a 64-bit integer. Text
    // that is not a finite number counts as 0, so "inf" gives 0 and not 100.
    const Case cases[] = {{"150", 100}, {"-5", 0},  {"100000000000000000000", 100},
                          {"inf", 0},   {"nan", 0}, {"abc", 0},
                          {"", 0},      {"42", 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        colour.middleEdit().setText(c.typed);
        EXPECT_EQ(colour.middlePercent(), c.percent);
        JQ::DataColorParaBase record;
        colour.applyTo(&record);
        EXPECT_EQ(record.block().ramp.middle, static_cast<float>(c.percent) * 0.01f);
    }
    // A record from a file brings any middle: the page shows it within the range.
    JQ::DataColorParaBase record;
    record.colorBlock().ramp.middle = 1e9f;
    colour.loadFromRecord(&record);
    EXPECT_EQ(colour.middleEdit().text(), "100");
    // NaN is neither below nor above a bound, so range checks alone may let it through. From a
    // record it shows as 50, whereas the typed word "nan" gives 0.
    record.colorBlock().ramp.middle = std::nanf("");
    colour.loadFromRecord(&record);
    EXPECT_EQ(colour.middleEdit().text(), "50");
}

TEST_F(GradationPagesTest, DirectionsFollowMirrorAndReverse) {
    struct Case {
        uint8_t mirror, reverse;
        int button;
        bool previewStartsWithB;
    };
    // The button is 2 * mirror + reverse, so mirror 1 with reverse 0 is button 2. Only reverse
    // decides which colour the preview starts with.
    const Case cases[] = {{0, 0, 0, false}, {0, 1, 1, true}, {1, 0, 2, false}, {1, 1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        JQ::DataColorParaBase record;
        record.setColor1(rgbSpec(100, 0, 0));
        record.setColor2(rgbSpec(200, 0, 0));
        record.colorBlock().ramp.mirror = c.mirror;
        record.colorBlock().ramp.reverse = c.reverse;
        colour.loadFromRecord(&record);
        EXPECT_EQ(colour.direction(), c.button);
        EXPECT_EQ(redOf(colour.preview().start()), c.previewStartsWithB ? 200 : 100);
        EXPECT_EQ(colour.preview().ramp().mirror, c.mirror);
        JQ::DataColorParaBase out;
        colour.applyTo(&out);
        EXPECT_EQ(out.block().kind, JQ::colorKindGradient);
        EXPECT_EQ(out.block().ramp.mirror, c.mirror);
        EXPECT_EQ(out.block().ramp.reverse, c.reverse);
        JQ::ColorSpec first;
        out.color1(first);
        EXPECT_EQ(first.red(), 100);  // colour A stays first whatever the direction
    }
}

TEST_F(GradationPagesTest, CodesNotInTheListsKeepTheSelection) {
    // Neither combo stands on its first entry, so keeping the selection can be told from falling
    // back to the default.
    colour.repeatCombo().setCurrentIndex(2);
    colour.styleCombo().setCurrentIndex(3);  // "長方形" 6
    JQ::DataColorParaBase record;
    record.colorBlock().ramp.repeat = 12;
    record.colorBlock().ramp.style = 9;
    record.colorBlock().ramp.distortion = 4;
    record.colorBlock().ramp.colorSpace = 1;
    colour.loadFromRecord(&record);
    EXPECT_EQ(colour.repeatCombo().currentIndex(), 2);
    EXPECT_EQ(colour.styleCombo().currentIndex(), 3);
    EXPECT_EQ(colour.distortionCombo().currentText(), QString::fromUtf8("両端が縮む"));
    EXPECT_EQ(colour.colorSpaceCombo().currentText(), "HLS1");
    // The preview gets the lists' codes, not the record's.
    EXPECT_EQ(colour.preview().ramp().style, 6);
    // Index 2 of the repeat list holds code 3; the record's 12 does not reach the preview.
    EXPECT_EQ(colour.preview().ramp().repeat, 3);
    EXPECT_EQ(colour.preview().ramp().colorSpace, 1);
}

TEST_F(GradationPagesTest, ListsCarryTheStoredCodes) {
    struct Case {
        QComboBox* combo;
        std::vector<int> codes;
    };
    // Codes are not positions: colour space 1 stands at index 3 and style 8 at index 6. Reordering
    // a list must move its codes along with the texts, because records store the codes.
    const Case cases[] = {
        {&colour.colorSpaceCombo(), {0, 3, 4, 1, 2}},
        {&colour.styleCombo(), {2, 7, 5, 6, 3, 4, 8}},
        {&tone.styleCombo(), {2, 7, 5, 6, 3, 4, 8}},
        {&tone.distortionCombo(), {0, 1, 2, 3, 4}},
        {&tone.repeatCombo(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        std::vector<int> codes;
        for (int i = 0; i < c.combo->count(); ++i) codes.push_back(c.combo->itemData(i).toInt());
        EXPECT_EQ(codes, c.codes) << c.combo->objectName().toStdString();
        EXPECT_EQ(c.combo->currentIndex(), 0);
    }
    EXPECT_EQ(colour.styleCombo().itemText(6), QString::fromUtf8("輪郭"));
}

TEST_F(GradationPagesTest, SpinDragChangesTheEditButRedrawsOnlyOnRelease) {
    const int before = tone.preview().updates();
    sendSpin(tone, FCustomSpin::kDragged, 61);
    EXPECT_EQ(tone.middleEdit().text(), "61");
    EXPECT_EQ(tone.preview().updates(), before);
    sendSpin(tone, FCustomSpin::kDragged, 62);
    // The two drags leave the preview alone and the release draws it once, with 0.62 as the
    // middle. The single step after it redraws at once.
    sendSpin(tone, FCustomSpin::kReleased, 62);
    EXPECT_EQ(tone.preview().updates(), before + 1);
    EXPECT_FLOAT_EQ(tone.preview().ramp().middle, 0.62f);
    sendSpin(tone, FCustomSpin::kSteppedUp, 63);
    EXPECT_EQ(tone.preview().updates(), before + 2);
}

TEST_F(GradationPagesTest, HandlesSetTheLevelsAsGreys) {
    sendHandle(FCustomSimpleSlider::kValueSet0, 255, 0);
    // The codes for moved thumbs are consecutive, so + 1 means the second one. Levels are widened
    // by 257: 255 gives 65535 and 128 gives 32896.
    sendHandle(FCustomSimpleSlider::kThumbMoved0 + 1, 255, 128);
    EXPECT_EQ(tone.colorA().redValue, 65535);
    EXPECT_EQ(tone.colorB().blueValue, 32896);
    tone.pressDirection(1);  // 2409: B to A
    tone.updatePreview();
    EXPECT_EQ(redOf(tone.preview().start()), 32896);
    EXPECT_EQ(redOf(tone.preview().end()), 65535);
    EXPECT_EQ(tone.preview().ramp().mirror, 0);
    JQ::DataToneParaBase record;
    // Reversing swaps only what the preview shows. The record keeps A first and B second and
    // carries the swap in its reverse flag.
    tone.applyGradation(&record);
    JQ::ColorSpec a, b;
    record.color1(a);
    record.color2(b);
    EXPECT_EQ(a.red(), 65535);
    EXPECT_EQ(b.green(), 32896);
    EXPECT_EQ(record.block().ramp.reverse, 1);
    EXPECT_EQ(record.block().kind, JQ::colorKindGradient);
}

TEST_F(GradationPagesTest, ShowRecordMovesTheHandlesToTheLevels) {
    JQ::DataToneParaBase record;
    record.setColor1(rgbSpec(32896, 32896, 32896));
    record.setColor2(rgbSpec(257 * 10, 257 * 10, 257 * 10));
    tone.showRecord(&record);
    EXPECT_EQ(tone.levelSlider().value[0], 128);
    EXPECT_EQ(tone.levelSlider().value[1], 10);
}

TEST_F(GradationPagesTest, LevelTrackIsGreyBandsFromTheRight) {
    // Expected from the band rule evaluated here: pixel x lies in the band k with
    // right - round(w k / 255) <= x < right - round(w (k - 1) / 255), grey 255 - k.
    for (int width : {255, 100, 233}) {
        SCOPED_TRACE(width);
        QImage track(width, 4, QImage::Format_RGB32);
        // Red is no grey, so a column that the page fails to paint cannot match.
        track.fill(Qt::red);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the pixels are read.
            QPainter painter(&track);
            platform::SliderNotify n;
            n.hdr.controlId = CpToneGradationBox::kLevelSliderId;
            n.hdr.code = FCustomSimpleSlider::kPaintRamp;
            n.extra = &painter;
            n.extraRect = QRect(0, 0, width, 4);
            tone.onNotify(n.hdr.controlId, n.hdr);
        }
        // This is round(w k / 255) in whole numbers, as (2 w k + 255) / 510. At width 100, k = 1
        // gives 455 / 510 = 0 and k = 2 gives 655 / 510 = 1: band 1 is empty and pixel 99 has grey
        // 253.
        auto edge = [width](int k) { return width - (width * k * 2 + 255) / 510; };
        for (int x = 0; x < width; ++x) {
            // The search for k ends for each x: edge(0) is the width and edge(255) is 0, so the
            // bands together cover 0 to width - 1. Empty bands, where both edges are equal, are
            // passed over.
            int k = 1;
            while (!(edge(k) <= x && x < edge(k - 1))) ++k;
            ASSERT_EQ(track.pixelColor(x, 2), QColor(255 - k, 255 - k, 255 - k)) << x;
        }
    }
}

TEST_F(GradationPagesTest, ChangesNotifyTheColourBoxOrWriteThePanel) {
    colour.directionButton(2).click();
    EXPECT_EQ(notified, std::vector<int>{838});
    tone.styleCombo().setCurrentIndex(1);
    EXPECT_EQ(notified, (std::vector<int>{838, 841}));

    // Unwired, the page writes the panel's record itself.
    CpColorGradationBox alone(rig.model, nullptr);
    // Index 4 is repeat 5. With no callback set, the change goes to the panel's colour, which also
    // becomes a gradient.
    alone.repeatCombo().setCurrentIndex(4);
    EXPECT_EQ(rig.model.colour().block().kind, JQ::colorKindGradient);
    EXPECT_EQ(rig.model.colour().block().ramp.repeat, 5);
}

TEST_F(GradationPagesTest, AddButtonKeepsTheGradientAsASample) {
    // Declared first so that the folder outlives the sample boxes, whose files are placed in it.
    TempFolder dir;
    EXPECT_FALSE(colour.addButton().isEnabled());
    CpColorSampleBox colourSamples(rig.model, {dir / "c.dat", dir / "none"}, nullptr);
    CpToneSampleBox toneSamples(rig.model, {dir / "t.dat", dir / "none"}, nullptr);
    colour.setSampleBox(&colourSamples);
    tone.setSampleBox(&toneSamples);
    colour.repeatCombo().setCurrentIndex(6);
    colour.addButton().click();
    tone.addButton().click();
    // Colour gradients go into list 1 and leave list 0 empty; tone gradations go into list 0.
    // Index 6 of the repeat combo is stored as 7.
    ASSERT_EQ(colourSamples.list(1).count(), 1);
    EXPECT_EQ(colourSamples.colorList(1).elementAt(0)->block().ramp.repeat, 7);
    EXPECT_EQ(toneSamples.list(0).count(), 1);
    EXPECT_EQ(colourSamples.list(0).count(), 0);
}

TEST_F(GradationPagesTest, ControlsCarryTheirIdsAndPlaces) {
    struct Place {
        QWidget* page;
        const char* id;
        QRect rect;
    };
    const Place places[] = {
        {&colour, "2396", {180, 4, 58, 16}},   {&colour, "2397", {3, 24, 116, 116}},
        {&colour, "2012", {153, 24, 60, 20}},  {&colour, "2401", {195, 48, 16, 20}},
        {&colour, "2407", {153, 120, 84, 20}}, {&colour, "2958", {216, 24, 22, 21}},
        {&colour, "2406", {124, 126, 29, 12}}, {&tone, "2408", {3, 4, 58, 16}},  // ends before 2407
        {&tone, "2412", {3, 24, 116, 95}},     {&tone, "2414", {153, 24, 41, 20}},
        {&tone, "2422", {2, 124, 235, 16}},    {&tone, "2872", {216, 24, 22, 21}},
        {&tone, "2419", {153, 74, 84, 20}},
    };
    // Controls are found by object name, which is the id as text; geometry is relative to the
    // control's parent.
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        auto* w = p.page->findChild<QWidget*>(p.id);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
    }
    auto* label = tone.findChild<QWidget*>("2413");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->accessibleName(), QString::fromUtf8("中間"));
}

}  // namespace
