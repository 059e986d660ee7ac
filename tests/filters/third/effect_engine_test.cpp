// The engine pattern on real layers: bands and their clipping, margins read above the band,
// passes reading the previous pass, the start colour, opaqueOnly on a transparent layer, and the
// command template's record rules.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "filters/filter_factory.h"
#include "filters/third/base/effect_command.h"
#include "filters/third/base/effect_engine.h"

using namespace pinseltest;

namespace {

// Copies the pixel two rows up into each pixel (reading the top margin), logging the bands.
class ShiftDownEngine : public EffectBandEngine {
  public:
    std::vector<std::array<int32_t, 3>> bands;  // pass, first row, rows
    // Counts the calls to getMargins; the tests ask only for at least one, so the engine may call
    // it more often.
    int32_t resets = 0;
    int32_t passes = 1;
    // Makes initialColor supply red and processBand leave its band alone, so whatever the layer
    // shows afterwards comes from the start colour.
    bool fillRed = false;
    bool opaque = true;

    ShiftDownEngine() : EffectBandEngine("shift") {}
    bool opaqueOnly() override { return opaque; }
    int32_t passCount() override { return passes; }
    bool initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                      uint16_t& opacity) override {
        if (!fillRed) return false;
        colour = JQ::FColorValue(JQ::FColor16(0xFFFF, 0, 0, 0xFFFF));
        opacity = 0xFFFF;
        return true;
    }
    void getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right, int32_t& bandRows,
                    int32_t& writeMode) override {
        ++resets;
        // The two rows that processBand reads above its band. The value has to keep pace with the
        // row offset there, or the first rows of a band would read outside what was asked for.
        top = 2;
        bottom = left = right = 0;
        bandRows = 5;
        writeMode = 1;
    }
    bool processBand(Engine&, const EffectBand& band) override {
        bands.push_back({passIndex, band.originY, band.rows});
        if (fillRed) return true;
        for (int32_t i = 0; i < band.rows; ++i)
            for (int32_t x = 0; x < band.width; ++x) {
                // Signed on purpose: for the first two rows of a band, at - 2 * stride is negative
                // and points into the top margin. Band row 0 at x = 3 reads src[3 - 2 * stride].
                const int64_t at = i * band.stride + x;
                // The test is on the image row, not on i: only the first two rows of the area have
                // nothing above them. In the band starting at row 5, i = 0 passes and copies from
                // row 3.
                if (band.originY + i < band.area.top + 2) continue;
                for (int32_t c = 0; c < band.channels; ++c)
                    band.dst[c][at] = band.src[c][at - 2 * band.stride];
                band.dstOpacity[at] = 0xFFFF;
            }
        return true;
    }
};

// A 9 x 23 layer whose red value names its own pixel: y * 100 + x is unique because x stays below
// 100, and its largest value, 2208, fits 16 bits. A moved pixel therefore tells where it came
// from.
struct ShiftScene {
    static constexpr int32_t kWidth = 9, kHeight = 23;
    Doc doc{kWidth, kHeight};
    ShiftScene() {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                doc.layer->setColor({x, y}, PixVec(FColor16(uint16_t(y * 100 + x), 7, 9, 0xFFFF)),
                                    false);
    }
    // The engine has to be aimed at the document before begin, and begin comes before run.
    void run(Filter& f) {
        TestEngine e;
        doc.aim(e);
        f.begin(nullptr, e);
        f.run(e, {}, nullptr);
    }
    uint16_t red(int32_t x, int32_t y) {
        PixVec c;
        doc.layer->getColor({x, y}, c);
        return c.get(0);
    }
};

}  // namespace

// 23 rows in steps of 5 give four full bands and a last one of 3 rows. Rows 5, 6, 10, 11 and so on
// are right only if the margin holds the rows of the band above.
TEST(EffectEngine, BandsStepByBandRowsAndTheLastIsClipped) {
    ShiftScene scene;
    ShiftDownEngine engine;
    scene.run(engine);
    const std::vector<std::array<int32_t, 3>> want{
        {0, 0, 5}, {0, 5, 5}, {0, 10, 5}, {0, 15, 5}, {0, 20, 3}};
    EXPECT_EQ(engine.bands, want);
    EXPECT_GE(engine.resets, 1);
    EXPECT_EQ(engine.displayName(), std::string("shift"));
    // Starts at row 2 because processBand leaves the first two rows unwritten.
    for (int32_t y = 2; y < ShiftScene::kHeight; ++y)
        for (int32_t x = 0; x < ShiftScene::kWidth; ++x)
            ASSERT_EQ(scene.red(x, y), (y - 2) * 100 + x) << x << "," << y;
}

// Each pass moves the picture down by two rows, so row y ends up with row y - 4. A second pass
// that read the untouched source would give y - 2 instead. Entry 5 of the log is the first band of
// pass 1, after the five bands of pass 0.
TEST(EffectEngine, TheSecondPassReadsTheFirstPassResult) {
    ShiftScene scene;
    ShiftDownEngine engine;
    engine.passes = 2;
    scene.run(engine);
    ASSERT_EQ(engine.bands.size(), 10u);
    EXPECT_EQ(engine.bands[5][0], 1);
    for (int32_t y = 4; y < ShiftScene::kHeight; ++y)
        ASSERT_EQ(scene.red(3, y), (y - 4) * 100 + 3) << y;
}

TEST(EffectEngine, InitialColourFillsTheDestination) {
    ShiftScene scene;
    ShiftDownEngine engine;
    engine.fillRed = true;
    scene.run(engine);
    PixVec c;
    scene.doc.layer->getColor({4, 17}, c);
    EXPECT_EQ(c.get(0), 0xFFFF);
    EXPECT_EQ(c.get(1), 0);
    EXPECT_EQ(c.get(2), 0);
}

// The pixel looked at, (4, 10), lies below the two skipped rows, so a run that does paint sets its
// opacity to 0xFFFF. With opaqueOnly true no band may arrive and the opacity stays 0.
TEST(EffectEngine, OpaqueOnlyDecidesWhetherATransparentLayerIsPainted) {
    for (bool opaque : {true, false}) {
        ShiftScene scene;
        scene.doc.layer->newOpeque(0, 16);
        ShiftDownEngine engine;
        engine.opaque = opaque;
        scene.run(engine);
        EXPECT_EQ(engine.bands.empty(), opaque);
        EXPECT_EQ(scene.doc.layer->opequePlane->getPixel({4, 10}), opaque ? 0 : 0xFFFF);
    }
}

namespace {

class ShiftCommand : public EffectFilterCommand<ShiftCommand, 3, ShiftDownEngine> {
  public:
    static constexpr int32_t kCommandId = 1;
    static constexpr int32_t kMacroId = 777;
    static constexpr int32_t kTag = 4321;
    static Record defaultRecord() { return Record{{kTag, 5, 6}}; }
    // Ignores the record, so the null result for a wrong tag further down has to come from the
    // template's own check.
    static std::unique_ptr<ShiftDownEngine> buildEngine(const Record&) {
        return std::make_unique<ShiftDownEngine>();
    }
};

}  // namespace

TEST(EffectCommand, RecordRulesThroughTheRunInterface) {
    ShiftCommand command;
    CFilterBase& run = command;
    EXPECT_EQ(run.paramSize(), 12);
    EXPECT_EQ(run.macroId(), 777);
    // 4321 = 0x10E1; fields 1, 2.
    const std::array<uint8_t, 12> blob{0xE1, 0x10, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_FALSE(run.loadParams(blob.data(), 11));
    EXPECT_FALSE(run.loadParams(nullptr, 12));
    ASSERT_TRUE(run.loadParams(blob.data(), 12));
    std::array<uint8_t, 16> out;
    // Filled with a non-zero pattern so that the zero expected at out[12] shows that saving clears
    // the byte behind the 12-byte record.
    out.fill(0xAA);
    EXPECT_FALSE(run.saveParams(out.data(), 8));
    ASSERT_TRUE(run.saveParams(out.data(), 16));
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), out.begin()));
    EXPECT_EQ(out[12], 0);
    ShiftCommand::Record other = ShiftCommand::defaultRecord();
    EXPECT_NE(ShiftCommand::apply(other), nullptr);
    other.fields[0] = 3550;
    EXPECT_EQ(ShiftCommand::apply(other), nullptr);
    EXPECT_NE(makeFilterCommand<ShiftCommand>(), nullptr);
}

namespace {

// Inverts red over the whole area; counts its resets.
class InvertRedWhole : public EffectWholeEngine {
  public:
    int32_t resets = 0;
    InvertRedWhole() : EffectWholeEngine("invert") {}
    void getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) override {
        ++resets;
    }
    // The work rectangle includes its right and bottom edges, hence the <= in both loops. Only the
    // first channel of v is changed; the others go back as they were read.
    void render(Engine&, const BoundRect& work) override {
        PixVec v;
        for (int32_t y = work.top; y <= work.bottom; ++y)
            for (int32_t x = work.left; x <= work.right; ++x) {
                getPix({x, y}, v, srcPlanes);
                *v.at(0) = uint16_t(0xFFFF - v.get(0));
                putPix({x, y}, v);
            }
    }
};

}  // namespace

// Inverting an already inverted picture would bring back y * 100 + 5, so a second render on top of
// the first one's result would show here.
TEST(EffectEngine, WholeEnginesRenderTheAreaOnce) {
    ShiftScene scene;
    InvertRedWhole engine;
    scene.run(engine);
    EXPECT_GE(engine.resets, 1);
    EXPECT_EQ(engine.displayName(), std::string("invert"));
    for (int32_t y = 0; y < ShiftScene::kHeight; ++y)
        ASSERT_EQ(scene.red(5, y), 0xFFFF - (y * 100 + 5)) << y;
}
