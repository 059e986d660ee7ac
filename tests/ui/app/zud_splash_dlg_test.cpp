// The start-up picture: its size, the version text's place and font, when it goes away and
// which presses it takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_splash_dlg.h"

namespace {

using appuitest::pumpUntil;

// Checks the start-up picture through the static functions of CZudSplashDlg: its size and font
// arithmetic, the drawn version text, the timed disappearance and the events that dismiss it. The
// enabled switch and the splash now showing are shared by the tests, so the fixture enables it
// before each one. Afterwards it hides the splash, pumps events until none is left and switches it
// off again. The picture and font test shows no window and does without the fixture.
class ZudSplashDlgTest : public ::testing::Test {
  protected:
    void SetUp() override { CZudSplashDlg::enable(true); }
    void TearDown() override {
        CZudSplashDlg::hide();
        pumpUntil([] { return CZudSplashDlg::shown() == nullptr; });
        CZudSplashDlg::enable(false);
    }
};

TEST(ZudSplashDlg, PictureAndVersionFont) {
    QImage picture = CZudSplashDlg::picture();
    EXPECT_GE(picture.width(), 500);
    EXPECT_GE(picture.height(), 280);
    // 9600 / pixels per inch tenths of a point.
    struct Case {
        int ppi, tenths;
    };
    // The division drops the remainder and does not round: 9600 / 144 is 66.67 and gives 66, 9600
    // / 72 is 133.33 and gives 133.
    for (Case c : {Case{96, 100}, Case{120, 80}, Case{72, 133}, Case{144, 66}})
        EXPECT_EQ(CZudSplashDlg::versionFontTenths(c.ppi), c.tenths) << c.ppi;
}

TEST_F(ZudSplashDlgTest, ShowsFramelessWithTheVersionOnWhiteInItsRectangle) {
    CZudSplashDlg::showSplash();
    CZudSplashDlg* splash = CZudSplashDlg::shown();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    // At most one.
    CZudSplashDlg::showSplash();
    // The same pointer shows that the second call neither replaced the window nor made another.
    EXPECT_EQ(CZudSplashDlg::shown(), splash);

    // Both images get the same pixel format, so the loop can compare raw pixel values without
    // differences in alpha or depth.
    QImage picture = CZudSplashDlg::picture().convertToFormat(QImage::Format_RGB32);
    QImage shot = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loop reads both images at the same coordinates, so a different size has to stop the test
    // here.
    ASSERT_EQ(shot.size(), picture.size());
    const QRect text = CZudSplashDlg::kVersionRect;
    // A QRect built from two corner points includes both of them: 400 to 499 by 265 to 279 is 100
    // by 15, or 1500 pixels.
    EXPECT_EQ(text, QRect(QPoint(400, 265), QPoint(499, 279)));
    int black = 0, white = 0, changedOutside = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            QRgb got = shot.pixel(x, y);
            if (!text.contains(x, y)) {
                changedOutside += got != picture.pixel(x, y);
                continue;
            }
            // Any dark grey counts as black, because smoothed letter edges are seldom pure black;
            // the ground must be exactly white.
            black += qGray(got) < 64;
            white += got == qRgb(255, 255, 255);
        }
    EXPECT_EQ(changedOutside, 0);
    // Black text on an opaque white ground, which the picture has not there.
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 100);
}

TEST_F(ZudSplashDlgTest, GoesAwayByItselfAfter750Milliseconds) {
    QElapsedTimer clock;
    clock.start();
    CZudSplashDlg::showSplash();
    ASSERT_NE(CZudSplashDlg::shown(), nullptr);
    // The splash can only time out while events are being handled, so the wait pumps them, with a
    // limit well above 750.
    EXPECT_TRUE(pumpUntil([] { return CZudSplashDlg::shown() == nullptr; }, 3000));
    // The clock started before the splash was shown, so it cannot read less than the display time;
    // the 10 ms below 750 allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 740);
}

TEST_F(ZudSplashDlgTest, NotEnabledShowsNothing) {
    // Undoes what SetUp switched on, so showSplash meets the disabled state.
    CZudSplashDlg::enable(false);
    CZudSplashDlg::showSplash();
    EXPECT_EQ(CZudSplashDlg::shown(), nullptr);
}

TEST_F(ZudSplashDlgTest, TheEightPressesAreTakenAndHideItOtherEventsPass) {
    const QPointF at(5, 5);
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
        return std::make_unique<QMouseEvent>(type, at, at, button, button, Qt::NoModifier);
    };
    // Each row holds a function that builds its event, so the event is made only when the row
    // runs.
    struct Case {
        std::function<std::unique_ptr<QEvent>()> make;
        bool taken;
        const char* why;
    };
    const Case cases[] = {
        {[&] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton); }, true, "left down"},
        {[&] { return mouse(QEvent::MouseButtonPress, Qt::RightButton); }, true, "right down"},
        {[&] { return mouse(QEvent::MouseButtonPress, Qt::MiddleButton); }, true, "middle down"},
        {[&] { return mouse(QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton); }, true,
         "non-client left down"},
        {[&] { return mouse(QEvent::NonClientAreaMouseButtonPress, Qt::RightButton); }, true,
         "non-client right down"},
        {[&] { return mouse(QEvent::NonClientAreaMouseButtonPress, Qt::MiddleButton); }, true,
         "non-client middle down"},
        {[] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); },
         true, "key down"},
        {[] { return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier); },
         true, "system key down"},
        {[&] { return mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }, false, "release"},
        {[&] { return mouse(QEvent::MouseMove, Qt::NoButton); }, false, "move"},
        {[&] { return mouse(QEvent::MouseButtonPress, Qt::BackButton); }, false, "extra button"},
        {[] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier); },
         false, "key up"},
    };
    // Every event is filtered twice, first with no splash and then with one, so the second result
    // depends on the splash alone.
    for (const Case& c : cases) {
        std::unique_ptr<QEvent> event = c.make();
        // Without a splash nothing is taken.
        EXPECT_FALSE(CZudSplashDlg::filterAppMessage(*event)) << c.why;
        CZudSplashDlg::showSplash();
        ASSERT_NE(CZudSplashDlg::shown(), nullptr);
        EXPECT_EQ(CZudSplashDlg::filterAppMessage(*event), c.taken) << c.why;
        // Taking an event and hiding the splash go together: a taken press leaves none at once, a
        // passed event leaves it up.
        EXPECT_EQ(CZudSplashDlg::shown() == nullptr, c.taken) << c.why;
        // Passed events leave the splash showing, and the next row begins by expecting none.
        CZudSplashDlg::hide();
        ASSERT_EQ(CZudSplashDlg::shown(), nullptr);
    }
}

}  // namespace
