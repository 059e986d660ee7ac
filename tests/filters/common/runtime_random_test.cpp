#include "filters/common/runtime_random.h"

#include <gtest/gtest.h>

#include <thread>

#include "filters/common/filter_seed_source.h"

namespace {

// The first draws of the classic unseeded C runtime generator.
constexpr int32_t kUnseededDraws[] = {41, 18467, 6334, 26500, 19169};

TEST(RuntimeRandom, EveryNewThreadStartsAtStateOne) {
    for (int run = 0; run < 2; ++run) {
        std::thread worker([] {
            EXPECT_EQ(runtimeRandomState(), 1u);
            for (int32_t expected : kUnseededDraws) EXPECT_EQ(runtimeRandom(), expected);
        });
        worker.join();
    }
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
    std::thread other([] { EXPECT_EQ(runtimeRandomState(), 1u); });
    other.join();
}

TEST(RuntimeRandom, ThreadsStartedLaterTakeTheGivenFirstState) {
    setRuntimeRandomFirstState(77);
    std::thread seeded([] { EXPECT_EQ(runtimeRandomState(), 77u); });
    seeded.join();
    setRuntimeRandomFirstState(1);
    std::thread plain([] { EXPECT_EQ(runtimeRandomState(), 1u); });
    plain.join();
}

TEST(FilterSeedSource, FixedSourceReplacesTheClockUntilRemoved) {
    const FixedFilterSeedSource fixed(1234);
    setFilterSeedSource(&fixed);
    EXPECT_EQ(filterTimeSeconds(), 1234);
    setFilterSeedSource(nullptr);
    EXPECT_GT(filterTimeSeconds(), 1600000000);
}

}  // namespace
