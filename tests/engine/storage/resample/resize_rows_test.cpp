// Resizing rows from a source into a sink (resizeRows): random pictures against the independent
// reference and the nearest-neighbour rule, with and without opacity; against createResized of
// a layer holding the same picture; rows taken top first and each target row put once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/storage/resample/create_resized.h"
#include "engine/storage/resample/resample_reference.h"
#include "engine/storage/resample/resize_rows.h"
#include "engine/storage/storage_test_support.h"

namespace resize_rows_test {

using JQ::FBitmap;
using storagetest::Samples;

// A picture held as plain vectors, row by row, read and written through the interface; it
// records the order of the reads and writes.
class VectorRows final : public JQ::ResizeRows {
  public:
    // The input vectors are kept by reference and must outlive this object. Colours start at 0 and
    // opacity at 0xABCD, so a target row whose opacity was not put can be recognised afterwards.
    VectorRows(int32_t sw, int32_t tw, int32_t th, const std::vector<Samples>& channels,
               const Samples& alpha)
        : out(3, Samples(size_t(tw * th))),
          outAlpha(size_t(tw * th), 0xABCD),
          written(size_t(th), 0),
          sw_(sw),
          tw_(tw),
          in_(channels),
          alpha_(alpha) {}

    // Copies source row y into the caller's channel buffers and logs y. opacity is null when the
    // resize does not weigh by it, so it must be tested before use.
    void readSource(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        readOrder.push_back(y);
        for (int32_t x = 0; x < sw_; ++x) {
            const size_t i = size_t(y) * size_t(sw_) + size_t(x);
            for (size_t c = 0; c < 3; ++c) channels[c][x] = in_[c][i];
            if (opacity) opacity[x] = alpha_[i];
        }
    }
    // Counts the call for row y before storing it, so that a row put twice shows up even if both
    // puts carry the same samples.
    void writeTarget(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        ++written[size_t(y)];
        for (int32_t x = 0; x < tw_; ++x) {
            const size_t i = size_t(y) * size_t(tw_) + size_t(x);
            for (size_t c = 0; c < 3; ++c) out[c][i] = channels[c][x];
            if (opacity) outAlpha[i] = opacity[x];
        }
    }

    std::vector<int32_t> readOrder;
    std::vector<Samples> out;
    Samples outAlpha;  // left at 0xABCD where no opacity was put
    std::vector<int> written;

  private:
    int32_t sw_, tw_;
    // References, not copies: an object returned by run stays valid because the vectors belong to
    // the fixture, which lives as long as the test.
    const std::vector<Samples>& in_;
    const Samples& alpha_;
};

// The noise uses seed to seed + 3, one for each channel and one for opacity. The shapes space
// their seeds ten apart so that no two share a sequence.
struct StreamCase {
    int32_t sw, sh, tw, th;
    uint32_t seed;
};

class ResizeRowsCase : public ::testing::TestWithParam<StreamCase> {
  protected:
    // Makes three channels and an opacity of the source size, afresh for each test.
    void SetUp() override {
        const StreamCase c = GetParam();
        const size_t n = size_t(c.sw) * size_t(c.sh);
        channels = {storagetest::noise(n, c.seed), storagetest::noise(n, c.seed + 1),
                    storagetest::noise(n, c.seed + 2)};
        alpha = storagetest::noise(n, c.seed + 3);
        // Indices 0 and 10 become full, 5 and 15 clear, so the mixers also meet exact extremes
        // beside the partial opacities.
        for (size_t i = 0; i < n; i += 5) alpha[i] = i % 2 ? 0 : 0xFFFF;  // some full, some clear
    }

    // The stream's result and how it was read, for a kind and whether opacity weighs.
    VectorRows run(int32_t kind, bool weigh) {
        const StreamCase c = GetParam();
        VectorRows rows(c.sw, c.tw, c.th, channels, alpha);
        // The shape gives the source size, the target size, the number of channels and whether
        // opacity is read and written; the final null means no progress.
        JQ::resizeRows(rows, {c.sw, c.sh, c.tw, c.th, 3, weigh}, kind, nullptr);
        return rows;
    }

    // Checks what a source that can only be read forwards needs: each target row is put exactly
    // once, and the rows read lie inside the source and never step back. Reading the same row
    // again is allowed, since the comparison is less-or-equal.
    static void expectStreamed(const VectorRows& rows, int32_t sh) {
        for (size_t y = 0; y < rows.written.size(); ++y)
            EXPECT_EQ(rows.written[y], 1) << "target row " << y;
        for (size_t i = 0; i < rows.readOrder.size(); ++i) {
            EXPECT_TRUE(rows.readOrder[i] >= 0 && rows.readOrder[i] < sh) << rows.readOrder[i];
            if (i > 0) {
                EXPECT_LE(rows.readOrder[i - 1], rows.readOrder[i]) << "read " << i;
            }
        }
    }

    std::vector<Samples> channels;
    Samples alpha;
};

// Runs with and without opacity. Without it the reference gets no alpha, the colours mix plainly,
// and the untouched 0xABCD shows that writeTarget was given a null opacity.
TEST_P(ResizeRowsCase, InterpolatingMatchesTheReference) {
    const StreamCase c = GetParam();
    for (bool weigh : {true, false}) {
        const VectorRows rows = run(JQ::resizeInterpolate, weigh);
        expectStreamed(rows, c.sh);
        const auto want = resampleref::resize(
            channels, weigh ? std::optional<Samples>(alpha) : std::nullopt, c.sw, c.sh, c.tw, c.th);
        for (size_t ch = 0; ch < 3; ++ch)
            EXPECT_EQ(rows.out[ch], want.first[ch]) << "channel " << ch << " weigh " << weigh;
        if (weigh)
            EXPECT_EQ(rows.outAlpha, want.second);
        else
            EXPECT_EQ(rows.outAlpha, Samples(rows.outAlpha.size(), 0xABCD)) << "no opacity put";
    }
}

TEST_P(ResizeRowsCase, NearestTakesFlooredPositions) {
    const StreamCase c = GetParam();
    const VectorRows rows = run(JQ::resizeNearest, true);
    expectStreamed(rows, c.sh);
    for (int32_t y = 0; y < c.th; ++y)
        for (int32_t x = 0; x < c.tw; ++x) {
            // The order of operations matters: the row is floored by the division before it is
            // multiplied by the width; otherwise the result could fall between row starts. From 5
            // x 4 to 9 x 7, target (8, 6) gives 6 * 4 / 7 = 3, times 5 is 15, plus 8 * 5 / 9 = 4,
            // so sample 19.
            const size_t from = size_t(int64_t(y) * c.sh / c.th * c.sw + int64_t(x) * c.sw / c.tw);
            const size_t to = size_t(y * c.tw + x);
            // ASSERT stops at the first wrong sample instead of reporting one failure for each
            // pixel of a large picture.
            for (size_t ch = 0; ch < 3; ++ch) ASSERT_EQ(rows.out[ch][to], channels[ch][from]);
            ASSERT_EQ(rows.outAlpha[to], alpha[from]);
        }
}

// The layer path of the same picture: what a file streamed through the passes must give.
TEST_P(ResizeRowsCase, SameAsCreateResizedOfTheLayer) {
    const StreamCase c = GetParam();
    auto layer = storagetest::rgbOf(c.sw, c.sh, channels);
    // The plane is created first and then filled pixel by pixel with the same alpha that the rows
    // are given.
    layer->newOpeque(0, 16);
    for (int32_t y = 0; y < c.sh; ++y)
        for (int32_t x = 0; x < c.sw; ++x)
            layer->opequePlane->setPixel({x, y}, alpha[size_t(y * c.sw + x)], false);
    // Both kinds must agree sample for sample between the two paths, so a change to the rounding
    // or the opacity mix in one of them has to be made in the other too.
    for (int32_t kind : {JQ::resizeInterpolate, JQ::resizeNearest}) {
        std::unique_ptr<FBitmap> whole(JQ::createResized(*layer, c.tw, c.th, true, kind, nullptr));
        ASSERT_TRUE(whole && whole->opequePlane);
        const VectorRows rows = run(kind, true);
        for (int32_t ch = 0; ch < 3; ++ch)
            EXPECT_EQ(rows.out[size_t(ch)], storagetest::samplesOf(*whole->plane(ch)))
                << "kind " << kind << " channel " << ch;
        EXPECT_EQ(rows.outAlpha, storagetest::samplesOf(*whole->opequePlane)) << "kind " << kind;
    }
}

// Shrinking, growing, one axis each way, to and from a single pixel, and across tile edges.
INSTANTIATE_TEST_SUITE_P(Shapes, ResizeRowsCase,
                         ::testing::Values(StreamCase{9, 7, 4, 3, 11}, StreamCase{5, 4, 9, 7, 21},
                                           StreamCase{7, 5, 3, 11, 31}, StreamCase{6, 9, 13, 2, 41},
                                           StreamCase{130, 129, 65, 64, 51},
                                           StreamCase{70, 66, 131, 65, 61},
                                           StreamCase{3, 3, 1, 1, 71}, StreamCase{1, 1, 5, 4, 81},
                                           StreamCase{8, 1, 3, 6, 91},
                                           StreamCase{1, 9, 1, 4, 101}));

// A zero side in the source or the target must end the resize before any row is read or written.
// The row object keeps its own 3 x 3 target whatever the shape says, so a stray write would be
// counted and not run past its vectors.
TEST(ResizeRows, SidesBelowOneMakeNothing) {
    const std::vector<Samples> channels(3, Samples{1, 2, 3, 4});
    const Samples alpha{5, 6, 7, 8};
    for (const JQ::ResizeShape shape :
         {JQ::ResizeShape{2, 2, 0, 3, 3, true}, JQ::ResizeShape{2, 2, 3, 0, 3, true},
          JQ::ResizeShape{0, 2, 3, 3, 3, false}}) {
        VectorRows rows(2, 3, 3, channels, alpha);
        JQ::resizeRows(rows, shape, JQ::resizeInterpolate, nullptr);
        EXPECT_TRUE(rows.readOrder.empty());
        EXPECT_EQ(rows.written, std::vector<int>(3, 0));
    }
}

}  // namespace resize_rows_test
