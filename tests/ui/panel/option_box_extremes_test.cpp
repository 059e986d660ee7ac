// Typed values reach the records unchecked: every edit field of every tool that shows it takes
// the extremes of a 32-bit number, the tool is rebuilt and a short stroke is painted with it.
// Run under the sanitizers, this finds a record that would overflow or divide by zero.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/ops/composite_tiles.h"
#include "tests/ui/panel/option_box_support.h"
#include "tools/params/color_value.h"

namespace {

using optionboxtest::OptionBoxFixture;

struct EditCase {
    int32_t tool;
    int32_t edit;
    const char* what;
};

// The layer's samples, channels then opacity, for telling a change.
std::vector<uint16_t> layerSamples(JQ::FBitmap& layer) {
    JQ::TileList tiles;
    JQ::PixBlk16 opacity;
    JQ::readCompositeTiles(layer, tiles, opacity, {0, 0});
    std::vector<uint16_t> samples;
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            for (int ch = 0; ch < tiles.count; ++ch) samples.push_back(tiles[ch].getPix(x, y));
            samples.push_back(opacity.getPix(x, y));
        }
    }
    return samples;
}

// Red on the black layer, so every stroke changes pixels.
void useRed(OptionBoxFixture& f) {
    JQ::ColorSpec red;
    red.setRGB(65535, 0, 0);
    f.model.colour().setColor1(red);
    f.model.colour().rebuildSource();
}

// The harness paints: a brush stroke through the box's model covers pixels.
TEST(OptionBoxExtremes, AStrokeThroughTheModelPaints) {
    OptionBoxFixture f;
    useRed(f);
    f.model.selectTool(2600);
    const std::vector<uint16_t> before = layerSamples(*f.engine.layer);
    f.engine.paintStroke();
    EXPECT_NE(layerSamples(*f.engine.layer), before);
}

TEST(OptionBoxExtremes, TypedExtremesBuildAndPaint) {
    const EditCase cases[] = {
        {2587, 2517, "selection rectangle width"},
        {2587, 2519, "selection rectangle height"},
        {2588, 2517, "selection ellipse width"},
        {2591, 2519, "line height"},
        {2594, 2517, "rectangle width"},
        {2490, 2519, "ellipse height"},
        {2597, 2517, "filled rectangle width"},
        {2598, 2519, "filled ellipse height"},
        {2612, 2556, "hose divisions"},
        {2612, 2563, "hose start scale"},
        {2612, 2565, "hose end scale"},
        {2586, 2537, "wand antialias"},
        {2586, 2674, "wand range extension"},
        {2586, 2535, "wand tolerance"},
        {2590, 2537, "lasso antialias"},
        {2590, 2535, "lasso tolerance"},
        {2602, 2537, "can antialias"},
        {2602, 2674, "can range extension"},
        {2602, 2535, "can tolerance"},
        {2659, 2537, "mask antialias"},
        {2613, 2580, "eyedropper width"},
        {2613, 2581, "eyedropper height"},
        {2600, 2485, "brush fade"},
        {2620, 2485, "custom brush fade"},
        {2601, 2485, "airbrush fade"},
        {2607, 2485, "stamp fade"},
    };
    const int32_t values[] = {INT_MIN, -1, 0, INT_MAX};
    OptionBoxFixture f;
    useRed(f);
    for (const EditCase& c : cases) {
        f.model.selectTool(c.tool);
        ASSERT_EQ(f.box->currentPageKey(), c.tool) << c.what;
        ASSERT_TRUE(f.shown(c.edit)) << c.what;
        for (int32_t v : values) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v));
            const int32_t installs = f.engine.installs;
            f.edit(c.edit)->setText(QString::number(v));
            EXPECT_GT(f.engine.installs, installs);
            f.engine.paintStroke();
        }
        f.model.currentRecord()->reset();
    }
}

}  // namespace
