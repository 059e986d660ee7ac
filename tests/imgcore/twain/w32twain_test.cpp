// W32Twain against the scripted manager: identity texts, resolution units, sample
// widening, the special source, memory strips and the counts a source reports, and the
// close-down from every state.
#include <gtest/gtest.h>

#include "imgcore/core/platform_seams.h"
#include "imgcore/twain/twain_fixture.h"
#include "imgcore/twain/twain_lib.h"
#include "imgcore/twain/w32twain.h"

namespace {

// Brings a client to state 6 with the fake's image pending.
void readyImage(W32Twain& t, int mode) {
    // Each step needs the state reached by the one before, and the mode is set while the source is
    // open but not yet enabled. The script must start with a scan, or pumpMessages() does not
    // answer 1. A failed assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(t.openDSM(nullptr));
    ASSERT_TRUE(t.openDS());
    ASSERT_TRUE(t.setXferMode(mode));
    ASSERT_TRUE(t.enableDS(nullptr));
    ASSERT_EQ(t.pumpMessages(nullptr), 1);
    ASSERT_EQ(t.state(), W32Twain::TRANSFER_READY);
}

// One scan through TwainLIB into a recording sink; false when xfer answered 0.
bool scanOnce(RecordingSink& sink, TwainLIB::XFERMODE mode) {
    // EXPECT is used because a fatal assertion can't return from a function with a result. An
    // error raised by xfer() passes through to the test.
    TwainLIB lib(&sink);
    EXPECT_EQ(lib.open(nullptr, 1, mode, METHOD), 1);
    const int ok = lib.xfer(nullptr, sink);
    lib.close(nullptr);
    return ok == 1;
}

// A TWAIN identity text has room for 34 characters, the last one for the terminating zero, so 33
// of the 60 remain. A null maker becomes an empty text.
TEST(W32Twain, IdentityTextsAreCutToThirtyThreeCharacters) {
    FakeManager fake("events=close");
    const std::string longName(60, 'p');
    TwainLIB lib(nullptr);
    ASSERT_EQ(lib.setAppName(nullptr, 0x0305, nullptr, longName.c_str()), 1);
    // The answer is 0 because the source closes without a scan, but by then the manager has been
    // given the identity, which is what the counters show.
    EXPECT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 0);
    lib.close(nullptr);
    EXPECT_EQ(fake.counters().appProductLen, 33);
    EXPECT_EQ(std::string(fake.counters().appProduct), std::string(33, 'p'));
    EXPECT_STREQ(fake.counters().appMaker, "");
    // The identity can still be read after the session is closed. Version 0x0305 splits into major
    // 3 (high byte) and minor 5 (low byte), 81 is TWAIN's country code for Japan, and groups 3 is
    // control (1) plus image (2).
    const TW_IDENTITY& id = lib.session().twain().appIdentity();
    EXPECT_EQ(id.Version.MajorNum, 3);
    EXPECT_EQ(id.Version.MinorNum, 5);
    EXPECT_EQ(id.Version.Country, 81);
    EXPECT_EQ(id.SupportedGroups, 3u);
}

TEST(W32Twain, ResolutionFollowsTheUnits) {
    // The two axes differ so that a fallback which mixes them up is noticed.
    setScreenDPIProvider([](int& x, int& y) { x = 120, y = 90; });
    struct Case {
        // The fraction counts 65536ths, as in TW_FIX32: 49152 is 0.75, so 300.75 per inch gives
        // 300. For centimetres 32768 makes 10.5, and 10.5 x 2.54 = 26.67 gives 26, cut and not
        // rounded.
        int units, whole, frac, want;
    } cases[] = {
        {0, 300, 0, 300}, {0, 300, 49152, 300},  // inches, truncated
        {1, 100, 0, 254}, {1, 10, 32768, 26},    // centimetres x 2.54
        {2, 50, 0, 300},  {3, 4, 0, 288},        // picas x 6, points x 72
        {4, 1, 0, 1440},  {5, 300, 0, 120},      // twips x 1440; pixels: the screen's
        {0, 0, 0, 120},                          // none given: the screen's
    };
    for (const Case& c : cases) {
        FakeManager fake("events=scan;units=" + std::to_string(c.units) +
                         ";xres=" + std::to_string(c.whole) + ";yres=" + std::to_string(c.whole) +
                         ";frac=" + std::to_string(c.frac));
        W32Twain t;
        readyImage(t, W32Twain::XFER_NATIVE);
        ASSERT_TRUE(t.imageReady());
        PixInfo_t info;
        t.getInfo(0, 0, info);
        EXPECT_EQ(info.xResolution, c.want) << c.units << " " << c.whole;
        // The vertical value equals the horizontal one except where the screen supplies it, for
        // pixel units or a resolution of 0.
        EXPECT_EQ(info.yResolution, c.units == 5 || c.whole == 0 ? 90 : c.want);
        t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
    }
    // The provider outlives the test, so it is taken out again before other tests ask for the
    // screen's resolution.
    setScreenDPIProvider(nullptr);
}

// The 12 bits sit at the top of the 16-bit sample, and its free low bits are filled with the
// sample's own top bits: 0xABC0 becomes 0xABCA. Both transfer modes have to do this, or the same
// scan would differ between them.
TEST(W32Twain, TwelveBitGreyIsWidenedInBothModes) {
    for (auto mode : {NATIVE, MEMORY}) {
        FakeManager fake("events=scan,close;type=1;spp=1;bpp=16;depth=12;fill=0xABC0;strip=2");
        RecordingSink sink;
        ASSERT_TRUE(scanOnce(sink, mode));
        ASSERT_EQ(sink.maxval, 65535);
        for (const RGB64_t& p : sink.pixels)
            ASSERT_EQ(p, (RGB64_t{0xABCA, 0xABCA, 0xABCA, 0xFFFF}));
    }
}

// Widening ORs the sample with itself shifted right by the depth. At depth 10, 0xFFC0 >> 10 is
// 0x3F, which completes 0xFFFF, so full white stays full white. At depth 9, 0x8000 >> 9 is 0x40,
// giving 0x8040. Samples of full 16-bit depth and 8-bit images pass unchanged.
TEST(W32Twain, SampleDepthAndWideningTable) {
    struct Case {
        const char* script;
        int usable;
        uint16_t in, out;
    } cases[] = {
        {"type=1;spp=1;bpp=16;depth=12", 1, 0xABC0, 0xABCA},
        {"type=1;spp=1;bpp=16;depth=10", 1, 0xFFC0, 0xFFFF},
        {"type=1;spp=1;bpp=16;depth=16", 1, 0xABC0, 0xABC0},
        {"type=2;spp=3;bpp=48;depth=9", 1, 0x8000, 0x8040},
        {"type=1;spp=1;bpp=16;depth=0", 0, 0, 0},  // no depth: unusable
        {"type=1;spp=0;bpp=16", 0, 0, 0},          // no samples: unusable, no division
        {"type=1;spp=1;bpp=8", 1, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        FakeManager fake(std::string("events=scan;") + c.script);
        W32Twain t;
        readyImage(t, W32Twain::XFER_NATIVE);
        EXPECT_EQ(t.imageReady(), c.usable) << c.script;
        EXPECT_EQ(t.widen(c.in), c.out) << c.script;
        t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
    }
}

// The session is driven by hand to the point where an image is ready. dispatch() still reports the
// scan as ready, and the bad image information turns into an error only when the transfer is asked
// for.
TEST(W32Twain, UnusableImageInfoRaisesOnTransfer) {
    FakeManager fake("events=scan;type=1;spp=0;bpp=16");
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.enable(nullptr), 1);
    MSG msg;
    ASSERT_EQ(lib.dispatch(&msg), 1);
    EXPECT_EQ(twainErrorOf([&] { lib.acquire(NATIVE, METHOD); }), IXERR_TWAIN);
    lib.close(nullptr);
}

// Maker, family and product must all match, and the digit in the product name must be below 2: 0
// and 1 qualify, 2 does not. The digit may follow a space, and text may come after it. Orientation
// 2 and the RGB order are switched on together.
TEST(W32Twain, SpecialSourceDigitRule) {
    struct Case {
        const char *maker, *family, *product;
        bool special;
    } cases[] = {
        {"Minolta Co", "Dimage Scan Dual II", "DS_Dual1", true},
        {"Minolta Co", "Dimage Scan Dual II", "DS_Dual 0 x", true},
        {"Minolta Co", "Dimage Scan Dual II", "DS_Dual2", false},
        {"Minolta Co", "Dimage Scan Dual II", "DS_Dual", false},  // no digit counts as 9
        {"Minolta Co", "Dimage Scan Elite", "DS_Dual1", false},
        {"Other", "Dimage Scan Dual II", "DS_Dual1", false},
    };
    for (const Case& c : cases) {
        FakeManager fake(std::string("maker=") + c.maker + ";family=" + c.family +
                         ";product=" + c.product);
        W32Twain t;
        ASSERT_TRUE(t.openDSM(nullptr));
        ASSERT_TRUE(t.openDS());
        EXPECT_EQ(t.specialOrientation(), c.special ? 2 : 0) << c.product;
        EXPECT_EQ(t.specialRgbOrder(), c.special) << c.product;
        t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
    }
}

TEST(W32Twain, SpecialSourceFlipsRowsAndKeepsRgbOrderInMemoryMode) {
    FakeManager fake(
        "events=scan,close;maker=Minolta;family=Dimage Scan Dual;product=DS_Dual1;strip=2");
    RecordingSink sink;
    ASSERT_TRUE(scanOnce(sink, MEMORY));
    // The flip runs over the whole image and not within each strip of two rows: output row 0 is
    // source row 5, so pixel (0, 0) is {80, 81, 82, 255}. The bytes also keep their order here,
    // where other sources have them reversed.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Source row 5 - y, its bytes taken as blue, green, red.
            auto b = [&](int c) { return uint16_t(uint8_t((5 - y) * 16 + 3 * x + c)); };
            ASSERT_EQ(sink.at(x, y), (RGB64_t{b(0), b(1), b(2), 255})) << x << "," << y;
        }
}

// Grey rows of the fake: byte i of row y is y * 16 + i.
void expectGreyPattern(const RecordingSink& sink, int width, int height, const char* why) {
    // The size is asserted first because the loop below indexes the pixel vector with it.
    ASSERT_EQ(sink.width, width) << why;
    ASSERT_EQ(sink.height, height) << why;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t v = uint8_t(y * 16 + x);
            ASSERT_EQ(sink.pixels[size_t(y * width + x)], (RGB64_t{v, v, v, 255}))
                << why << " " << x << "," << y;
        }
}

// The same 7 rows of 8 bytes must come out whatever the strip height. The transfer count shows
// that no strip is asked for twice. The late cases have a source that does not report the end with
// its last row: further transfers are made, but a limit of five keeps a source that never finishes
// from holding the client forever.
TEST(W32Twain, MemoryStripsOfAnySizeGiveTheImage) {
    struct Case {
        const char* script;
        int memXfers;  // including the closing one
    } cases[] = {
        {"strip=1;preferred=64", 7},  // strips much shorter than the band
        {"strip=3;preferred=64", 3},  // 3 + 3 + 1
        {"strip=4", 2},               // exactly the band
        {"preferred=8", 7},           // one row per strip by the buffer
        {"strip=2;rows=100", 4},      // Rows beyond BytesWritten: only the written rows
        {"late=3", 6},                // 4 + 3 rows, then 3 empty ones and the last
        {"late=99", 7},               // 4 + 3 rows, then at most five more
    };
    for (const Case& c : cases) {
        FakeManager fake(std::string("events=scan,close;type=1;spp=1;bpp=8;width=8;height=7;") +
                         c.script);
        RecordingSink sink;
        ASSERT_TRUE(scanOnce(sink, MEMORY)) << c.script;
        expectGreyPattern(sink, 8, 7, c.script);
        EXPECT_EQ(fake.counters().memXfers, c.memXfers) << c.script;
    }
}

// Each count would make the strip loop divide by zero, make no progress or overrun its buffer. A
// row takes 8 bytes, so a buffer of 7 can't hold even one.
TEST(W32Twain, SourceCountsThatCannotBeServedFail) {
    const char* cases[] = {
        "perrow=0",     // BytesPerRow 0
        "rows=0",       // a strip of no rows
        "preferred=0",  // no buffer
        "preferred=7",  // not even one row
    };
    for (const char* c : cases) {
        FakeManager fake(std::string("events=scan,close;type=1;spp=1;bpp=8;width=8;height=7;") + c);
        RecordingSink sink;
        TwainLIB lib(&sink);
        ASSERT_EQ(lib.open(nullptr, 1, MEMORY, METHOD), 1);
        EXPECT_EQ(twainErrorOf([&] { lib.xfer(nullptr, sink); }), IXERR_TWAIN) << c;
        EXPECT_EQ(sink.aborts, 1) << c;
        // The failure has to come by the second transfer: a strip that brings nothing must not be
        // asked for over and over.
        EXPECT_LE(fake.counters().memXfers, 2) << c;
        lib.close(nullptr);
    }
}

TEST(W32Twain, RowsAreTakenOnlyWithinWhatTheSourceWrote) {
    // BytesPerRow twice the real rows: the 48 bytes written hold 3 such rows, which are
    // cut to the band's width; the source then runs out of rows before the image ends.
    FakeManager fake(
        "events=scan,close;type=1;spp=1;bpp=8;width=8;height=6;perrow=16;preferred=64");
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, MEMORY, METHOD), 1);
    // The error comes after the first rows were handed over, so the sink still holds them and they
    // can be checked below.
    EXPECT_EQ(twainErrorOf([&] { lib.xfer(nullptr, sink); }), IXERR_TWAIN);
    // Rows 0..2 came from buffer offsets 0, 16 and 32: the fake's rows 0, 2 and 4.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            // Output row y is the fake's row 2 * y, because the stated row length skips every
            // second real row: row 2 starts at offset 32, which is row 4, so its first value is
            // 64.
            const uint16_t v = uint8_t(2 * y * 16 + x);
            EXPECT_EQ(sink.at(x, y), (RGB64_t{v, v, v, 255})) << x << "," << y;
        }
    lib.close(nullptr);
}

// The bitmap is 5 pixels wide where the image information promised 8. Copying by the promised
// width would read past its rows, so the transfer fails, here with the memory code and not the
// TWAIN one.
TEST(W32Twain, NativeDibNotMatchingTheImageInfoFails) {
    FakeManager fake("events=scan,close;dibwidth=5");
    RecordingSink sink;
    TwainLIB lib(&sink);
    ASSERT_EQ(lib.open(nullptr, 1, NATIVE, METHOD), 1);
    EXPECT_EQ(twainErrorOf([&] { lib.xfer(nullptr, sink); }), IXERR_MEMORY);
    lib.close(nullptr);
}

// With a width of 13 no row length in the table is a multiple of four bytes (13, 39, 78, 26 and
// 2), so the row padding of a DIB matters in each case. The two modes are compared with each
// other, not with a fixed pattern.
TEST(W32Twain, NativeAndMemoryDepthsGiveTheSamePixels) {
    const char* cases[] = {
        "type=1;spp=1;bpp=8",  "type=2;spp=3;bpp=24",         "type=2;spp=3;bpp=48",
        "type=1;spp=1;bpp=16", "type=0;spp=1;bpp=1;flavor=1",
    };
    for (const char* c : cases) {
        std::vector<RGB64_t> seen[2];
        for (auto mode : {NATIVE, MEMORY}) {
            FakeManager fake(std::string("events=scan,close;width=13;height=5;strip=2;") + c);
            RecordingSink sink;
            ASSERT_TRUE(scanOnce(sink, mode)) << c;
            // The comparison serves as the index: native goes to 0 and memory to 1.
            seen[mode == MEMORY] = sink.pixels;
        }
        EXPECT_EQ(seen[0], seen[1]) << c;
    }
}

// Tries each pair of a starting state and a lower target. The state has to step down whatever the
// manager answers, because the close-down also runs after errors and must neither raise nor stop
// halfway.
TEST(W32Twain, CloseDownReachesEveryTargetWhenEveryTripletFails) {
    for (int from = W32Twain::DSM_LOADED; from <= W32Twain::TRANSFERRING; ++from) {
        for (int target = W32Twain::PRE_SESSION; target < from; ++target) {
            FakeManager fake("events=scan");
            W32Twain t;
            // The climb to the starting state is made while the manager still works, and each
            // condition adds one more step. Failure is switched on only after the state has been
            // confirmed.
            ASSERT_TRUE(t.loadDSM());
            if (from >= W32Twain::DSM_OPEN) {
                ASSERT_TRUE(t.openDSM(nullptr));
            }
            if (from >= W32Twain::SOURCE_OPEN) {
                ASSERT_TRUE(t.openDS());
            }
            if (from >= W32Twain::SOURCE_ENABLED) {
                ASSERT_TRUE(t.enableDS(nullptr));
            }
            if (from >= W32Twain::TRANSFER_READY) {
                ASSERT_EQ(t.pumpMessages(nullptr), 1);
            }
            if (from >= W32Twain::TRANSFERRING) {
                ASSERT_TRUE(t.imageReady());
                // This moves the client from TRANSFER_READY to TRANSFERRING, the highest state
                // tried.
                t.beginImage(0);
            }
            ASSERT_EQ(t.state(), from);
            fake.configure("fail=1");
            EXPECT_NO_THROW(EXPECT_EQ(t.closeDownTo(target, nullptr), target))
                << from << "->" << target;
            EXPECT_EQ(t.state(), target);
            // The manager is still failing here, so the rest of the way down is tested as well.
            t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
        }
    }
}

// A single value is read as 16 bits, while an enumeration is read by its item type. Signed items
// are extended to 32 bits: 0xFE as an 8-bit item is -2 and gives 0xFFFFFFFE. For the last case,
// 0x40000001 items of 4 bytes make 0x100000004, which wraps to 4 in 32 bits and would look valid,
// so the index itself has to be checked.
TEST(W32Twain, CapabilityContainers) {
    struct Case {
        const char* script;
        uint32_t want;
    } cases[] = {
        {"units=3", 3},                                  // one value
        {"units=0xFFFE", 0xFFFE},                        // one value: 16 bits
        {"units=0xFE;enumtype=0", 0xFFFFFFFE},           // TWTY_INT8: signed
        {"units=0xFE;enumtype=3", 0xFE},                 // TWTY_UINT8
        {"units=0xFFFE;enumtype=1", 0xFFFFFFFE},         // TWTY_INT16: signed
        {"units=0xFFFE;enumtype=4", 0xFFFE},             // TWTY_UINT16
        {"units=0x12345678;enumtype=2", 0x12345678},     // TWTY_INT32
        {"units=0x12345678;enumtype=5", 0x12345678},     // TWTY_UINT32
        {"units=2;enumtype=6", 0},                       // other types: 0
        {"units=2;enumtype=4;enumindex=2", 5},           // the current item
        {"units=2;enumtype=4;enumindex=3", 0},           // past the list
        {"units=2;enumtype=2;enumindex=0x40000001", 0},  // far past the block
    };
    for (const Case& c : cases) {
        FakeManager fake(c.script);
        W32Twain t;
        ASSERT_TRUE(t.openDSM(nullptr));
        ASSERT_TRUE(t.openDS());
        EXPECT_EQ(t.getCapValue(ICAP_UNITS, MSG_GETCURRENT), c.want) << c.script;
        // A refused capability reads as 0, just like an unreadable item, so a caller can't tell
        // either from a real value of 0.
        EXPECT_EQ(t.getCapValue(0x7777, MSG_GETCURRENT), 0u);  // refused
        t.closeDownTo(W32Twain::PRE_SESSION, nullptr);
    }
}

}  // namespace
