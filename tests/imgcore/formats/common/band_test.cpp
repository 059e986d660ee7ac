// Band rows from either allocation (small bands from the heap, large ones mapped whole): every
// row starts zeroed, holds what is put into it, and a band made again of the other kind (large
// after small and back) starts zeroed too.
#include "imgcore/formats/common/band.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shape {
    int width, rows;
    const char* why;
};

// A few rows of a narrow band, and 1000 x 75 and 4000 x 65 colour rows as JPEG reads use them.
constexpr Shape kShapes[] = {{16, 3, "small, from the heap"},
                             {1000, 75, "300 KB, mapped"},
                             {4, 1, "one tiny row after a mapped band"},
                             {4000, 65, "1 MB, mapped"},
                             {1000, 75, "mapped after mapped"},
                             {16, 3, "heap after mapped"}};

TEST(Band, RowsStartZeroedAndHoldTheirPixelsWhateverTheAllocation) {
    Band band;
    for (const Shape& s : kShapes) {
        ASSERT_TRUE(band.create(BandKind::BGRA32, s.width, s.rows, 32)) << s.why;
        for (int y = 0; y < s.rows; ++y) {
            const uint8_t* row = band.row(y);
            for (long i = 0; i < band.stride(); ++i) ASSERT_EQ(row[i], 0) << s.why << " row " << y;
        }
        std::vector<RGB32_t> in(static_cast<size_t>(s.width));
        for (int x = 0; x < s.width; ++x)
            in[x] = RGB32_t{static_cast<uint8_t>(x), static_cast<uint8_t>(s.rows), 7, 200};
        const int last = s.rows - 1;
        ASSERT_EQ(band.putRGB32(0, last, s.width, in.data()), s.width) << s.why;
        std::vector<RGB32_t> out(static_cast<size_t>(s.width));
        ASSERT_EQ(band.getRGB32(0, last, s.width, out.data()), s.width) << s.why;
        for (int x = 0; x < s.width; ++x) {
            EXPECT_EQ(out[x].b, in[x].b) << s.why;
            EXPECT_EQ(out[x].g, in[x].g) << s.why;
            EXPECT_EQ(out[x].a, 200) << s.why;
        }
        // Writing the last byte of the block stays inside it.
        band.row(last)[band.stride() - 1] = 1;
    }
    band.release();
    EXPECT_TRUE(band.empty());
}

}  // namespace
