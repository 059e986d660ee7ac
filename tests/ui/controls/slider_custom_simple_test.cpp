/*
 * Sends mouse and key events straight to a slider and compares its values, its rectangles and the
 * notifications its parent receives. Events go through sendEvent, so the slider has handled them
 * and the parent has recorded the codes before the next line runs. Geometry tests call getRects
 * first and pass the resulting band to valueAt, while the paint test reads pixels from a grabbed
 * image.
 */
#include "ui/controls/slider_custom_simple.h"

#include "platform/controls/system_colors.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

struct SliderEvent {
    uint32_t code;
    int32_t value0;
};

class SliderRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t, const platform::NotifyHeader& hdr) override {
        // ASSERT returns from this function on a mismatch, so a record of another kind is not read
        // as a SliderNotify.
        ASSERT_EQ(hdr.kind, platform::NotifyKind::Slider);
        const auto& record = platform::notifyRecord<platform::SliderNotify>(hdr);
        // The value is copied at the moment of the call, which lets a test prove that the slider
        // had already changed when it notified.
        events.push_back({hdr.code, record.value[0]});
    }
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> out;
        for (const SliderEvent& e : events) out.push_back(e.code);
        return out;
    }
    std::vector<SliderEvent> events;
};

void sliderMouse(QWidget& w, QEvent::Type type, int x, int y) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // Qt reports a move with no causing button but with the held ones set, and a release with the
    // causing button no longer among the held ones. The two values follow that convention.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void sliderKey(QWidget& w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// A horizontal 0..255 slider whose band maps one pixel to one value: client width 269 gives a band
// from x = 6 to x = 261 inclusive.
struct SliderFixture {
    explicit SliderFixture(int width = 269) {
        parent.resize(width + 20, 40);
        slider.setGeometry(0, 0, width, 24);
    }
    SliderRecordingParent parent;
    // Declared after the parent so that it is destroyed first and the parent does not try to
    // delete it.
    FCustomSimpleSlider slider{&parent, 1200};
};

TEST(CustomSimpleSlider, GeometryOn120Pixels) {
    SliderFixture f(120);
    SliderRect track, band, thumbs[3];
    f.slider.getRects(track, band, thumbs, SliderRect{0, 0, 120, 24});
    EXPECT_EQ(band.left, 6);
    EXPECT_EQ(band.right - 1, 112);  // last pixel of the band
    EXPECT_EQ(track.bottom - track.top, 4);
    struct Case {
        int x;
        int32_t value;
    };
    // The band runs over 106 steps, from 6 to 112. At x = 59 the offset is 53, and 53 * 255 / 106
    // = 127.5, which rounds up to 128.
    for (const Case c : {Case{6, 0}, Case{112, 255}, Case{59, 128}}) {
        EXPECT_EQ(f.slider.valueAt(c.x, band.top, band), c.value) << c.x;
    }
    f.slider.value[0] = 255;
    f.slider.getRects(track, band, thumbs, SliderRect{0, 0, 120, 24});
    // The thumb's centre lies 6 pixels right of its left edge, so the centre is what lines up with
    // the band.
    EXPECT_EQ(thumbs[0].left + 6, 112);
    f.slider.value[0] = 0;
    f.slider.getRects(track, band, thumbs, SliderRect{0, 0, 120, 24});
    EXPECT_EQ(thumbs[0].left + 6, 6);
}

TEST(CustomSimpleSlider, TrackClickThenGrabSendTheirCodes) {
    SliderFixture f;
    f.slider.value[0] = 100;
    sliderMouse(f.slider, QEvent::MouseButtonPress, 6 + 150, 5);
    sliderMouse(f.slider, QEvent::MouseButtonRelease, 6 + 150, 5);
    EXPECT_EQ(f.slider.value[0], 150);
    // A track click sends all its codes on the press, and the release adds none. The first code
    // gives the direction: 2 when the value rises, as from 100 to 150, and 3 when it falls, as
    // from 160 to 20 below.
    EXPECT_EQ(f.parent.codes(), (std::vector<uint32_t>{2, 5, 17, 4, 10}));
    for (const SliderEvent& e : f.parent.events)
        EXPECT_EQ(e.value0, 150) << "parent sees the new value";

    f.parent.events.clear();
    sliderMouse(f.slider, QEvent::MouseButtonPress, 6 + 150, 5);  // exactly on the thumb
    EXPECT_EQ(f.parent.codes(), (std::vector<uint32_t>{11, 8}));
    sliderMouse(f.slider, QEvent::MouseMove, 6 + 160, 5);
    sliderMouse(f.slider, QEvent::MouseButtonRelease, 6 + 160, 5);
    EXPECT_EQ(f.slider.value[0], 160);
    // Grabbing the thumb sends only 11 and 8. The other codes follow from the move and the
    // release.
    EXPECT_EQ(f.parent.codes(), (std::vector<uint32_t>{11, 8, 5, 14, 4, 9, 17, 10}));

    f.parent.events.clear();
    sliderMouse(f.slider, QEvent::MouseButtonPress, 6 + 20, 5);  // lower the value
    EXPECT_EQ(f.parent.codes(), (std::vector<uint32_t>{3, 5, 17, 4, 10}));
}

TEST(CustomSimpleSlider, KeepOrderedStopsAtTheNeighbour) {
    SliderFixture f;
    f.slider.thumbCount = 3;
    f.slider.value[0] = 0;
    f.slider.value[1] = 128;
    f.slider.value[2] = 200;
    f.slider.keepOrdered = 1;
    sliderMouse(f.slider, QEvent::MouseButtonPress, 6 + 128, 5);
    // activePart counts from 1, so the thumb at index 1 is part 2, and 0 means that no thumb is
    // held.
    EXPECT_EQ(f.slider.activePart, 2);
    sliderMouse(f.slider, QEvent::MouseMove, 6 + 240, 5);
    // The pointer asks for 240, but the next thumb stands at 200 and the dragged one may meet it
    // without passing.
    EXPECT_EQ(f.slider.value[1], 200);
    sliderMouse(f.slider, QEvent::MouseButtonRelease, 6 + 240, 5);
    EXPECT_EQ(f.slider.activePart, 0);
}

TEST(CustomSimpleSlider, SnapHoldsWithinFivePixelsThenReleases) {
    // -180..180 over 361 band pixels: one value per pixel, 0 at x = 186.
    SliderFixture f(374);
    f.slider.minimum = -180;
    f.slider.maximum = 180;
    f.slider.snap = 1;
    f.slider.snapValue = 0;
    f.slider.value[0] = -30;
    sliderMouse(f.slider, QEvent::MouseButtonPress, 186 - 30, 5);
    sliderMouse(f.slider, QEvent::MouseMove, 186 + 4, 5);
    EXPECT_EQ(f.slider.value[0], 0);
    EXPECT_EQ(f.slider.snapped, 1);
    sliderMouse(f.slider, QEvent::MouseMove, 186 + 8, 5);  // within 5 of the last position: held
    EXPECT_EQ(f.slider.value[0], 0);
    // The hold distance counts from x = 190, where the thumb snapped, and not from the held move
    // at 194. This position is 6 pixels from 190 but only 2 from 194, so a reference that followed
    // the pointer would still hold the thumb.
    sliderMouse(f.slider, QEvent::MouseMove, 186 + 10, 5);  // 6 further than the snap point
    EXPECT_EQ(f.slider.value[0], 10);
    EXPECT_EQ(f.slider.snapped, 0);
}

TEST(CustomSimpleSlider, KeysSendOnlyOnChangeAndOnlyWithOneThumb) {
    SliderFixture f;
    f.slider.value[0] = 250;
    struct Case {
        int key;
        int32_t expected;
        bool sends;
    };
    // The rows share one slider and run in order, each starting from the value the row before
    // left. PageUp from 250 is cut to 255, so End then changes nothing and sends nothing.
    const Case cases[] = {
        {Qt::Key_PageUp, 255, true}, {Qt::Key_End, 255, false}, {Qt::Key_Left, 254, true},
        {Qt::Key_Home, 0, true},     {Qt::Key_Home, 0, false},  {Qt::Key_PageDown, 0, false},
        {Qt::Key_Up, 1, true},       {Qt::Key_A, 1, false},
    };
    for (const Case& c : cases) {
        f.parent.events.clear();
        sliderKey(f.slider, c.key);
        EXPECT_EQ(f.slider.value[0], c.expected) << c.key;
        const std::vector<uint32_t> expected =
            c.sends ? std::vector<uint32_t>{5, 4} : std::vector<uint32_t>{};
        EXPECT_EQ(f.parent.codes(), expected) << c.key;
    }
    f.slider.thumbCount = 2;
    sliderKey(f.slider, Qt::Key_End);
    EXPECT_EQ(f.slider.value[0], 1);
}

// In a dialog the keys the slider does not use are the dialog's: Return presses the default
// button and Esc cancels, with one thumb or several.
TEST(CustomSimpleSlider, ReturnAndEscapeReachTheDialog) {
    for (int thumbs : {1, 2}) {
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // Each key closes the dialog, so every combination needs a fresh one.
            QDialog dialog;
            auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
            ok->setDefault(true);
            int pressed = 0;
            QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
                ++pressed;
                dialog.accept();
            });
            FCustomSimpleSlider slider(&dialog, 1200);
            slider.thumbCount = thumbs;
            slider.setGeometry(0, 40, 120, 24);
            // The dialog has to be shown first: Return clicks a default button only if it is
            // visible, and the later isVisible check would mean nothing otherwise.
            dialog.show();
            slider.setFocus();
            slider.value[0] = 20;
            // The key goes to the slider, which must leave it unaccepted so that Qt passes it on
            // to the parent dialog.
            sliderKey(slider, key);
            EXPECT_FALSE(dialog.isVisible()) << thumbs << " " << key;
            EXPECT_EQ(dialog.result(),
                      key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
            EXPECT_EQ(pressed, key == Qt::Key_Escape ? 0 : 1);
            EXPECT_EQ(slider.value[0], 20);
        }
    }
}

TEST(CustomSimpleSlider, EmptyRangeAndBadThumbCountStayInBounds) {
    SliderFixture f(120);
    f.slider.minimum = 40;
    f.slider.maximum = 40;
    // The thumbs array has three entries, so a count of 7 must not make getRects write past its
    // end.
    f.slider.thumbCount = 7;
    f.slider.value[0] = 40;
    SliderRect track, band, thumbs[3];
    f.slider.getRects(track, band, thumbs, SliderRect{0, 0, 120, 24});
    EXPECT_EQ(thumbs[0].left + 6, band.left);
    // With minimum equal to maximum each position has to give that one value, and placing the
    // thumb must not divide by the zero range.
    EXPECT_EQ(f.slider.valueAt(100, 9, band), 40);
    sliderMouse(f.slider, QEvent::MouseButtonPress, 100, 5);
    sliderMouse(f.slider, QEvent::MouseButtonRelease, 100, 5);
    EXPECT_EQ(f.slider.value[0], 40);

    // The band ends 8 pixels before the right edge, as 112 does at width 120. Here it runs from 6
    // to 6, a span of zero that valueAt must not divide by.
    SliderFixture narrow(14);  // band under 2 pixels wide
    narrow.slider.getRects(track, band, thumbs, SliderRect{0, 0, 14, 24});
    EXPECT_EQ(narrow.slider.valueAt(band.left, 9, band), 0);
}

TEST(CustomSimpleSlider, NeverAsksForARampAndPaintsItsGroove) {
    SliderFixture f(120);
    // 128 * 106 / 255 is about 53, which puts the thumb at mid-band, clear of column 30 where the
    // groove is sampled.
    f.slider.value[0] = 128;
    const QImage image = f.slider.grab().toImage();
    for (const SliderEvent& e : f.parent.events) EXPECT_NE(e.code, 1u);
    // Groove from the geometry: track (5, 0)-(115, 4); highlight at its bottom row, shadow on the
    // top row, 3D light at row 2, black at row 1.
    EXPECT_EQ(QColor(image.pixel(30, 3)), platform::sysColor(platform::COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(QColor(image.pixel(30, 0)), platform::sysColor(platform::COLOR_BTNSHADOW));
    EXPECT_EQ(QColor(image.pixel(30, 2)), platform::sysColor(platform::COLOR_3DLIGHT));
    EXPECT_EQ(QColor(image.pixel(30, 1)), QColor(Qt::black));
    // Thumb at 128: p = 6 + 53 = 59; its body (face colour) inside the arrowhead.
    EXPECT_EQ(QColor(image.pixel(59, 1 + 4)), platform::sysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(QColor(image.pixel(59, 1 + 7)), QColor(Qt::black));  // base row
}

}  // namespace
