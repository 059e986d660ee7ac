// Where the tile codecs take their memory: packing and unpacking tiles go to the allocator
// without the reserve, so idle packing can neither spend the reserve nor raise the warnings of
// levels 1 and 2; a quarter buffer that cannot be had is the readers' own error.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/support/runtime_fakes.h"
#include "engine/bitmap/support/tile_codec_test_util.h"

namespace JQ {
namespace {

using namespace tile_codec_test;
using Warning = std::tuple<int, int, int>;

// The allocator over a heap that fails on demand, with a host that never frees anything.
template <class T>
class TileCodecMemory : public ::testing::Test {
  protected:
    using Tile = typename Codec<T>::Tile;

    void SetUp() override {
        resetReserveForTesting();
        previous_ = setHeap(&heap_);
        JQGlobal::setEnvironment(&env_);
        allocReserveBlocks();
        // A busy tile, so that every work buffer of the encoder is needed.
        const auto s = makeTileOf<T>(Kind::noise, 5);
        tile_.takeBlock();
        std::copy(s.begin(), s.end(), tile_.data);
        record_ = recorded([&](ARCBase& a) { tile_.write(a, 2); });
    }
    void TearDown() override {
        heap_.failing = false;
        resetReserveForTesting();
        JQGlobal::setEnvironment(nullptr);
        setHeap(previous_);
    }
    template <class F>
    int32_t errorOf(F&& f) {
        try {
            f();
        } catch (const Err& e) {
            return e;
        }
        return 0;
    }
    void expectReserveUntouched() {
        EXPECT_EQ(reserveUsed(), 0);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(reserveBlockHeld(i)) << i;
        for (const Warning& w : env_.warnings) EXPECT_EQ(std::get<0>(w), 0) << "warning level";
    }

    jqtest::FailingHeap heap_;
    jqtest::RecordingEnv env_;
    Heap* previous_ = nullptr;
    Tile tile_;
    Bytes record_;
};
TYPED_TEST_SUITE(TileCodecMemory, SampleTypes, SampleTypeNames);

// With the heap exhausted, packing fails with the allocator's error after a warning of level 0
// at most, and the reserve stays whole; memory from anywhere else would let it succeed.
TYPED_TEST(TileCodecMemory, PackingAndUnpackingLeaveTheReserveAlone) {
    this->heap_.failing = true;
    EXPECT_EQ(this->errorOf([&] { recorded([&](ARCBase& a) { this->tile_.write(a, 2); }); }),
              errMemory);
    EXPECT_EQ(this->env_.warnings, (std::vector<Warning>{{0, 0, 0}}));
    this->expectReserveUntouched();

    this->env_.warnings.clear();
    typename TestFixture::Tile back;
    EXPECT_EQ(this->errorOf([&] {
        MemArc arc(this->record_.data(), static_cast<int32_t>(this->record_.size()));
        back.read(arc);
    }),
              errMemory);
    this->expectReserveUntouched();
}

// The same work with a healthy heap goes through the allocator and gives everything back.
TYPED_TEST(TileCodecMemory, WorkBuffersComeFromTheAllocatorAndGoBack) {
    const size_t held = this->heap_.sizes.size();  // the three reserve blocks
    const Bytes again = recorded([&](ARCBase& a) { this->tile_.write(a, 2); });
    EXPECT_EQ(again, this->record_);
    EXPECT_FALSE(this->heap_.releasedSizes.empty()) << "the encoder's buffers came from the heap";
    EXPECT_EQ(this->heap_.sizes.size(), held) << "and went back";
    this->expectReserveUntouched();
    EXPECT_TRUE(this->env_.warnings.empty());
}

// A quarter record needs a buffer of 32 x 32 samples; without one, error 100004.
TYPED_TEST(TileCodecMemory, QuarterReaderWithoutABufferRaisesItsOwnError) {
    const auto s = makeTileOf<TypeParam>(Kind::photo, 2);
    Writer w;
    w.u16(0x1234).u8(1).u8(Codec<TypeParam>::kDepth).u8(1).u8(0).u8(0).u8(0);  // raw
    for (int i = 0; i < 1024; ++i) {
        w.u8(s[i] & 0xFF);
        if (sizeof(TypeParam) == 2) w.u8(s[i] >> 8);
    }
    auto read = [&] {
        MemArc arc(w.out.data(), static_cast<int32_t>(w.out.size()));
        uint16_t value = 0;
        return Codec<TypeParam>::readQuarter(arc, value);
    };
    this->heap_.failing = true;
    EXPECT_EQ(this->errorOf(read), errNoTileBuffer);
    this->expectReserveUntouched();

    this->heap_.failing = false;
    const auto quarter = read();
    ASSERT_TRUE(quarter);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(quarter[i], s[i]) << i;
}

}  // namespace
}  // namespace JQ
