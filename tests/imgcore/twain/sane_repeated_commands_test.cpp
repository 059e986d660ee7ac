// The program's two scanner commands, source setup and acquisition, run again and again in one
// process on SANE's test backend, through the library calls their handlers make; a user
// answers the dialogs. SANE is started once for the process and ended once when it ends.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sane/sane.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "imgcore/core/ixerr.h"
#include "imgcore/twain/sane_fixture.h"
#include "imgcore/twain/sane_scripted_user.h"
#include "imgcore/twain/twain_config.h"
#include "imgcore/twain/w32twain.h"

// The manager module's calls to start and end SANE bind to these first (the test program
// exports them), so the test sees how often SANE was started and ended in this process.
namespace {

int saneStarts = 0, saneEnds = 0;

void* saneLibrary() {
    static void* lib = dlopen("libsane.so.1", RTLD_NOW | RTLD_NOLOAD);
    return lib;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) SANE_Status sane_init(
    SANE_Int* version, SANE_Auth_Callback authorize) {
    ++saneStarts;
    auto real = reinterpret_cast<decltype(&sane_init)>(dlsym(saneLibrary(), "sane_init"));
    return real ? real(version, authorize) : SANE_STATUS_INVAL;
}

extern "C" __attribute__((visibility("default"))) void sane_exit() {
    ++saneEnds;
    std::fprintf(stderr, "SANE started %d, ended %d\n", saneStarts, saneEnds);
    if (auto real = reinterpret_cast<decltype(&sane_exit)>(dlsym(saneLibrary(), "sane_exit")))
        real();
}

namespace {

enum class Command { Setup, Acquire };
using Act = ScanAct;

// TWAIN設定: what the program's handler does, errors shown to the user as text.
std::string runSetup(QWidget* owner) {
    TwainLIB twain(nullptr);
    try {
        twain.setAppName(owner, 256, "Corvane", "Lumicraft");
        twain.select(owner);
    } catch (const iXERR& e) {
        return e.xmsg() ? e.xmsg() : "error";
    }
    return twain.session().twain().state() == W32Twain::PRE_SESSION ? "" : "left open";
}

// One scanned image as a document would get it.
struct Scanned {
    int width = 0, height = 0;
    std::vector<RGB64_t> pixels;
};

// TWAIN読み込み: the handler's loop, one sink (document) per image.
std::string runAcquire(QWidget* owner, TwainLIB::XFERMODE mode, std::vector<Scanned>& out) {
    TwainLIB twain(nullptr);
    std::string error;
    try {
        twain.setAppName(owner, 256, "Corvane", "Lumicraft");
        while (twain.open(owner, 9999, mode, METHOD) == 1) {
            RecordingSink sink;
            if (twain.xfer(owner, sink) == 0) break;
            out.push_back({sink.width, sink.height, std::move(sink.pixels)});
        }
    } catch (const iXERR& e) {
        error = e.xmsg() ? e.xmsg() : "error";
    }
    twain.close(owner);
    if (error.empty() && twain.session().twain().state() != W32Twain::PRE_SESSION)
        error = "left open";
    return error;
}

TEST_F(SaneSource, BothScannerCommandsRunAgainAndAgainInAnyOrder) {
    testApp();
    ScopedEnv auto_("IMGCORE_TWAIN_AUTO", nullptr);
    ScopedEnv select("IMGCORE_TWAIN_SELECT", nullptr);
    QWidget owner;
    owner.show();
    ScriptedScanUser user(&owner);
    // test.conf: 80 x 100 mm at 50 dots per inch.
    const int width = int(80 / 25.4 * 50), height = int(100 / 25.4 * 50);
    struct Step {
        Command command;
        std::deque<Act> acts;
        TwainLIB::XFERMODE mode;
        size_t images;
        const char* why;
    };
    const Step steps[] = {
        {Command::Setup, {Act::Esc}, NATIVE, 0, "setup left with Esc"},
        {Command::Acquire, {Act::Scan, Act::Close}, NATIVE, 1, "then acquisition"},
        {Command::Setup, {Act::Pick}, NATIVE, 0, "setup, test:0 chosen"},
        {Command::Setup, {Act::Esc}, NATIVE, 0, "setup twice in a row"},
        {Command::Acquire, {Act::Esc}, MEMORY, 0, "the source window left with Esc"},
        {Command::Acquire, {Act::Scan, Act::Scan, Act::Close}, MEMORY, 2, "acquisition again"},
        {Command::Setup, {Act::Pick}, NATIVE, 0, "setup after acquisition"},
        {Command::Acquire, {Act::Scan, Act::Close}, NATIVE, 1, "acquisition after setup"},
    };
    std::vector<RGB64_t> first;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        user.expect(step.acts);
        std::vector<Scanned> images;
        const std::string error = step.command == Command::Setup
                                      ? runSetup(&owner)
                                      : runAcquire(&owner, step.mode, images);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(user.gaveUp());
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_EQ(user.left(), 0u);
        EXPECT_TRUE(owner.isEnabled());
        ASSERT_EQ(images.size(), step.images);
        for (const Scanned& image : images) {
            ASSERT_EQ(image.width, width);
            ASSERT_EQ(image.height, height);
            if (first.empty()) first = image.pixels;
            EXPECT_TRUE(image.pixels == first) << "every scan gives the same picture";
        }
        if (step.acts.front() == Act::Pick) {
            EXPECT_EQ(twainProfileString("Twain", "Default Device"), "test:0");
        }
        // Started by the first command of the process (or an earlier test), never ended.
        EXPECT_EQ(saneStarts, 1);
        EXPECT_EQ(saneEnds, 0);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(!w->isVisible() || w == &owner) << "a dialog stays on screen";
}

TEST_F(SaneSource, SaneEndsOnceWhenTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnv auto_("IMGCORE_TWAIN_AUTO", "scan,close");
    ScopedEnv select("IMGCORE_TWAIN_SELECT", "test:0");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 3; ++i) {
                if (!runSetup(nullptr).empty()) std::_Exit(2);
                std::vector<Scanned> images;
                if (!runAcquire(nullptr, NATIVE, images).empty() || images.size() != 1)
                    std::_Exit(3);
            }
            std::exit(0);
        },
        // The leak checker of a sanitizer build may report after the line.
        ::testing::ExitedWithCode(0), "SANE started 1, ended 1\n");
}

}  // namespace
