// The parameter blocks of the angle, scale, grid and custom zoom dialogs: the layout written by
// a tiny writer here, every limit refused with the settings left as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "app/dialog_params/arrange_rot_dlg_params.h"
#include "app/dialog_params/arrange_zoon_dlg_params.h"
#include "app/dialog_params/show_glid_dlg_params.h"
#include "app/dialog_params/zoom_custom_dlg_params.h"

namespace {

// Builds parameter blocks byte by byte, low byte first, and holds the dialogs' settings classes to
// them. Writing the bytes here, apart from saveParams, keeps a layout error shared by loading and
// saving from passing unseen. The tests load a block, compare the answer, then save again: an
// accepted block must come back byte for byte, and a refused one must leave the earlier settings.
// The custom zoom dialog has no block, so only its refusals and its range are checked.
void paramsPutLE(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
std::vector<uint8_t> paramsInts(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values) paramsPutLE(out, uint32_t(v));
    return out;
}
// The angle is stored as the bits of the float, not as a rounded integer, so 359.99 survives
// loading and saving exactly.
std::vector<uint8_t> paramsRotBlock(float degrees, int32_t direction) {
    std::vector<uint8_t> out;
    paramsPutLE(out, std::bit_cast<uint32_t>(degrees));
    paramsPutLE(out, uint32_t(direction));
    return out;
}

TEST(ArrangeRotDlgParams, LayoutAndLimits) {
    CArrangeRotDlgParams first;
    EXPECT_EQ(first.angle, 45.0f);
    EXPECT_EQ(first.direction, 0);
    // saveParams fills a buffer the caller has already sized, here to the 8 bytes of an angle and
    // a direction.
    std::vector<uint8_t> saved(8);
    ASSERT_TRUE(first.saveParams(saved));
    EXPECT_EQ(saved, paramsRotBlock(45.0f, 0));

    // Not a number needs its own case: it compares false with both limits, so a check that only
    // refuses values below or above them would let it in.
    struct Case {
        std::vector<uint8_t> block;
        bool accepted;
        const char* why;
    } cases[] = {
        {paramsRotBlock(90.0f, 1), true, "counter-clockwise"},
        {paramsRotBlock(-359.99f, 0), true, "lowest"},
        {paramsRotBlock(359.99f, 1), true, "highest"},
        {paramsRotBlock(360.0f, 0), false, "a full turn"},
        {paramsRotBlock(-360.0f, 0), false, "below"},
        {paramsRotBlock(std::numeric_limits<float>::quiet_NaN(), 0), false, "not a number"},
        {paramsRotBlock(std::numeric_limits<float>::infinity(), 0), false, "infinite"},
        {paramsRotBlock(10.0f, 2), false, "direction 2"},
        {paramsRotBlock(10.0f, -1), false, "direction -1"},
        {std::vector<uint8_t>(7), false, "short"},
        {std::vector<uint8_t>(9), false, "long"},
    };
    for (const Case& c : cases) {
        CArrangeRotDlgParams p;
        // Neither value is a default (45 and 0), so a refused load that reset the settings would
        // be noticed as well as one that stored half a block.
        p.angle = 12.5f;
        p.direction = 1;
        EXPECT_EQ(p.loadParams(c.block), c.accepted) << c.why;
        if (!c.accepted) {
            EXPECT_EQ(p.angle, 12.5f) << c.why;
            EXPECT_EQ(p.direction, 1) << c.why;
            continue;
        }
        std::vector<uint8_t> again(8);
        ASSERT_TRUE(p.saveParams(again));
        EXPECT_EQ(again, c.block) << c.why;
    }
}

TEST(ArrangeZoonDlgParams, LayoutAndLimits) {
    CArrangeZoonDlgParams first;
    std::vector<uint8_t> saved(24);
    ASSERT_TRUE(first.saveParams(saved));
    // The order is width, height, two flags, resolution and a last flag; the cases below refuse
    // anything but 0 or 1 in the flags.
    EXPECT_EQ(saved, paramsInts({640, 480, 0, 0, 72, 1}));
    // One byte short of the six integers, so saving has to refuse and not write part of them.
    std::vector<uint8_t> shortBlock(23);
    EXPECT_FALSE(first.saveParams(shortBlock));

    struct Case {
        std::vector<uint8_t> block;
        bool accepted;
    } cases[] = {
        {paramsInts({1, 15000, 1, 1, 2880, 0}), true},
        {paramsInts({0, 10, 0, 0, 72, 1}), false},
        {paramsInts({10, 15001, 0, 0, 72, 1}), false},
        {paramsInts({10, 10, 2, 0, 72, 1}), false},
        {paramsInts({10, 10, 0, -1, 72, 1}), false},
        {paramsInts({10, 10, 0, 0, 0, 1}), false},
        {paramsInts({10, 10, 0, 0, 72, 2}), false},
        // The document's resolution, which its file may have set past the fields' 2880.
        {paramsInts({10, 10, 0, 0, 2881, 1}), true},
        {paramsInts({10, 10, 1, 1, 400000, 0}), true},
        {paramsInts({10, 10, 0, 0, 72}), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CArrangeZoonDlgParams p;
        EXPECT_EQ(p.loadParams(cases[i].block), cases[i].accepted) << i;
        std::vector<uint8_t> again(24);
        ASSERT_TRUE(p.saveParams(again));
        // The object is fresh for each case, so after a refusal it must still save its defaults: a
        // height of 15001 is refused and 640 by 480 comes back, not the block's valid width of 10.
        EXPECT_EQ(again, cases[i].accepted ? cases[i].block : paramsInts({640, 480, 0, 0, 72, 1}))
            << i;
    }
}

TEST(ShowGlidDlgParams, LayoutAndLimits) {
    struct Case {
        std::vector<uint8_t> block;
        bool accepted;
        const char* why;
    } cases[] = {
        {paramsInts({2, 100, 1, 0}), true, "bounds"},
        {paramsInts({0, 16, 1, 1}), false, "a step of 0 divides by zero when snapping"},
        {paramsInts({16, 1, 1, 1}), false, "vertical 1"},
        {paramsInts({101, 16, 0, 0}), false, "horizontal 101"},
        {paramsInts({16, 16, 2, 0}), false, "shown 2"},
        {paramsInts({16, 16, 0, -1}), false, "snap -1"},
        {paramsInts({16, 16, 0}), false, "12 bytes"},
    };
    for (const Case& c : cases) {
        CShowGlidDlgParams p;
        // Both steps are set before loading, so a refusal shows as 16, 16, 0, 0. With a horizontal
        // step of 101 the valid vertical step must not be taken over alone either.
        p.stepX = p.stepY = 16;
        EXPECT_EQ(p.loadParams(c.block), c.accepted) << c.why;
        std::vector<uint8_t> again(16);
        ASSERT_TRUE(p.saveParams(again));
        EXPECT_EQ(again, c.accepted ? c.block : paramsInts({16, 16, 0, 0})) << c.why;
    }
}

TEST(ZoomCustomDlgParams, NoBlockAndPercentLimits) {
    CZoomCustomDlgParams p;
    EXPECT_EQ(p.percent, 100u);
    EXPECT_EQ(p.paramSize(), 0);
    // Even an empty block, which matches the size of 0, is refused: there is nothing to load.
    EXPECT_FALSE(p.loadParams(std::vector<uint8_t>{}));
    EXPECT_FALSE(p.loadParams(paramsInts({400})));
    std::vector<uint8_t> none(4);
    EXPECT_FALSE(p.saveParams(none));
    // Both limits are inside the range, 5 and 1600 percent, and each is tried with its neighbour
    // just outside.
    for (auto [percent, valid] :
         {std::pair{4u, false}, {5u, true}, {1600u, true}, {1601u, false}}) {
        p.percent = percent;
        EXPECT_EQ(p.valid(), valid) << percent;
    }
}

}  // namespace
