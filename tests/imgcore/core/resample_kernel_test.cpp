// Resize geometry and arithmetic over plain rows of grey bytes and BGRA test pixels.
#include <gtest/gtest.h>

#include <vector>

#include "imgcore/core/resample_kernel.h"
#include "imgcore/core/resample_map.h"

namespace {

// Takes the target size first and the source size second, like buildResampleMap. The factor is
// handed back only to callers that pass a pointer.
std::vector<MapEntry> mapOf(int n, int s, int* factor = nullptr) {
    ResampleMap m;
    const int f = buildResampleMap(m, n, s);
    if (factor) *factor = f;
    return m.entries;
}

TEST(ResampleMap, WorkedMaps) {
    int f = 0;
    // An entry is a source index and a fraction in 1/512. For 2 -> 4 the outer pixel centres
    // coincide, so the positions are 0, 171, 341 and 512, the last written as {1, 0}. The closing
    // {2, 0} is an end mark holding the source size.
    EXPECT_EQ(mapOf(4, 2, &f), (std::vector<MapEntry>{{0, 0}, {0, 171}, {0, 341}, {1, 0}, {2, 0}}));
    EXPECT_EQ(f, 1);
    // A reduction steps evenly by 512 x 10 / 4 = 1280, which is two whole pixels and 256/512.
    EXPECT_EQ(mapOf(4, 10, &f),
              (std::vector<MapEntry>{{0, 0}, {2, 256}, {5, 0}, {7, 256}, {10, 0}}));
    EXPECT_EQ(f, 1);
    // 3 -> 2 is computed at twice the target resolution: an enlargement map of 4 entries.
    EXPECT_EQ(mapOf(2, 3, &f), (std::vector<MapEntry>{{0, 0}, {0, 342}, {1, 170}, {2, 0}, {3, 0}}));
    EXPECT_EQ(f, 2);
    // s = 3, m = 7 is symmetric about the centre.
    EXPECT_EQ(mapOf(7, 3, &f),
              (std::vector<MapEntry>{
                  {0, 0}, {0, 171}, {0, 342}, {1, 0}, {1, 170}, {1, 341}, {2, 0}, {3, 0}}));
    EXPECT_EQ(mapOf(3, 3), (std::vector<MapEntry>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(mapOf(3, 1), (std::vector<MapEntry>{{0, 0}, {0, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(mapOf(1, 5), (std::vector<MapEntry>{{0, 0}, {5, 0}}));
}

TEST(ResampleMap, FactorChoice) {
    struct Case {
        int s, n, factor, entries;
    };
    // The factor is 2 when the sizes differ by a ratio below 2 and neither is 1: 199 -> 100
    // qualifies, 200 -> 100 does not. The number of entries is target x factor + 1, such as 150 x
    // 2 + 1 = 301.
    for (const Case& c :
         {Case{100, 150, 2, 301}, Case{150, 100, 2, 201}, Case{199, 100, 2, 201},
          Case{200, 100, 1, 101}, Case{100, 200, 1, 201}, Case{1, 7, 1, 8}, Case{7, 1, 1, 2}}) {
        ResampleMap m;
        EXPECT_EQ(buildResampleMap(m, c.n, c.s), c.factor) << c.s << " -> " << c.n;
        EXPECT_EQ(m.count(), c.entries) << c.s << " -> " << c.n;
        EXPECT_EQ(m.entries.back(), (MapEntry{c.s, 0}));
    }
    ResampleMap m;
    buildResampleMap(m, 100, 200);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(m[i], (MapEntry{2 * i, 0}));
}

// Resizes a grey image held in memory.
struct GreyImage {
    int w, h;
    std::vector<unsigned char> px;

    // Builds both maps and produces the rows from top to bottom with one ResampleRows object, so
    // source rows kept for one output row can serve the next. The geometry holds pointers to hm
    // and vm, which must outlive it.
    std::vector<unsigned char> resized(int tw, int th) const {
        ResampleMap hm, vm;
        ResampleGeometry g{
            w, h, tw, th, buildResampleMap(hm, tw, w), buildResampleMap(vm, th, h), &hm, &vm};
        ResampleRows<unsigned char> rows(w);
        std::vector<unsigned char> out(static_cast<size_t>(tw * th));
        auto fetch = [&](int r) {
            // Interpolation can ask for the row after the last one. Clamping repeats the edge row
            // and keeps the pointer inside px.
            r = r < 0 ? 0 : (r >= h ? h - 1 : r);
            return px.data() + r * w;
        };
        for (int y = 0; y < th; ++y) {
            EXPECT_EQ(rows.run(g, false, y, tw, out.data() + y * tw, fetch), RESAMPLE_ROW_OPAQUE);
        }
        return out;
    }
};

TEST(ResampleKernel, WorkedRowsOfBytes) {
    struct Case {
        std::vector<unsigned char> src;
        int w;
        std::vector<unsigned char> expected;
    };
    // In the second case the last pixel covers 7.5 to 10: the pairs (80, 90), (90, 100) and (100,
    // 100) give 85, 95 and 100, whose mean 93.3 truncates to 93. The third case averages two
    // half-steps: positions 0 and 342/512 give 0 and 60.1, hence 30.
    const Case cases[] = {
        {{0, 255}, 4, {0, 85, 169, 255}},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 4, {15, 45, 65, 93}},
        {{0, 90, 180}, 2, {30, 149}},
        {{7}, 3, {7, 7, 7}},
        {{1, 2, 3, 4, 5, 6, 7}, 1, {4}},  // n -> 1 is the mean of the line
    };
    for (const Case& c : cases) {
        const GreyImage row{static_cast<int>(c.src.size()), 1, c.src};
        EXPECT_EQ(row.resized(c.w, 1), c.expected);
        // The same numbers down a column.
        const GreyImage col{1, static_cast<int>(c.src.size()), c.src};
        EXPECT_EQ(col.resized(1, c.w), c.expected);
    }
}

TEST(ResampleKernel, EqualHeightCopiesRowsAndExtraCountIsZero) {
    const GreyImage img{4, 2, {10, 20, 30, 40, 50, 60, 70, 80}};
    EXPECT_EQ(img.resized(2, 2), (std::vector<unsigned char>{15, 35, 55, 75}));

    ResampleMap hm, vm;
    ResampleGeometry g{4,   2,  2, 2, buildResampleMap(hm, 2, 4), buildResampleMap(vm, 2, 2),
                       &hm, &vm};
    ResampleRows<unsigned char> rows(4);
    std::vector<unsigned char> out(5, 99);
    // Four pixels are asked of a target two wide: two are computed, the rest of the request is
    // zeroed, and the fifth byte, 99, guards against writing past the count. This callback does
    // not clamp, so it relies on requests staying within the two rows.
    rows.run(g, false, 1, 4, out.data(), [&](int r) { return img.px.data() + r * 4; });
    EXPECT_EQ(out, (std::vector<unsigned char>{55, 75, 0, 0, 99}));
}

}  // namespace
