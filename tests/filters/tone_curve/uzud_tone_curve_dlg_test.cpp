// The tone-curve command without its window: its block operations, and the filter its preview
// hands over for typed levels, compared with the ramp computed here.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "filters/filter_factory.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"

namespace {

// Keeps what would go to the worker.
class CapturingToneCurve : public UZudToneCurveDlg {
  public:
    // Owns the filters in the order they were handed over. A null one is kept too, so a call
    // without a filter still counts.
    std::vector<std::unique_ptr<JQ::Pinsel::Filter>> started;
    // The override takes the place of the real start, so the test can look at the filter on its
    // own thread and no preview runs.
    void startPreview(std::unique_ptr<JQ::Pinsel::Filter> filter) override {
        started.push_back(std::move(filter));
    }
};

TEST(UZudToneCurveDlg, BlockOperations) {
    UZudToneCurveDlg command;
    EXPECT_EQ(command.macroId(), 505);
    EXPECT_EQ(command.templateId, 162);
    command.state.levels[2] = {150, 3, 250, 0, 200};
    const int32_t size = command.paramSize();
    EXPECT_EQ(size, 10790);
    // One byte more than needed keeps the oversized call below inside real memory. The pattern
    // 0xAB shows whether a refused save touched the block.
    std::vector<uint8_t> block(static_cast<size_t>(size) + 1, 0xAB);
    // The size must match paramSize exactly; a buffer that is larger than needed is refused as
    // well.
    EXPECT_FALSE(command.saveParams(block.data(), size + 1));
    EXPECT_FALSE(command.saveParams(block.data(), size - 1));
    EXPECT_EQ(block[0], 0xAB) << "a refused save writes nothing";
    ASSERT_TRUE(command.saveParams(block.data(), size));
    block.resize(static_cast<size_t>(size));

    UZudToneCurveDlg other;
    ASSERT_TRUE(other.loadParams(block.data(), size));
    EXPECT_EQ(other.state.levels[2], (ToneCurveLevels{150, 3, 250, 0, 200}));

    // A block the reader refuses answers false and changes nothing.
    std::vector<uint8_t> wrong = block;
    // The first byte is the low byte of the version, so the block now claims version 7 instead of
    // 2.
    wrong[0] = 7;
    // A marker that differs from the 150 in the block: a load that wrongly went through, even in
    // part, would replace it.
    other.state.levels[2].gamma = 444;
    EXPECT_FALSE(other.loadParams(wrong.data(), size));
    EXPECT_FALSE(other.loadParams(block.data(), size - 100));
    EXPECT_FALSE(other.loadParams(nullptr, 0));
    EXPECT_EQ(other.state.levels[2].gamma, 444);

    // Zeros contain no version that the state reader accepts. The block is still taken, as the
    // legacy layout of 8940 bytes, and that sets the model to RGB.
    std::vector<uint8_t> legacy(8940, 0);
    EXPECT_TRUE(other.loadParams(legacy.data(), 8940));
    EXPECT_EQ(other.state.colorModel, 2);
}

TEST(UZudToneCurveDlg, TypedLevelsPreviewTheExactRamp) {
    CapturingToneCurve command;
    command.state.colorModel = 2;
    command.state.levels[0] = {100, 40, 180, 10, 230};  // composite
    // Index 3 of the state is RGB channel 2. Full output black and no output white turn the curve
    // over, so the expected values are 65535 - i * 257.
    command.state.levels[3] = {100, 0, 255, 255, 0};    // blue inverted
    // Just the levels were set, not the tables, so the command has to compute the ramps itself
    // before it builds the filter.
    command.applyLast();
    ASSERT_EQ(command.started.size(), 1u);
    auto* filter = dynamic_cast<JQ::Pinsel::FilterToneCurve*>(command.started[0].get());
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->curves.records.size(), 2u);
    // The same ramp in plain integers. At i = 110 it gives 257 * (10 * 140 + 220 * 70) / 140 = 257
    // * 120 = 30840.
    auto ramp = [](int ib, int iw, int ob, int ow, int i) {
        if (i < ib) return ob * 257;
        if (i >= iw) return ow * 257;
        return static_cast<int>(257L * (ob * (iw - ib) + (ow - ob) * (i - ib)) / (iw - ib));
    };
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(filter->curves.records[0].curve[i], ramp(40, 180, 10, 230, i)) << i;
        ASSERT_EQ(filter->curves.records[1].curve[i], 65535 - i * 257) << i;
    }
    EXPECT_EQ(filter->curves.records[1].channel, 2);
    EXPECT_EQ(filter->colourModel, 2);
    EXPECT_FALSE(filter->curves.records[0].data.empty());

    // A null argument still reaches startPreview, which receives a null filter.
    command.apply(nullptr);
    ASSERT_EQ(command.started.size(), 2u);
    EXPECT_EQ(command.started[1], nullptr);
}

TEST(UZudToneCurveDlg, WithoutTargetTheModelIsNoneAndHistogramsEmpty) {
    UZudToneCurveDlg command;
    EXPECT_EQ(command.targetColorModel(), 0);
    // Filled beforehand, so the zero below proves that the CMYK histograms are cleared when there
    // is no target to count.
    command.histograms[5].fill(3);
    command.getHistograms(3);
    EXPECT_EQ(command.histograms[5][0], 0u);
}

TEST(UZudToneCurveDlg, HistogramsAndModelComeFromTheTarget) {
    // 16 x 16 RGB: red in bin 16 x, green in bin 16 y, blue all in bin 200.
    JQ::FBitmapRGB layer(16, 16, 0, 16, true);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            JQ::PixVec v;
            // The added 5 and 7 sit in the low byte and must not move the bin: x = 3 gives 12293,
            // whose high byte is 48.
            v.add(static_cast<uint16_t>(x * 16 * 256 + 5));
            v.add(static_cast<uint16_t>(y * 16 * 256 + 7));
            v.add(static_cast<uint16_t>(200 * 256));
            layer.setColor({x, y}, v, false);
        }
    // Layer and pinsel are declared before the command that is given their address, so they
    // outlive it.
    UZudPinsel pinsel(&layer);
    UZudToneCurveDlg command;
    command.setTarget(&pinsel);
    EXPECT_EQ(command.targetColorModel(), 2);
    command.histograms[7].fill(9);  // CMYK: not the model asked for, left alone
    command.getHistograms(2);
    for (int i = 0; i < 256; ++i) {
        // Each bin divisible by 16 gets one column of the layer for red, or one row for green,
        // which is 16 pixels.
        const uint32_t line = i % 16 == 0 ? 16u : 0u;
        ASSERT_EQ(command.histograms[1][i], line) << "red " << i;
        ASSERT_EQ(command.histograms[2][i], line) << "green " << i;
        ASSERT_EQ(command.histograms[3][i], i == 200 ? 256u : 0u) << "blue " << i;
    }
    uint32_t total = 0;
    for (uint32_t bin : command.histograms[0]) total += bin;
    // The composite histogram counts each pixel once, not once per channel: 16 * 16 = 256.
    EXPECT_EQ(total, 256u);
    EXPECT_EQ(command.histograms[7][0], 9u);
}

TEST(UZudToneCurveDlg, TheFactoryBuildsItUnderItsId) {
    // The maker has to be registered before createFilter can find the id 33406.
    registerToneCurveCommandMaker();
    std::unique_ptr<CFilterBase> command = createFilter(33406);
    ASSERT_NE(command, nullptr);
    EXPECT_NE(dynamic_cast<UZudToneCurveDlg*>(command.get()), nullptr);
    EXPECT_EQ(command->macroId(), 505);
    // Replaces the maker with null, so the registration does not reach later tests in the same
    // process.
    registerFilterMaker(33406, nullptr);
}

}  // namespace
