// TwainLIB and its session against the scripted manager: the calling protocol, mode
// negotiation, image limits, size messages, cancels and failures.
#include <gtest/gtest.h>

#include <QWidget>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/twain/twain_fixture.h"
#include "imgcore/twain/twain_lib.h"
#include "imgcore/twain/twain_session.h"

namespace {

// The fake's 8-bit pattern: byte i of row y is y * 16 + i.
RGB64_t pattern24(int x, int y) {
    // The sum is cut to 8 bits, so it wraps at 256. The three bytes of a pixel come out in reverse
    // order: pixel (1, 2) has bytes 35, 36 and 37 and is expected as {37, 36, 35, 255}.
    auto b = [&](int c) { return uint16_t(uint8_t(y * 16 + 3 * x + c)); };
    return {b(2), b(1), b(0), 255};
}

// Collects notices for the life of one test and puts the former notifier back at its end. The
// recorder has to be declared before the saved pointer: members are built in that order, and
// install() is given the recorder's address.
struct NoticeGuard {
    RecordingNotifier rec;
    Notifier* old = Notifier::install(&rec);
    ~NoticeGuard() { Notifier::install(old); }
};

// Without a manager each call answers 0 instead of raising, and the state never leaves
// PRE_SESSION.
TEST(TwainLIB, NotInstalledWithoutTheManagerModule) {
    ScopedEnv dir("IMGCORE_TWAIN_DIR", "/nonexistent/folder");
    EXPECT_EQ(TwainLIB::IsInstall(), 0);
    RecordingSink sink;
    TwainLIB lib(&sink);
    EXPECT_EQ(lib.isReady(), 0);
    EXPECT_EQ(lib.setAppName(nullptr, 0x100, "a", "b"), 0);
    EXPECT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 0);
    EXPECT_EQ(lib.acquire(nullptr, &sink, NATIVE, METHOD), 0);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

// A text given by the caller wins, as for 2003. Without one, 1000, 1002 and 7000 get a fixed text
// while 7001 keeps a null message, so a caller has to be ready for null.
TEST(TwainLIB, ErrTakesTheScanningTexts) {
    struct Case {
        int code;
        const char* text;
        const char* want;
    } cases[] = {
        {1000, nullptr, "メモリが不足しているために、\nＴＷＡＩＮの読み込みに失敗しました。"},
        {1002, nullptr, "ＴＷＡＩＮの読み込みを中止しました。"},
        {7000, nullptr, "ＴＷＡＩＮの読み込みに失敗しました。"},
        {7001, nullptr, nullptr},
        {2003, "own", "own"},
    };
    for (const Case& c : cases) {
        const TwainLIB::Err e(c.code, c.text);
        EXPECT_EQ(e.xerr(), c.code);
        if (c.want)
            EXPECT_STREQ(e.xmsg(), c.want) << c.code;
        else
            EXPECT_EQ(e.xmsg(), nullptr) << c.code;
    }
}

// One full round in each mode: open() waits for the scan, xfer() takes it, and close() ends the
// session. With strip=2 the six rows arrive in three strips in memory mode, so the pixel check
// also covers joining them.
TEST(TwainLIB, OpenAndXferDeliverTheImageInEitherMode) {
    for (auto mode : {NATIVE, MEMORY}) {
        FakeManager fake("events=scan,close;strip=2");
        RecordingSink sink;
        TwainLIB lib(&sink);
        ASSERT_EQ(lib.setAppName(nullptr, 0x0203, "Maker", "Product"), 1);
        ASSERT_EQ(lib.open(nullptr, 5, mode, METHOD), 1);
        ASSERT_EQ(lib.xfer(nullptr, sink), 1);
        ASSERT_EQ(sink.images, 1);
        ASSERT_EQ(sink.width, 8);
        ASSERT_EQ(sink.height, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(sink.at(x, y), pattern24(x, y)) << mode << " " << x << "," << y;
        EXPECT_EQ(lib.open(nullptr, 5, mode, METHOD), 0);  // the source closed
        EXPECT_EQ(lib.close(nullptr), 1);
        EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
        // Read after close(), when each opening of the manager and of the source must have been
        // matched by one closing.
        const auto& n = fake.counters();
        EXPECT_EQ(n.nativeXfers > 0, mode == NATIVE);
        EXPECT_EQ(n.memXfers > 0, mode == MEMORY);
        EXPECT_EQ(n.openDsm, n.closeDsm);
        EXPECT_EQ(n.openDs, n.closeDs);
        EXPECT_STREQ(n.appMaker, "Maker");
    }
}

TEST(TwainLIB, MemoryAskedOfANativeOnlySourceFallsBackToNative) {
    FakeManager fake("events=scan,close;mechs=1");  // accepts TWSX_NATIVE only
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, MEMORY, METHOD), 1);
    EXPECT_EQ(lib.session().twain().mechanism(), W32Twain::XFER_NATIVE);
    ASSERT_EQ(lib.xfer(nullptr, sink), 1);
    EXPECT_EQ(fake.counters().memXfers, 0);
    EXPECT_EQ(fake.counters().nativeXfers, 1);
    lib.close(nullptr);
}

TEST(TwainLIB, SupportedModesFollowWhatTheSourceAccepts) {
    // The two columns use different bit orders. The accepted set has bit 1 << TWSX value (native
    // 0, file 1, memory 2), while the mask has native as 1, memory as 2 and file as 4. So 5,
    // native and memory, becomes 3, and 3, native and file, becomes 5.
    struct Case {
        int accepted;  // bits of TWSX values
        int mask;      // bits of mechanisms
    } cases[] = {{7, 7}, {1, 1}, {5, 3}, {3, 5}, {4, 2}};
    for (const Case& c : cases) {
        FakeManager fake("mechs=" + std::to_string(c.accepted));
        W32Twain t;
        ASSERT_TRUE(t.openDSM(nullptr));
        ASSERT_TRUE(t.openDS());
        EXPECT_EQ(t.supportedXferModes(), c.mask) << c.accepted;
        // Asking for memory transfer succeeds exactly where the mask has its bit, 2.
        EXPECT_EQ(t.setXferMode(W32Twain::XFER_MEMORY) != 0, (c.mask & 2) != 0);
        t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
    }
}

// The second argument of open() is the maximum number of images. After one of three is taken, the
// next open() answers 0 although the source could deliver at once, and close() must then get down
// from TRANSFER_READY with two images still pending.
TEST(TwainLIB, OpenStopsAtTheMaximumEvenWithImagesPending) {
    FakeManager fake("events=scan;images=3");
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 1);
    ASSERT_EQ(lib.xfer(nullptr, sink), 1);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::TRANSFER_READY);  // two more pending
    EXPECT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 0);
    lib.close(nullptr);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

TEST(TwainLIB, ClosingTheSourceWithoutScanningReenablesTheWindow) {
    // Qt needs an application object before a widget is made, so this comes ahead of the QWidget.
    testApp();
    FakeManager fake("events=close");
    QWidget window;
    RecordingSink sink;
    TwainLIB lib(&sink);
    EXPECT_EQ(lib.open(&window, 1, NATIVE, METHOD), 0);
    // open() disables the window and leaves it so even when it answers 0. Only the close() that
    // follows gives the window back, so a caller must close after a failed open too.
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(lib.close(&window), 1);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(sink.images, 0);
}

TEST(TwainLIB, QuitWhileTheSourceIsEnabledEndsTheWait) {
    FakeManager fake("events=none,none,none,scan");
    RecordingSink sink;
    TwainLIB lib(&sink);
    // The quit is posted before open() starts to wait, so the wait ends ahead of the scan that is
    // fourth in the script. The source stays enabled, and closing it is left to close().
    W32Twain::postQuit();
    EXPECT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 0);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::SOURCE_ENABLED);
    lib.close(nullptr);
}

// Only the height is over the limit of 30000, yet the notice names both sides, height first. After
// the notice xfer() goes on waiting, meets the close event and answers 0 without raising.
TEST(TwainLIB, TooLargeScanIsToldThenClosingEndsAsInterruption) {
    FakeManager fake("events=scan,close;width=30000;height=40000");
    NoticeGuard notices;
    RecordingSink sink;
    sink.maxSize = 30000;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 1);
    EXPECT_EQ(lib.xfer(nullptr, sink), 0);
    ASSERT_EQ(notices.rec.notices.size(), 1u);
    const std::string& text = notices.rec.notices[0].text;
    EXPECT_NE(text.find("縦( 40000 pixel ) x 横( 30000 pixel )です。"), std::string::npos) << text;
    EXPECT_NE(text.find("縦( 30000 pixel ) x 横( 30000 pixel )以内"), std::string::npos) << text;
    EXPECT_NE(notices.rec.notices[0].caption.find(" - TWAIN読み込み"), std::string::npos);
    EXPECT_EQ(sink.images, 0);
    lib.close(nullptr);
}

TEST(TwainLIB, TooLargeScanWaitsForTheNextOne) {
    // The source's second scan fits: that one is transferred.
    FakeManager fake("events=scan,scan;width=40;height=30;width2=8;height2=6");
    NoticeGuard notices;
    RecordingSink sink;
    // The first scan is 40 x 30, so its width alone breaks the limit of 35. The same xfer() call
    // gives the notice and then waits for the second scan, 8 x 6.
    sink.maxSize = 35;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 1);
    EXPECT_EQ(lib.xfer(nullptr, sink), 1);
    EXPECT_EQ(notices.rec.notices.size(), 1u);
    EXPECT_EQ(sink.width, 8);
    lib.close(nullptr);
}

TEST(TwainLIB, CancelInTheSinksProgressAbortsAndDiscards) {
    for (auto mode : {NATIVE, MEMORY}) {
        // At 10 rows a strip the 200 rows take 20 strips, so in memory mode a cancel at 50 percent
        // falls in the middle of the transfer.
        FakeManager fake("events=scan,close;width=16;height=200;strip=10");
        RecordingSink sink;
        sink.cancelAtPercent = 50;
        TwainLIB lib(&sink);
        ASSERT_EQ(lib.open(nullptr, 1, mode, METHOD), 1);
        EXPECT_EQ(lib.xfer(nullptr, sink), 0);
        EXPECT_EQ(sink.aborts, 1);
        EXPECT_EQ(sink.discards, 1);
        EXPECT_EQ(sink.images, 0);
        // No image may be left pending after the cancel. A state below SOURCE_ENABLED is accepted
        // as well.
        EXPECT_LE(lib.session().twain().state(), W32Twain::SOURCE_ENABLED);
        lib.close(nullptr);
        EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
    }
}

// A cancel made in the source's own window is no error: xfer() answers 0, nothing is thrown, and
// the sink hears of it by one abort.
TEST(TwainLIB, CancelInTheSourceIsAnInterruption) {
    struct Case {
        TwainLIB::XFERMODE mode;
        const char* script;
    } cases[] = {
        {NATIVE, "events=scan,close;cancel=0"},
        {MEMORY, "events=scan,close;cancel=0;strip=2"},
        {MEMORY, "events=scan,close;cancel=1;strip=2"},  // after the first strip
    };
    for (const Case& c : cases) {
        FakeManager fake(c.script);
        RecordingSink sink;
        TwainLIB lib(&sink);
        ASSERT_EQ(lib.open(nullptr, 1, c.mode, METHOD), 1);
        EXPECT_EQ(lib.xfer(nullptr, sink), 0) << c.script;
        EXPECT_EQ(sink.aborts, 1) << c.script;
        EXPECT_EQ(sink.images, 0);
        lib.close(nullptr);
    }
}

// The sink comes with the call here, not from the constructor. One begin and one end enclose all
// three images, the answer is their number, and the session is closed down and the window enabled
// again by acquire() itself.
TEST(TwainLIB, AcquireTransfersEveryPendingImage) {
    testApp();
    FakeManager fake("events=scan;images=3");
    QWidget window;
    RecordingSink sink;
    TwainLIB lib(nullptr);
    EXPECT_EQ(lib.acquire(&window, &sink, MEMORY, METHOD), 3);
    EXPECT_EQ(sink.images, 3);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.ends, 1);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

// The cancelled transfer yields no image, so the answer is 0 after a single attempt, and the
// source is closed once.
TEST(TwainLIB, AcquireKeepsTheSourceOpenAfterAnInterruption) {
    FakeManager fake("events=scan,close;cancel=0");
    RecordingSink sink;
    TwainLIB lib(&sink);
    EXPECT_EQ(lib.acquire(nullptr, nullptr, NATIVE, METHOD), 0);
    EXPECT_EQ(fake.counters().nativeXfers, 1);
    EXPECT_EQ(fake.counters().closeDs, 1);
}

TEST(TwainLIB, AcquireIntoABitmapDoesNothing) {
    FakeManager fake("events=scan");
    TwainLIB lib(nullptr);
    W32Bmp bmp;
    EXPECT_EQ(lib.acquire(bmp, NATIVE, METHOD), 0);
    // No call reaches the manager at all, so this overload can't change the session.
    EXPECT_EQ(fake.counters().triplets, 0);
    EXPECT_TRUE(bmp.empty());
}

// dispatch() answers 0 when the source has nothing to report, 1 when an image is ready and 2 when
// the source asks to be closed.
TEST(TwainLIB, DispatchReportsTheSourcesMessages) {
    FakeManager fake("events=none,scan");
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.enable(nullptr), 1);
    MSG msg;
    EXPECT_EQ(lib.dispatch(&msg), 0);
    EXPECT_EQ(lib.dispatch(&msg), 1);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::TRANSFER_READY);
    lib.close(nullptr);
    // The same manager gets a new script between two sessions, which shows that the client can be
    // enabled again after close().
    fake.configure("events=close");
    ASSERT_EQ(lib.enable(nullptr), 1);
    EXPECT_EQ(lib.dispatch(&msg), 2);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::DSM_OPEN);  // closed on request
    lib.purge(nullptr);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

// A failure in enable() or select() raises and also brings the state back to PRE_SESSION before
// the caller sees the error. close() after a failed open() must not raise either.
TEST(TwainLIB, FailingManagerRaisesAndClosesDown) {
    FakeManager fake("fail=1");
    RecordingSink sink;
    TwainLIB lib(&sink);
    EXPECT_EQ(twainErrorOf([&] { lib.enable(nullptr); }), IXERR_TWAIN);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
    EXPECT_THROW(lib.select(nullptr), TwainLIB::Err);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
    EXPECT_THROW(lib.open(nullptr, 1, NATIVE, METHOD), TwainLIB::Err);
    lib.close(nullptr);
    EXPECT_EQ(lib.session().twain().state(), W32Twain::PRE_SESSION);
}

TEST(TwainLIB, TooLargeForTheSinkAfterItsAreaIsRefusedWithoutText) {
    // The sink widens the destination past the agreed maximum.
    struct WideSink : RecordingSink {
        // The 8 x 6 scan passes the size check against 40, and only this answer, a right edge of
        // 50, goes over it. The limit therefore has to be tested again after the sink has chosen
        // its area.
        int dstArea(int, ImgInfo_t&, RECT& dst, RECT&) override {
            dst.right = 50;
            return 1;
        }
    };
    FakeManager fake("events=scan,close");
    NoticeGuard notices;
    WideSink sink;
    sink.maxSize = 40;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 1);
    try {
        lib.xfer(nullptr, sink);
        FAIL() << "no error";
    } catch (const TwainLIB::Err& e) {
        // The notice has already told the user, so the error carries a code of its own and a null
        // message.
        EXPECT_EQ(e.xerr(), IXERR_TWAIN_TOLD);
        EXPECT_EQ(e.xmsg(), nullptr);
    }
    ASSERT_EQ(notices.rec.notices.size(), 1u);
    EXPECT_EQ(notices.rec.notices[0].caption, "TWAIN読み込み");
    EXPECT_NE(notices.rec.notices[0].text.find("縦( 40 pixel ) x 横( 40 pixel )以内に"),
              std::string::npos);
    EXPECT_EQ(sink.aborts, 1);
    EXPECT_EQ(sink.discards, 0);  // never began
    lib.close(nullptr);
}

}  // namespace
