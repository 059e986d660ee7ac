/*
 * Checks the process-wide runtime state: the number tables built at construction, the processor
 * flags, the calls forwarded to the host environment, the idle sweeping, the tile group cache size
 * and the start-up sequence. Table and flag tests recompute the expected values from written-out
 * rules. The other tests plug recording objects or functions into static slots of JQGlobal and
 * look at what arrived. These slots outlive a test, so a test that installs a local object has to
 * clear the slot before it returns, and counters that cannot be reset are compared with their
 * starting value.
 */
#include "engine/bitmap/runtime/jq_global.h"

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <string>
#include <vector>

#include "engine/bitmap/support/runtime_fakes.h"

namespace {

using JQ::jqGlobal;
using JQ::JQGlobal;

// Entry j - 0x8000 holds the low 16 bits of 0xFFFF0000 / j for j from 0x8000 to 0xFFFF. For j =
// 0xC000 the quotient is 0x15554, so 0x5554 is stored and a user of the table has to add the
// 0x10000 back.
TEST(JQGlobalTables, ReciprocalTable) {
    EXPECT_EQ(jqGlobal.reciprocalTable[0], 0xFFFE);  // j = 0x8000
    EXPECT_EQ(jqGlobal.reciprocalTable[0x7FFF], 0);  // j = 0xFFFF
    EXPECT_EQ(jqGlobal.reciprocalTable[0xC000 - 0x8000], 0x5554);
    for (uint32_t j : {0x8001u, 0x9999u, 0xABCDu, 0xFFFEu}) {
        const uint64_t q = 0xFFFF0000ull / j;
        ASSERT_GE(q, 0x10000u);  // bit 16 is implied
        EXPECT_EQ(jqGlobal.reciprocalTable[j - 0x8000], q & 0xFFFF) << j;
    }
}

// The C library generator of the original runtime, unseeded.
std::vector<uint16_t> referenceNoise(int skip, int n) {
    // The state relies on unsigned arithmetic wrapping at 32 bits. A seed of 1 is what the C
    // library generator uses when srand was not called.
    uint32_t state = 1;
    auto draw = [&] {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    };
    // Skipped draws still advance the state, which lets a caller start in the middle of the
    // sequence.
    for (int i = 0; i < skip; ++i) draw();
    std::vector<uint16_t> v;
    // Scales 0..32767 down to 0..1023, rounding down: 41 becomes 1, 18467 becomes 576, and 1023
    // itself needs the largest draw.
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint16_t>(draw() * 1023 / 32767));
    return v;
}

TEST(JQGlobalTables, NoiseTablesComeFromTheUnseededGenerator) {
    // The generator's first outputs are 41, 18467, 6334, 26500.
    EXPECT_EQ(jqGlobal.noiseTableA[0], 41 * 1023 / 32767);
    EXPECT_EQ(jqGlobal.noiseTableA[1], 18467 * 1023 / 32767);
    EXPECT_EQ(jqGlobal.noiseTableA[2], 6334 * 1023 / 32767);
    const auto a = referenceNoise(0, 1024);
    // Table B continues where A stopped, after 1024 draws, and is one entry shorter. Filling the
    // tables in another order would change both.
    const auto b = referenceNoise(1024, 1023);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), jqGlobal.noiseTableA));
    EXPECT_TRUE(std::equal(b.begin(), b.end(), jqGlobal.noiseTableB));
    EXPECT_STREQ(jqGlobal.cmmFileName, "defaultCMM.ycm");
}

TEST(JQGlobalTables, NoiseCursorsWrapAtTheirOwnLengths) {
    // A fresh object starts with both cursors at 0, whatever other code has drawn from the shared
    // jqGlobal.
    JQGlobal g;
    const uint16_t first = g.nextNoise();
    // The XOR of two 10-bit values stays within 0..1023, so the scaled result stays within
    // 0..0xFFFF.
    EXPECT_EQ(first, (g.noiseTableA[0] ^ g.noiseTableB[0]) * 0xFFFF / 1023);
    // After 1023 calls table B has wrapped while A stands on its last entry; the next call wraps A
    // and moves B to 1. Because 1024 and 1023 share no factor, a pair of positions comes back only
    // after 1024 * 1023 calls.
    for (int i = 1; i < 1023; ++i) g.nextNoise();
    EXPECT_EQ(g.noiseCursorA, 1023);
    EXPECT_EQ(g.noiseCursorB, 0);  // never reaches 1023
    g.nextNoise();
    EXPECT_EQ(g.noiseCursorA, 0);
    EXPECT_EQ(g.noiseCursorB, 1);
}

// One processor type and EDX word with the flags they must produce. Bit 23 decides MMX, SSE needs
// bits 25 and 9 together, and a type other than 586 turns both off whatever the word says.
struct FeatureCase {
    int32_t processorType;
    uint32_t edx;
    int32_t mmx;
    int32_t sse;
};

class ProcessorFeatures : public ::testing::TestWithParam<FeatureCase> {};

TEST_P(ProcessorFeatures, DecideTheFlags) {
    const FeatureCase c = GetParam();
    JQGlobal g;
    g.applyProcessorFeatures(JQ::cpuFeatures(c.processorType, c.edx));
    // Both entries of a flag array receive the same value.
    EXPECT_EQ(g.mmxFlags[0], c.mmx);
    EXPECT_EQ(g.mmxFlags[1], c.mmx);
    EXPECT_EQ(g.sseFlags[0], c.sse);
    EXPECT_EQ(g.sseFlags[1], c.sse);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProcessorFeatures,
    ::testing::Values(FeatureCase{8664, 0xFFFFFFFFu, 0, 0},  // not the Pentium class: plain
                      FeatureCase{486, 1u << 23, 0, 0}, FeatureCase{586, 1u << 23, 1, 0},
                      FeatureCase{586, 1u << 25, 0, 0},  // bit 25 alone is not enough
                      FeatureCase{586, (1u << 25) | (1u << 9), 0, 1},
                      FeatureCase{586, (1u << 25) | (1u << 9) | (1u << 23), 1, 1}));

// What this processor offers in CPUID leaf 1 (EDX), read here independently of the library.
uint32_t offeredFeatures() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The call returns 0 when the processor lacks this leaf; the function then reports no
    // features, as it does on other architectures.
    if (__get_cpuid(1, &a, &b, &c, &d)) return d;
#endif
    return 0;
}

// The library's flags follow the rule on the type this system reports, whatever the processor
// offers: a 64-bit system never reports the Pentium class, so its paths are the plain ones even
// on a processor with MMX and SSE.
TEST(JQGlobalTables, ThisMachineRunsThePlainPaths) {
    const int32_t type = JQ::systemProcessorType();
    if (sizeof(void*) == 8) {
        EXPECT_NE(type, 586);
    }
    const uint32_t word = JQ::cpuFeatures(type, offeredFeatures());
    // The form without arguments must agree with the rule applied to the type and word read here
    // by hand.
    EXPECT_EQ(JQ::cpuFeatures(), word);
    const bool sse = (word & JQ::kFeatureSseA) && (word & JQ::kFeatureSseB);
    EXPECT_EQ(jqGlobal.mmxFlags[0], (word & JQ::kFeatureMmx) ? 1 : 0);
    EXPECT_EQ(jqGlobal.sseFlags[0], sse ? 1 : 0);
    if (type != 586) {
        EXPECT_EQ(jqGlobal.mmxFlags[0], 0) << "offered: " << offeredFeatures();
        EXPECT_EQ(jqGlobal.sseFlags[0], 0);
    }
}

TEST(JQGlobalForwarding, WithoutEnvironmentDefaults) {
    JQGlobal::setEnvironment(nullptr);
    JQGlobal::showInfo("x");
    JQGlobal::showError("x");
    EXPECT_EQ(JQGlobal::clock(), 0);
    EXPECT_FALSE(JQGlobal::capsLock());
    EXPECT_EQ(JQGlobal::mapKey(9), 0);
    EXPECT_FALSE(JQGlobal::clipboardHasImage());
    EXPECT_EQ(JQGlobal::pasteImage(nullptr), nullptr);
    EXPECT_FALSE(JQGlobal::copyImage(nullptr, 0, nullptr, true));
    // The -1 shows that a failed query leaves the caller's variable untouched.
    int32_t w = -1;
    EXPECT_FALSE(JQGlobal::clipboardImageInfo(nullptr, &w, nullptr, nullptr));
    EXPECT_EQ(w, -1);
}

// Overrides a part of the environment interface with recognisable answers; the base class supplies
// the rest, as it must for this class to be instantiated.
class ForwardEnv : public JQGlobal::Env {
  public:
    std::vector<std::string> calls;
    void showInfo(const char* t) override { calls.push_back(std::string("info:") + t); }
    void showError(const char* t) override { calls.push_back(std::string("error:") + t); }
    int32_t clock() override { return 1234; }
    bool capsLock() override { return true; }
    int32_t mapKey(int32_t k) override { return k == 16 ? 2000 : 0; }
    bool clipboardImageInfo(void*, int32_t* w, int32_t* h, int32_t* r) override {
        *w = 1;
        *h = 2;
        *r = 3;
        return true;
    }
};

TEST(JQGlobalForwarding, ReachesTheEnvironment) {
    ForwardEnv env;
    JQGlobal::setEnvironment(&env);
    JQGlobal::showInfo("a");
    JQGlobal::showError("b");
    EXPECT_EQ(env.calls, (std::vector<std::string>{"info:a", "error:b"}));
    EXPECT_EQ(JQGlobal::clock(), 1234);
    EXPECT_TRUE(JQGlobal::capsLock());
    EXPECT_EQ(JQGlobal::mapKey(16), 2000);
    int32_t w = 0, h = 0, r = 0;
    EXPECT_TRUE(JQGlobal::clipboardImageInfo(nullptr, &w, &h, &r));
    // Packs the three outputs into one number, so swapped width, height or resolution arguments
    // would show as something other than 123.
    EXPECT_EQ(w * 100 + h * 10 + r, 123);
    JQGlobal::setEnvironment(nullptr);
}

TEST(JQGlobalEnv, BaseDefaultsAndWarningTexts) {
    jqtest::RecordingEnv env;
    // The qualified calls below skip virtual dispatch, so they reach the base class defaults even
    // where RecordingEnv overrides them.
    JQGlobal::Env& base = env;
    EXPECT_TRUE(base.JQGlobal::Env::askYesNo("?"));
    EXPECT_EQ(base.JQGlobal::Env::freeMemory(10), 0);
    EXPECT_EQ(base.JQGlobal::Env::textToMask(JQ::String("a")), nullptr);
    env.warnMemory(0, 0, 0);
    // Level 1 puts its last two arguments into the text, here as "2 / 3"; the fixed texts of
    // levels 0 and 2 ignore them.
    env.warnMemory(1, 2, 3);
    env.warnMemory(2, 0, 0);
    env.warnMemory(7, 0, 0);  // unknown level: nothing shown
    EXPECT_EQ(env.errors,
              (std::vector<std::string>{
                  "作業用メモリが不足しています。",
                  "メモリ不足です。必要なデータを保護し終了して下さい。警告レベル=2 / 3\n",
                  "メモリが極端に不足しています。ただちに終了して下さい。"}));
}

class CountingSweeper : public JQGlobal::IdleSweeper {
  public:
    int drains = 0;
    int restarts = 0;
    int steps = 0;
    int workLeft = 0;  // steps that still report work
    // Reports whether work remains after this step. Three units therefore answer true, true,
    // false, and an idle sweeper answers false while its step is still counted.
    bool sweepStep() override {
        ++steps;
        if (workLeft > 0) --workLeft;
        return workLeft > 0;
    }
    void drainDeferredFree() override { ++drains; }
    void restartSweep() override {
        ++restarts;
        workLeft = 3;
    }
};

TEST(JQGlobalIdle, StepsBothTablesDrainsEvery64thAndRestarts) {
    CountingSweeper t8, t16;
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles8, &t8);
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles16, &t16);
    // The call counter is static and may have been advanced already, so the drains expected in 200
    // calls (3 or 4) are worked out from its current value.
    const int32_t start = JQGlobal::idleCalls();
    int drainsExpected = 0;
    for (int i = 0; i < 200; ++i) {
        if (((start + i) & 63) == 63) ++drainsExpected;
        JQGlobal::idle(false);
    }
    EXPECT_EQ(JQGlobal::idleCalls(), start + 200);
    EXPECT_EQ(t8.drains, drainsExpected);
    EXPECT_EQ(t16.drains, 0);  // the 16-bit table drains on its own count
    // Neither sweeper has work, yet both are stepped in each of the 200 calls: the first one's
    // answer must not cut the second one off.
    EXPECT_EQ(t8.steps, 200);
    EXPECT_EQ(t16.steps, 200);
    EXPECT_EQ(t8.restarts, 0);

    // No work left anywhere: false; a restart brings both tables back.
    EXPECT_FALSE(JQGlobal::idle(false));
    // The restarting call also performs a step. It takes the work from 3 to 2, the next call to 1,
    // and the one after reaches 0 and returns false.
    EXPECT_TRUE(JQGlobal::idle(true));
    EXPECT_EQ(t8.restarts, 1);
    EXPECT_EQ(t16.restarts, 1);
    EXPECT_TRUE(JQGlobal::idle(false));
    EXPECT_FALSE(JQGlobal::idle(false));

    // The sweepers are locals, so their pointers must leave the static slots before the test ends.
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles8, nullptr);
    JQGlobal::setIdleSweeper(JQGlobal::IdleTable::tiles16, nullptr);
    EXPECT_FALSE(JQGlobal::idle(true));
}

// Lives outside the test because the resizer lambda has no captures and can reach only static
// storage.
std::vector<int32_t> g_resizes;

TEST(JQGlobalTileGroupCache, AppliesOnceAndOnChange) {
    const JQGlobal::TileGroupCacheResizer previous = JQGlobal::tileGroupCacheResizer();
    JQGlobal::setTileGroupCacheResizer([](int32_t n) { g_resizes.push_back(n); });
    // The pending size is applied once per process, so this part is skipped if something has
    // applied it before.
    if (JQGlobal::tileGroupCachePending()) {
        EXPECT_EQ(JQGlobal::tileGroupCacheWanted(), 20);
        JQGlobal::applyPendingTileGroupCacheSize();
        EXPECT_EQ(g_resizes, (std::vector<int32_t>{20}));
    }
    EXPECT_FALSE(JQGlobal::tileGroupCachePending());
    g_resizes.clear();
    // Nothing is pending now, so this call must not reach the resizer; the list checked below
    // would otherwise hold an extra entry.
    JQGlobal::applyPendingTileGroupCacheSize();
    const int32_t wanted = JQGlobal::tileGroupCacheWanted();
    JQGlobal::setTileGroupCacheSize(wanted);  // same size: nothing
    JQGlobal::setTileGroupCacheSize(wanted + 5);
    EXPECT_EQ(g_resizes, (std::vector<int32_t>{wanted + 5}));
    EXPECT_EQ(JQGlobal::tileGroupCacheWanted(), wanted + 5);
    // Puts the old size back while the recording resizer is still installed, then restores the
    // resizer.
    JQGlobal::setTileGroupCacheSize(wanted);
    JQGlobal::setTileGroupCacheResizer(previous);
}

const char* g_installed = nullptr;

TEST(JQGlobalInit, StoresEnvironmentTakesReserveAndInstallsTables) {
    // Starts with no reserve held, so that the blocks found below must have been taken by init.
    JQ::resetReserveForTesting();
    jqtest::RecordingEnv env;
    JQGlobal::setCmmInstaller([](const char* name) { g_installed = name; });
    JQGlobal::init(&env);
    EXPECT_EQ(JQGlobal::environment(), &env);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(JQ::reserveBlockHeld(i));
    // The installer is handed the default file name stored in the global object.
    EXPECT_STREQ(g_installed, "defaultCMM.ycm");
    JQGlobal::setCmmInstaller(nullptr);
    // The environment is a local of this test and must not stay registered after it.
    JQGlobal::setEnvironment(nullptr);
    JQ::resetReserveForTesting();
}

}  // namespace

namespace {

TEST(JQErr, ThrownByValueWithAnyCode) {
    for (int32_t code : {100001, 100005, 900002, 12345, -3}) {
        try {
            JQ::throwError(code);
            // Reached only if throwError returns, which it must not do for any of these codes,
            // negative ones included.
            FAIL();
        } catch (const JQ::Err& e) {
            EXPECT_EQ(static_cast<int32_t>(e), code);  // plug-in results pass unchanged
        }
    }
}

}  // namespace
