// The source manager on SANE's test backend (test:0 only, from the project's SANE
// configuration): selection, the mechanisms it offers, and a failed transfer that
// must still bring the client back to its first state (checked under the sanitizers).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "imgcore/twain/sane_fixture.h"
#include "imgcore/twain/twain_config.h"
#include "imgcore/twain/w32twain.h"

namespace {

TEST_F(SaneSource, OffersNativeAndMemoryButNoFiles) {
    ScopedEnv auto_("IMGCORE_TWAIN_AUTO", "close");
    W32Twain t;
    ASSERT_EQ(t.isAvailable(), 1);
    ASSERT_TRUE(t.openDSM(nullptr));
    ASSERT_TRUE(t.openDS());
    EXPECT_STREQ(t.sourceIdentity().ProductName, "test:0");
    EXPECT_EQ(t.supportedXferModes(), W32Twain::XFER_NATIVE | W32Twain::XFER_MEMORY);
    EXPECT_EQ(t.setXferMode(W32Twain::XFER_FILE), 0);
    t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
}

TEST_F(SaneSource, SelectionKeepsTheChosenDeviceInTheProfile) {
    ScopedEnv pick("IMGCORE_TWAIN_SELECT", "test:0");
    TwainLIB lib(nullptr);
    EXPECT_EQ(lib.select(nullptr), 1);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
    EXPECT_EQ(twainProfileString("Twain", "Default Device"), "test:0");
    const std::string source = twainProfileString("Twain", "Default Source");
    EXPECT_NE(source.find("twain_32"), std::string::npos);
    // A second selection goes through the profile's default first.
    EXPECT_EQ(lib.select(nullptr), 1);
}

TEST_F(SaneSource, SelectingAnUnknownDeviceFails) {
    ScopedEnv pick("IMGCORE_TWAIN_SELECT", "nothing:9");
    TwainLIB lib(nullptr);
    EXPECT_THROW(lib.select(nullptr), TwainLIB::Err);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

TEST_F(SaneSource, FailureMidTransferReleasesEverything) {
    // Scan, cancel inside the transfer, scan again and close: the second image arrives
    // and the client has freed the manager at the end.
    for (auto mode : {NATIVE, MEMORY}) {
        ScopedEnv auto_("IMGCORE_TWAIN_AUTO", "cancel,scan,close");
        RecordingSink sink;
        TwainLIB lib(&sink);
        ASSERT_EQ(lib.open(nullptr, 2, mode, METHOD), 1);
        EXPECT_EQ(lib.xfer(nullptr, sink), 0);
        EXPECT_EQ(sink.aborts, 1);
        ASSERT_EQ(lib.open(nullptr, 2, mode, METHOD), 1);
        EXPECT_EQ(lib.xfer(nullptr, sink), 1);
        EXPECT_EQ(sink.width, 157);
        EXPECT_EQ(sink.height, 196);
        lib.close(nullptr);
        EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
    }
}

TEST_F(SaneSource, TheSourceWindowScansAndCloses) {
    testApp();
    ScopedEnv auto_("IMGCORE_TWAIN_AUTO", nullptr);
    QWidget window;
    RecordingSink sink;
    TwainLIB lib(&sink);
    // Press the source window's buttons once it shows: ｽｷｬﾝ, then (after the transfer) 閉じる.
    int presses = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == &window) continue;
            if (auto* b = w->findChild<QPushButton*>(presses == 0 ? "saneScan" : "saneClose")) {
                ++presses;
                b->click();
                return;
            }
        }
    });
    timer.start(5);
    EXPECT_EQ(lib.acquire(&window, &sink, MEMORY, METHOD), 1);
    EXPECT_EQ(sink.images, 1);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

// The texts a user reads in the source list and the source's window, worded as the program's own
// dialogs are (half-width katakana, Qt's buttons in Japanese).
TEST_F(SaneSource, DialogsSpeakTheProgramsJapanese) {
    testApp();
    ScopedEnv auto_("IMGCORE_TWAIN_AUTO", nullptr);
    ScopedEnv pick("IMGCORE_TWAIN_SELECT", nullptr);
    QWidget window;
    struct Seen {
        QString title, label, ok, cancel;
        QStringList items;
    } list;
    struct Source {
        QString title;
        QStringList labels, buttons;
    } source;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == &window) continue;
            if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
                list = {dialog->windowTitle(), dialog->labelText(), dialog->okButtonText(),
                        dialog->cancelButtonText(), dialog->comboBoxItems()};
                dialog->reject();
                return;
            }
            // The source's window; closing it as its title bar would ends the acquisition.
            if (auto* dialog = qobject_cast<QDialog*>(w)) {
                source.title = w->windowTitle();
                for (auto* label : w->findChildren<QLabel*>()) source.labels << label->text();
                for (auto* button : w->findChildren<QPushButton*>())
                    source.buttons << button->text();
                dialog->reject();
                return;
            }
        }
    });
    timer.start(5);
    TwainLIB lib(nullptr);
    EXPECT_EQ(lib.select(&window), 1);
    EXPECT_EQ(list.title, QStringLiteral("ｿｰｽの選択"));
    EXPECT_EQ(list.label, QStringLiteral("ｿｰｽ:"));
    EXPECT_EQ(list.ok, QStringLiteral("選択"));
    EXPECT_EQ(list.cancel, QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(list.items, QStringList{QStringLiteral("test:0")})
        << "device names stay as SANE gives them";

    RecordingSink sink;
    EXPECT_EQ(lib.acquire(&window, &sink, MEMORY, METHOD), 0);
    EXPECT_EQ(source.title, QStringLiteral("ｽｷｬﾅ"));
    EXPECT_EQ(source.labels, QStringList{QStringLiteral("ｿｰｽ: test:0")});
    EXPECT_EQ(source.buttons, (QStringList{QStringLiteral("ｽｷｬﾝ"), QStringLiteral("閉じる")}));
    // Nothing a user reads is left in English.
    for (const QString& text : QStringList{list.title, list.label, list.ok, list.cancel,
                                           source.title, source.buttons.join(' ')})
        for (const char* english : {"Select", "Source", "Scan", "Close", "OK", "Cancel"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
}

}  // namespace

// SANE's test backend may lose its reader's buffer when a scan ends (a race inside the
// backend, not ours); the leak checker of sanitizer builds is told to ignore it.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libsane-test.so\n";
}
