#include "engine/bitmap/runtime/jq_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/support/runtime_fakes.h"

namespace {

using jqtest::FailingHeap;
using jqtest::RecordingEnv;
using Warning = std::tuple<int, int, int>;

class AllocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JQ::resetReserveForTesting();
        previous_ = JQ::setHeap(&heap_);
        env_.heap = &heap_;
        JQ::JQGlobal::setEnvironment(&env_);
        JQ::allocReserveBlocks();
    }
    void TearDown() override {
        JQ::resetReserveForTesting();
        JQ::JQGlobal::setEnvironment(nullptr);
        JQ::setHeap(previous_);
    }
    int32_t errorOf(void* (*fn)(size_t)) {
        try {
            fn(64);
        } catch (const JQ::Err& e) {
            return e;
        }
        return 0;
    }

    FailingHeap heap_;
    RecordingEnv env_;
    JQ::Heap* previous_ = nullptr;
};

TEST_F(AllocatorTest, ReserveBlocksAreTakenInOrder) {
    EXPECT_EQ(JQ::reserveUsed(), 0);
    EXPECT_EQ(heap_.allocatedSizes, (std::vector<size_t>{3000000, 2000000, 1000000}));
    EXPECT_EQ(heap_.sizes.size(), 3u);  // and all three are still held
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(JQ::reserveBlockHeld(i));
}

TEST_F(AllocatorTest, ExhaustedHeapGivesBackReserveThenThrows) {
    heap_.failing = true;
    // Each failure gives back one block and retries, so the first allocation already walks the
    // whole reserve before the heap still refuses.
    EXPECT_EQ(errorOf(JQ::allocMemory), JQ::errMemory);
    EXPECT_EQ(heap_.releasedSizes, (std::vector<size_t>{3000000, 2000000, 1000000}));
    EXPECT_EQ(env_.warnings, (std::vector<Warning>{{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {2, 0, 0}}));
    EXPECT_EQ(env_.freeCalls, 4);  // the host is asked before every step
    EXPECT_EQ(JQ::reserveUsed(), 3);

    // Later failures warn at level 2 again, the reserve stays spent.
    env_.warnings.clear();
    EXPECT_EQ(errorOf(JQ::allocMemory), JQ::errMemory);
    EXPECT_EQ(env_.warnings, (std::vector<Warning>{{2, 0, 0}}));
    EXPECT_EQ(JQ::reserveUsed(), 3);
}

// A heap that fails for a fixed number of attempts gives back just as many blocks.
class FailingNTimesHeap : public FailingHeap {
  public:
    int failuresLeft = 0;
    void* allocate(size_t size) override {
        if (failuresLeft > 0) {
            --failuresLeft;
            return nullptr;
        }
        return FailingHeap::allocate(size);
    }
};

TEST(AllocatorReserveTest, OneBlockPerFailedAttempt) {
    JQ::resetReserveForTesting();
    FailingNTimesHeap heap;
    RecordingEnv env;
    JQ::Heap* previous = JQ::setHeap(&heap);
    JQ::JQGlobal::setEnvironment(&env);
    JQ::allocReserveBlocks();

    heap.failuresLeft = 1;
    void* a = JQ::allocMemory(100);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(JQ::reserveUsed(), 1);
    EXPECT_FALSE(JQ::reserveBlockHeld(0));
    EXPECT_TRUE(JQ::reserveBlockHeld(1));
    heap.failuresLeft = 2;
    void* b = JQ::allocMemory(100);
    EXPECT_EQ(JQ::reserveUsed(), 3);
    EXPECT_EQ(env.warnings, (std::vector<Warning>{{1, 1, 3}, {1, 2, 3}, {1, 3, 3}}));
    EXPECT_EQ(env.errors.size(), 3u);
    EXPECT_EQ(env.errors[0],
              "メモリ不足です。必要なデータを保護し終了して下さい。警告レベル=1 / 3\n");
    JQ::freeMemory(a);
    JQ::freeMemory(b);

    JQ::resetReserveForTesting();
    JQ::JQGlobal::setEnvironment(nullptr);
    JQ::setHeap(previous);
}

TEST_F(AllocatorTest, HostReleaseIsTriedBeforeTheReserve) {
    heap_.failing = true;
    env_.releasesLeft = 1;
    void* p = JQ::allocMemory(64);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(env_.freeCalls, 1);
    EXPECT_EQ(JQ::reserveUsed(), 0);
    EXPECT_TRUE(env_.warnings.empty());
    JQ::freeMemory(p);
}

TEST_F(AllocatorTest, ReallocFallsBackTheSameWayAndKeepsTheBlock) {
    auto* p = static_cast<uint8_t*>(JQ::allocMemory(16));
    p[0] = 42;
    heap_.failing = true;
    env_.releasesLeft = 1;
    p = static_cast<uint8_t*>(JQ::reallocMemory(p, 4096));
    EXPECT_EQ(p[0], 42);
    JQ::freeMemory(p);
}

TEST_F(AllocatorTest, NoReserveNeverTouchesTheReserve) {
    heap_.failing = true;
    EXPECT_EQ(errorOf(JQ::allocMemoryNoReserve), JQ::errMemory);
    EXPECT_EQ(env_.warnings, (std::vector<Warning>{{0, 0, 0}}));
    EXPECT_EQ(env_.errors, (std::vector<std::string>{"作業用メモリが不足しています。"}));
    EXPECT_EQ(JQ::reserveUsed(), 0);
    EXPECT_TRUE(heap_.releasedSizes.empty());

    env_.warnings.clear();
    env_.releasesLeft = 1;
    void* p = JQ::allocBuffer(64);
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(env_.warnings.empty());
    JQ::freeMemory(p);
}

TEST_F(AllocatorTest, WithoutEnvironmentNoReserveGivesUpAtOnce) {
    JQ::JQGlobal::setEnvironment(nullptr);
    heap_.failing = true;
    EXPECT_EQ(errorOf(JQ::allocMemoryNoReserve), JQ::errMemory);
    EXPECT_EQ(JQ::reserveUsed(), 0);
    // allocMemory still has the reserve, silently.
    EXPECT_EQ(errorOf(JQ::allocMemory), JQ::errMemory);
    EXPECT_EQ(JQ::reserveUsed(), 3);
    EXPECT_TRUE(env_.warnings.empty());
}

TEST(AllocatorReserveDeathTest, MissingReserveEndsTheProcessQuietly) {
    EXPECT_EXIT(
        {
            JQ::resetReserveForTesting();
            FailingNTimesHeap heap;
            heap.failuresLeft = 2;  // the second block cannot be had
            JQ::setHeap(&heap);
            JQ::allocReserveBlocks();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST_F(AllocatorTest, ZeroSizeAndNullFreeAreFine) {
    void* p = JQ::allocMemory(0);
    EXPECT_NE(p, nullptr);
    p = JQ::reallocMemory(p, 0);  // stays a block, never freed behind our back
    EXPECT_NE(p, nullptr);
    JQ::freeMemory(p);
    JQ::freeMemory(nullptr);
}

}  // namespace

namespace {

// Regions: the C library heap maps them 2 MiB-aligned and keeps emptied ones for the next request;
// under a test heap they are its blocks, given back at once, with the allocator's failure path.
TEST(AllocatorRegions, CHeapRegionsAreHugePageAlignedAndKeptForReuse) {
#if defined(LUMICRAFT_ADDRESS_SANITIZER)
    GTEST_SKIP() << "under AddressSanitizer regions are blocks of the heap it watches";
#endif
    JQ::releaseKeptRegions();
    constexpr size_t kSize = size_t{4} << 20;
    JQ::Region r = JQ::allocRegion(kSize);
    ASSERT_NE(r.base, nullptr);
    EXPECT_TRUE(r.mapped);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r.base) % (size_t{2} << 20), 0u);
    auto* bytes = static_cast<unsigned char*>(r.base);
    bytes[0] = 1;
    bytes[kSize - 1] = 2;  // the whole size is usable
    JQ::freeRegion(r);
    // A smaller request takes the kept region whole.
    JQ::Region again = JQ::allocRegion(size_t{2} << 20);
    EXPECT_EQ(again.base, r.base);
    EXPECT_EQ(again.size, kSize);
    JQ::freeRegion(again);
    EXPECT_EQ(JQ::releaseKeptRegions(), kSize);
    EXPECT_EQ(JQ::releaseKeptRegions(), 0u);
}

TEST_F(AllocatorTest, TestHeapRegionsAreNotKeptAndFailLikeBlocks) {
    JQ::releaseKeptRegions();  // mapped regions that earlier tests emptied
    JQ::Region r = JQ::allocRegion(size_t{1} << 20);
    EXPECT_FALSE(r.mapped);
    EXPECT_EQ(heap_.allocatedSizes.back(), size_t{1} << 20);
    JQ::freeRegion(r);
    EXPECT_EQ(heap_.releasedSizes, (std::vector<size_t>{size_t{1} << 20}));
    EXPECT_EQ(JQ::releaseKeptRegions(), 0u);

    heap_.failing = true;
    EXPECT_THROW(JQ::allocRegion(size_t{1} << 20), JQ::Err);
    EXPECT_EQ(env_.warnings, (std::vector<Warning>{{1, 1, 3}, {1, 2, 3}, {1, 3, 3}, {2, 0, 0}}));
    EXPECT_EQ(JQ::reserveUsed(), 3);
}

}  // namespace
