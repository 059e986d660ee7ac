// The tone curve run over a layer by the tile driver, and the automatic correction.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/undo/undo_list.h"

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

// Takes ownership of each undo list handed to commitUndo, so the lists live as long as the engine
// and are freed with it.
class ToneRunEngine : public Engine {
  public:
    std::vector<std::unique_ptr<FBitmap::UndoAry>> committed;
    explicit ToneRunEngine(FBitmap* layer) : Engine(layer) {}
    void commitUndo(DocImageState*, Engine&, FBitmap::UndoAry* list) override {
        committed.emplace_back(list);
    }
};

// A 70 x 70 RGB layer (two tiles across) whose samples differ in every plane.
std::unique_ptr<FBitmapRGB> toneLayer() {
    auto layer = std::make_unique<FBitmapRGB>(70, 70, 0, 16, true);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 70; ++x) {
            // No value wraps in 16 bits: the first plane peaks at 69 * 900 + 69 = 62169, the
            // second at 62583, and the third falls no lower than 3435.
            PixVec v;
            v.add(static_cast<uint16_t>(x * 900 + y));
            v.add(static_cast<uint16_t>(y * 900 + x * 7));
            v.add(static_cast<uint16_t>(65535 - x * 900));
            layer->setColor({x, y}, v, false);
        }
    return layer;
}

// Reads the three components unchecked, so the layer must be one that yields at least three, as
// the RGB layers here do.
std::array<uint16_t, 3> toneSample(FBitmap& layer, IntPoint p) {
    PixVec v;
    layer.getColor(p, v);
    return {*v.at(0), *v.at(1), *v.at(2)};
}

// The flat curve at 1000: each sample becomes 1000 (255 - l) / 255 + l 1000 / 255.
uint16_t toneFlat1000(uint16_t v) {
    // Only the low byte matters, because a flat curve makes both table neighbours 1000. For l =
    // 128 the truncated products are 498 and 501, giving 999, so the result is not always exactly
    // 1000.
    const int l = v % 256;
    return static_cast<uint16_t>(1000 * (255 - l) / 255 + l * 1000 / 255);
}

}  // namespace

TEST(ToneCurveRun, ChannelOneChangesOnlyGreenOverTheWholeLayer) {
    auto layer = toneLayer();
    // The run edits the layer in place, so a second, identically built layer serves as the
    // reference.
    auto before = toneLayer();
    std::array<int32_t, 256> flat{};
    flat.fill(1000);
    FilterToneCurve f(1, flat.data());
    ToneRunEngine e(layer.get());
    f.run(e, {}, nullptr);
    // Steps of 3 from 0 end exactly on 69, so the first and last rows and columns are both
    // sampled, and with them both tiles across.
    for (int32_t y = 0; y < 70; y += 3)
        for (int32_t x = 0; x < 70; x += 3) {
            const auto was = toneSample(*before, {x, y});
            const auto now = toneSample(*layer, {x, y});
            ASSERT_EQ(now[0], was[0]) << x << "," << y;
            ASSERT_EQ(now[1], toneFlat1000(was[1])) << x << "," << y;
            ASSERT_EQ(now[2], was[2]) << x << "," << y;
        }
}

TEST(ToneCurveRun, IdentityAndForeignModelLeaveTheLayer) {
    auto layer = toneLayer();
    auto before = toneLayer();
    FilterToneCurve other;
    other.curves.records[0].model = 3;  // a four-ink curve on an RGB run
    std::array<int32_t, 256> flat{};
    // An all-zero curve would turn the samples black if it were applied, so an unchanged layer
    // proves that the record was skipped.
    other.curves.records[0].setCurve(flat.data());
    ToneRunEngine e(layer.get());
    other.run(e, {}, nullptr);
    for (int32_t y = 0; y < 70; y += 5)
        for (int32_t x = 0; x < 70; x += 5)
            ASSERT_EQ(toneSample(*layer, {x, y}), toneSample(*before, {x, y}));
}

TEST(ToneCurveRun, AutoLevelsStretchesTheTargetsRange) {
    // Every sample in bins 64..127: the levels curve maps bin 63 to 0 and bin 128 up.
    auto layer = std::make_unique<FBitmapRGB>(64, 64, 0, 16, true);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            PixVec v;
            // The high byte is 64 + x and the low byte is y, at most 63, so each of the bins
            // 64..127 receives the same number of samples per plane.
            const auto s = static_cast<uint16_t>((64 + x) * 256 + y);
            v.add(s);
            v.add(s);
            v.add(s);
            layer->setColor({x, y}, v, false);
        }
    ToneRunEngine e(layer.get());
    FilterToneCurve f;
    // Adds a record for channel 0 beside the default one, so the single record with channel -1
    // checked below shows that autoLevels collapses the list.
    f.curves.setChannel(2, 0, nullptr, true, {});
    f.autoLevels(e);
    ASSERT_EQ(f.curves.records.size(), 1u);
    EXPECT_EQ(f.colourModel, 2);
    EXPECT_EQ(f.curves.records[0].channel, -1);
    EXPECT_EQ(f.curves.records[0].curve[63], 0);
    EXPECT_EQ(f.curves.records[0].curve[128], 65535);
    // The ramp runs from bin 63 to bin 128, a span of 65, so the first step above the low bound is
    // 65535 / 65 = 1008.
    EXPECT_EQ(f.curves.records[0].curve[64], 65535 / 65);

    FilterToneCurve none;
    // This engine is built without a layer, so there is no histogram to take; the default record
    // must keep its identity curve.
    Engine empty;
    none.autoLevels(empty);
    EXPECT_EQ(none.curves.records.size(), 1u) << "without a target nothing changes";
    EXPECT_EQ(none.curves.records[0].curve[10], 10 * 257);
}
