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

// Lets events run until `done` holds or a second has gone; whether it held.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(1000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the events of a while run, the filter's queued work among them.
void settle() {
    QDeadlineTimer deadline(200);
    while (!deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 10);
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
        EXPECT_EQ(QApplication::activeWindow(), c.activeAfter);
        opener.activateWindow();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &opener; }));
    }
}

}  // namespace
