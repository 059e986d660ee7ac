// Invalidating a canvas-sized colour layer: every tile row is told, while the layer is asked for
// the class of its edge tiles only.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/support/fbitmap_fakes.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"

namespace mlt_invalidate_test {

using namespace JQ;
using namespace JQ::testing;

// A mask of the layer's bounds that lets everything show and counts the tiles it is asked
// about: the layer asks its mask once for every tile it works out.
class CountingMask : public FBitmap {
  public:
    CountingMask(int32_t w, int32_t h) : FBitmap(w, h, 0) {}
    mutable int64_t asked = 0;
    int32_t kind() const override { return kind16Bit; }
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t) override { return new CountingMask(w, h); }
    uint16_t defaultValue() const override {
        ++asked;
        return 0xFFFF;
    }
};

TEST(MltInvalidate, CanvasSizedLayerOpacityChangeAsksEdgeTilesOnly) {
    installTreeServices();
    constexpr int32_t kSide = 15000;  // 234 whole tiles and one of 24 samples a side
    FakeGroup group;
    FakeView view;
    group.addView(&view, false);
    auto* layer = make<FBitmapRGB>(kSide, kSide, 1, 8, true);
    group.appendChild(layer, false);
    auto* mask = make<CountingMask>(kSide, kSide);
    layer->setMask(mask, false);
    mask->asked = 0;
    view.calls.clear();

    // Hiding the old opacity and showing the new: two walks.
    layer->setOpacity(0x8000);
    EXPECT_LE(mask->asked, 2 * (1 + 234 + 235));
    std::vector<std::string> oneWalk;
    for (int32_t top = 0; top < kSide; top += 64) {
        oneWalk.push_back("rect 0," + std::to_string(top) + ",14999," +
                          std::to_string(std::min(top + 63, kSide - 1)));
    }
    std::vector<std::string> want = oneWalk;
    want.insert(want.end(), oneWalk.begin(), oneWalk.end());
    EXPECT_EQ(view.calls, want);
    group.removeView(&view, false, false);
}

}  // namespace mlt_invalidate_test
