#include "filters/common/runtime_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "filters/common/filter_seed_source.h"

namespace {

// The first draws of the classic unseeded C runtime generator.
constexpr int32_t kUnseededDraws[] = {41, 18467, 6334, 26500, 19169};

// A reference generator written from the rule: state * 214013 + 2531011, bits 16..30.
std::vector<int32_t> referenceDraws(uint32_t state, size_t count) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < count; ++i) {
        state = state * 214013u + 2531011u;
        out.push_back(static_cast<int32_t>((state >> 16) & 0x7FFF));
    }
    return out;
}

// Every run of an effect starts on a new worker thread: the second run's thread continues the
// sequence where the first one's ended, so two runs of an unseeded effect differ.
TEST(RuntimeRandom, ANewThreadContinuesWhereTheLastOneEnded) {
    setRuntimeRandomFirstState(1);
    std::vector<int32_t> drawn;
    for (int run = 0; run < 2; ++run) {
        std::thread worker([&] {
            for (int i = 0; i < 5; ++i) drawn.push_back(runtimeRandom());
        });
        worker.join();
    }
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_TRUE(std::equal(std::begin(kUnseededDraws), std::end(kUnseededDraws), drawn.begin()))
        << "the first thread starts at state 1";
    EXPECT_EQ(drawn, referenceDraws(1, 10)) << "the second thread goes on from the first";

    // A thread that seeds hands on its seeded sequence.
    std::thread seeding([] {
        seedRuntimeRandom(500);
        runtimeRandom();
    });
    seeding.join();
    std::thread next([] { EXPECT_EQ(runtimeRandom(), referenceDraws(500, 2)[1]); });
    next.join();
    setRuntimeRandomFirstState(1);
}

TEST(RuntimeRandom, SeedingRestartsTheSequenceOnThisThreadOnly) {
    seedRuntimeRandom(1);
    const int32_t first = runtimeRandom();
    seedRuntimeRandom(1);
    EXPECT_EQ(runtimeRandom(), first);
    seedRuntimeRandom(0xFFFFFFFFu);
    // 0xFFFFFFFF * 214013 + 2531011 mod 2^32 = 2316998.
    EXPECT_EQ(runtimeRandomState(), 0xFFFFFFFFu);
    EXPECT_EQ(runtimeRandom(), static_cast<int32_t>((2316998u >> 16) & 0x7FFF));
    // A thread started meanwhile does not take this thread's state.
    setRuntimeRandomFirstState(1);
    std::thread other([] { EXPECT_EQ(runtimeRandomState(), 1u); });
    other.join();
    setRuntimeRandomFirstState(1);
}

TEST(RuntimeRandom, ThreadsStartedLaterTakeTheGivenFirstState) {
    setRuntimeRandomFirstState(77);
    std::thread seeded([] { EXPECT_EQ(runtimeRandomState(), 77u); });
    seeded.join();
    setRuntimeRandomFirstState(1);
    std::thread plain([] { EXPECT_EQ(runtimeRandomState(), 1u); });
    plain.join();
}

// An effect whose runs repeat starts its new thread at state 1 wherever the others left the
// sequence, and leaves their sequence as it was; a thread that has drawn keeps its own.
TEST(RuntimeRandom, AThreadStartedAsNewDrawsFromOneAndHandsNothingOn) {
    setRuntimeRandomFirstState(1);
    std::thread continuing([] {
        for (int i = 0; i < 3; ++i) runtimeRandom();
    });
    continuing.join();
    std::vector<int32_t> fresh;
    std::thread repeating([&] {
        startRuntimeRandomAsNewThread();
        for (int i = 0; i < 5; ++i) {
            fresh.push_back(runtimeRandom());
            // Asking again later in the run does not restart it.
            startRuntimeRandomAsNewThread();
        }
    });
    repeating.join();
    EXPECT_TRUE(std::equal(std::begin(kUnseededDraws), std::end(kUnseededDraws), fresh.begin(),
                           fresh.end()));
    std::thread next([] { EXPECT_EQ(runtimeRandom(), referenceDraws(1, 4)[3]); });
    next.join();
    // A thread that seeded or drew first keeps its sequence.
    std::thread seeded([] {
        seedRuntimeRandom(500);
        startRuntimeRandomAsNewThread();
        EXPECT_EQ(runtimeRandom(), referenceDraws(500, 1)[0]);
        runtimeRandom();
        startRuntimeRandomAsNewThread();
        EXPECT_EQ(runtimeRandom(), referenceDraws(500, 3)[2]);
    });
    seeded.join();
    setRuntimeRandomFirstState(1);
}

TEST(FilterSeedSource, FixedSourceReplacesTheClockUntilRemoved) {
    const FixedFilterSeedSource fixed(1234);
    setFilterSeedSource(&fixed);
    EXPECT_EQ(filterTimeSeconds(), 1234);
    setFilterSeedSource(nullptr);
    EXPECT_GT(filterTimeSeconds(), 1600000000);
}

}  // namespace
