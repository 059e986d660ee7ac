// The about box: its picture with the version text inside its box, closed by any left click,
// and shown by the application's About command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "ui/app/zud_app.h"
#include "ui/dialogs/zud_about_dlg.h"

namespace {

// Where the version text goes: (400, 265)-(500, 280).
const QRect kAboutVersionBox(400, 265, 100, 15);

bool aboutIsInk(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) < 128;
}

TEST(ZudAboutDlg, ThePictureWithTheVersionTextClippedToItsBox) {
    const QImage picture = CZudAboutDlg::picture();
    EXPECT_EQ(picture.size(), QSize(500, 380));
    EXPECT_EQ(picture.depth(), 24);

    CZudAboutDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(500, 380));
    const QImage grab = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grab.size(), expected.size());
    int ink = 0, white = 0, inkTop = 380, inkBottom = -1;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QRgb got = grab.pixel(x, y);
            if (!kAboutVersionBox.contains(x, y)) {
                ASSERT_EQ(got, expected.pixel(x, y)) << x << "," << y;
                continue;
            }
            if (got == qRgb(255, 255, 255)) ++white;
            if (aboutIsInk(got)) {
                ++ink;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    // Black text on white, starting at the box's top left.
    EXPECT_GT(ink, 40);
    EXPECT_GT(white, 40);
    EXPECT_GE(inkTop, 265);
    EXPECT_LE(inkBottom, 279);
    EXPECT_GE(inkBottom - inkTop, 6);  // a line of about 13 pixels: capitals of 8 or more
    EXPECT_EQ(grab.pixel(400, 265), qRgb(255, 255, 255));
    // The white ground is the picture's own around the line: no box stands out of it.
    for (int y = kAboutVersionBox.top() - 6; y <= kAboutVersionBox.bottom() + 6; ++y)
        for (int x = kAboutVersionBox.left() - 20; x < 500; ++x) {
            if (kAboutVersionBox.contains(x, y)) continue;
            ASSERT_EQ(expected.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
        }
    dialog.close();
}

TEST(ZudAboutDlg, AnyLeftClickClosesWithZero) {
    struct Case {
        QPoint at;
        const char* why;
    } cases[] = {
        {{10, 10}, "on the picture"},
        {{405, 270}, "on the version text"},
        {{499, 379}, "the last pixel"},
    };
    for (const Case& c : cases) {
        CZudAboutDlg dialog;
        bool stayedOnRightClick = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(&dialog, Qt::RightButton, {}, c.at);
            stayedOnRightClick = dialog.isVisible();
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, c.at);
        });
        dialog.setResult(7);
        EXPECT_EQ(dialog.exec(), 0) << c.why;
        EXPECT_TRUE(stayedOnRightClick) << c.why;
        EXPECT_FALSE(dialog.isVisible()) << c.why;
    }
}

// Without buttons, Return and Enter close the box as a click does, and Esc as in any dialog.
TEST(ZudAboutDlg, ReturnEnterAndEscapeClose) {
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        CZudAboutDlg dialog;
        bool closed = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key(key));
            closed = !dialog.isVisible();
            if (!closed) dialog.done(7);  // so that a box the key leaves open still ends
        });
        dialog.setResult(7);
        EXPECT_EQ(dialog.exec(), 0) << key;
        EXPECT_TRUE(closed) << key;
    }
}

TEST(ZudAboutDlg, TheAboutCommandShowsItWithoutAParent) {
    CZudApp app;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* about = dynamic_cast<CZudAboutDlg*>(QApplication::activeModalWidget());
        shown = about && about->parentWidget() == nullptr && about->isModal();
        if (about) QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(250, 190));
    });
    EXPECT_TRUE(app.OnCmdMsg(kCmdAppAbout, nullptr));
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
