// A dialog that closes gives the keyboard back to the window that opened it only when the
// program held the keyboard: one that closes while the user works in another program leaves the
// focus where the user put it.
#include "platform/host/dialog_focus_return.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QWidget>
#include <functional>

namespace {

// Lets events run until `done` holds or five seconds have gone; whether it held.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the events run until the work the watch queued on the hiding has run (a call queued
// after it comes back after it) and what that work asked of the window system has been handled.
void settle() {
    bool reached = false;
    QMetaObject::invokeMethod(
        qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return reached; }));
    QApplication::processEvents();
}

TEST(DialogFocusReturn, TheOpenerGetsTheKeyboardBackOnlyWhenTheProgramHeldIt) {
    installDialogFocusReturn();
    QWidget opener;
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &opener; }));

    struct Case {
        bool userLeft;  // the user went to another program while the dialog was up
        QWidget* activeAfter;
        const char* why;
    };
    const Case cases[] = {
        {false, &opener, "closed in the program: its opener takes the keys again"},
        {true, nullptr, "closed while another program is active: that program keeps them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QDialog dialog(&opener);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &dialog; }));
        // What the window system tells the program when the user clicks another program.
        if (c.userLeft) QApplication::setActiveWindow(nullptr);
        dialog.hide();
        settle();
        if (c.activeAfter) waitFor([&] { return QApplication::activeWindow() == c.activeAfter; });
        EXPECT_EQ(QApplication::activeWindow(), c.activeAfter);
        opener.activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &opener; }));
    }
}

}  // namespace
