// Noise removal on real layers against a direct per-pixel median written here: across tile and
// band borders, transparent specks, an entirely transparent tile and the layer's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/filter/buffered/filter_median.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;
using JQ::Pinsel::FilterMedian;

namespace {

struct MedianScene {
    int32_t width, height;
    std::vector<std::array<uint16_t, 3>> colour;
    std::vector<uint16_t> opacity;

    size_t at(int32_t x, int32_t y) const { return static_cast<size_t>(y * width + x); }
    bool opaqueAt(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height && opacity[at(x, y)] != 0;
    }
};

// Random colours; a tenth of the pixels transparent, a transparent tile (64..127, 0..63) and a
// transparent 5 x 5 patch inside the opaque part.
MedianScene medianScene(int32_t w, int32_t h, uint32_t seed) {
    MedianScene s{w, h, {}, {}};
    std::mt19937 rng(seed);
    s.colour.resize(static_cast<size_t>(w * h));
    s.opacity.resize(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            for (auto& v : s.colour[s.at(x, y)]) v = static_cast<uint16_t>(rng());
            const bool hole = (x >= 64 && x < 128 && y < 64) ||
                              (x >= 10 && x < 15 && y >= 70 && y < 75) || rng() % 10 == 0;
            s.opacity[s.at(x, y)] = hole ? 0 : static_cast<uint16_t>(1 + rng() % 0xFFFF);
        }
    return s;
}

std::unique_ptr<Doc> medianDoc(const MedianScene& s) {
    auto doc = std::make_unique<Doc>(s.width, s.height);
    doc->layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            const auto& c = s.colour[s.at(x, y)];
            doc->layer->setColor({x, y}, PixVec(FColor16(c[0], c[1], c[2], 0xFFFF)), false);
            doc->layer->opequePlane->setPixel({x, y}, s.opacity[s.at(x, y)], false);
        }
    return doc;
}

// The median of the opaque samples of the 3 x 3 window. A 64 x 64 tile without an opaque pixel
// is left unchanged, the colour it hides included.
std::vector<uint16_t> medianReference(const MedianScene& s, const std::vector<uint16_t>& before) {
    std::vector<uint16_t> out = before;
    auto tileOpaque = [&](int32_t tx, int32_t ty) {
        for (int32_t y = ty * 64; y < std::min(s.height, ty * 64 + 64); ++y)
            for (int32_t x = tx * 64; x < std::min(s.width, tx * 64 + 64); ++x)
                if (s.opacity[s.at(x, y)] != 0) return true;
        return false;
    };
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x) {
            if (!tileOpaque(x / 64, y / 64)) continue;
            for (size_t c = 0; c < 3; ++c) {
                std::vector<uint32_t> v;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        if (s.opaqueAt(x + dx, y + dy))
                            v.push_back(s.colour[s.at(x + dx, y + dy)][c]);
                std::sort(v.begin(), v.end());
                const size_t n = v.size();
                const uint32_t m = n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
                out[s.at(x, y) * 4 + c] = static_cast<uint16_t>(m);
            }
        }
    return out;
}

void runMedian(Doc& doc, FilterMedian& f) {
    TestEngine e;
    doc.aim(e);
    f.begin(nullptr, e);
    f.run(e, {}, nullptr);
}

TEST(FilterMedianRun, EqualsDirectReferenceAcrossTileAndBandBorders) {
    // 150 x 100: partial tiles at the right and bottom, two tile rows.
    const MedianScene scene = medianScene(150, 100, 7);
    auto doc = medianDoc(scene);
    const std::vector<uint16_t> before = samples(*doc->layer);
    FilterMedian f;
    runMedian(*doc, f);
    const std::vector<uint16_t> after = samples(*doc->layer);
    const std::vector<uint16_t> want = medianReference(scene, before);
    ASSERT_EQ(after.size(), want.size());
    size_t wrong = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        if (after[i] != want[i] && wrong < 5)
            ADD_FAILURE() << "pixel " << i / 4 % 150 << "," << i / 4 / 150 << " sample " << i % 4
                          << " got " << after[i] << " want " << want[i] << " before " << before[i];
        wrong += after[i] != want[i];
    }
    EXPECT_EQ(wrong, 0u);
    // One band per row of the work area.
    EXPECT_GE(f.bandCount(), scene.height);
}

TEST(FilterMedianRun, TransparentNeighbourhoodGivesZeroAndKeepsOpacity) {
    const MedianScene scene = medianScene(150, 100, 7);
    auto doc = medianDoc(scene);
    FilterMedian f;
    runMedian(*doc, f);
    // (12, 72) is the centre of the transparent 5 x 5 patch: its whole window is transparent.
    PixVec c;
    doc->layer->getColor({12, 72}, c);
    EXPECT_EQ(c.get(0), 0);
    EXPECT_EQ(c.get(1), 0);
    EXPECT_EQ(c.get(2), 0);
    EXPECT_EQ(doc->layer->opequePlane->getPixel({12, 72}), 0);
    for (int32_t y = 0; y < scene.height; ++y)
        for (int32_t x = 0; x < scene.width; ++x)
            ASSERT_EQ(doc->layer->opequePlane->getPixel({x, y}), scene.opacity[scene.at(x, y)]);
}

TEST(FilterMedianRun, SingleValuedPictureIsUnchanged) {
    Doc doc(70, 70, FColor16(0x1234, 0x5678, 0x9ABC, 0xFFFF));
    const std::vector<uint16_t> before = samples(*doc.layer);
    FilterMedian f;
    runMedian(doc, f);
    EXPECT_EQ(samples(*doc.layer), before);
}

}  // namespace
