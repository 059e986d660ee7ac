// The small dialogs' parameter blocks: every field read from a block written here and written
// back to the same bytes; a block of another size, or with any one value just outside what the
// dialog's control can hold, refused whole with the settings left as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialog_params/color_area_to_selection_params.h"
#include "app/dialog_params/edit_draw_edge_dlg_params.h"
#include "app/dialog_params/edit_paint_dlg_params.h"
#include "app/dialog_params/select_edge_dlg_params.h"
#include "app/dialog_params/select_extend_dlg_params.h"
#include "app/dialog_params/select_mat_dlg_params.h"
#include "app/dialog_params/select_new_mask_params.h"
#include "app/dialog_params/select_shade_off_params.h"

namespace {

// Writes each value as four bytes, lowest first. The cast to unsigned makes negative values come
// out in two's complement, so -1 gives FF FF FF FF.
std::vector<uint8_t> le32Block(const std::vector<int32_t>& values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    return out;
}

// One dialog's row in the table that the SmallDialogBlocks tests loop over. The tests see the
// object only through DialogParams, so the row also carries how to make one and how to read its
// fields.
struct IntBlockCase {
    const char* dialog;
    int32_t size;
    std::function<std::unique_ptr<DialogParams>()> make;
    // Each field's lowest and highest value the dialog holds, in block order.
    std::vector<std::pair<int32_t, int32_t>> ranges;
    // What a new object holds, and so also what must still be there after a refused block.
    std::vector<int32_t> defaults;
    // The fields as the class holds them, in block order.
    std::function<std::vector<int32_t>(const DialogParams&)> fields;
};

// P is deduced from the member pointers, so a row names its class only through its fields. Ranges,
// defaults and members are matched by position: all three must follow the block order, or a test
// would compare one field with another's limits.
template <typename P, typename... M>
IntBlockCase intCase(const char* dialog, std::vector<std::pair<int32_t, int32_t>> ranges,
                     std::vector<int32_t> defaults, M P::*... members) {
    // The row outlives this call, so the lambda captures the member pointers by value.
    return {dialog,
            P::kParamSize,
            [] { return std::make_unique<P>(); },
            std::move(ranges),
            std::move(defaults),
            [=](const DialogParams& d) {
                // The cast is unchecked: fields may only be given an object that came from the
                // same row's make.
                const auto& p = static_cast<const P&>(d);
                return std::vector<int32_t>{(p.*members)...};
            }};
}

// A new dialog of plain integers needs only a row here to be covered by all the SmallDialogBlocks
// tests. Every field takes four bytes, so the number of ranges times four has to equal kParamSize:
// the fill row has four fields and 16 bytes, the border row six and 24.
std::vector<IntBlockCase> intBlockCases() {
    return {
        intCase<EditPaintDlgParams>("fill", {{0, 3}, {0, 100}, {0, 15}, {0, 1}}, {0, 100, 0, 0},
                                    &EditPaintDlgParams::colour, &EditPaintDlgParams::opacity,
                                    &EditPaintDlgParams::blend, &EditPaintDlgParams::protect),
        intCase<EditDrawEdgeDlgParams>(
            "draw border", {{1, 16}, {0, 2}, {0, 100}, {0, 15}, {0, 1}, {0, 3}},
            {1, 0, 100, 0, 0, 0}, &EditDrawEdgeDlgParams::width, &EditDrawEdgeDlgParams::position,
            &EditDrawEdgeDlgParams::opacity, &EditDrawEdgeDlgParams::blend,
            &EditDrawEdgeDlgParams::protect, &EditDrawEdgeDlgParams::colour),
        intCase<SelectShadeOffParams>("feather", {{1, 100}}, {1}, &SelectShadeOffParams::radius),
        intCase<SelectEdgeDlgParams>("selection border", {{0, 100}, {0, 100}}, {0, 0},
                                     &SelectEdgeDlgParams::outer, &SelectEdgeDlgParams::inner),
        intCase<SelectExtendDlgParams>("expand and contract", {{1, 16}}, {1},
                                       &SelectExtendDlgParams::amount),
        intCase<SelectMatDlgParams>("matting", {{1, 64}, {0, 2}, {0, 3}}, {1, 0, 0},
                                    &SelectMatDlgParams::width, &SelectMatDlgParams::mode,
                                    &SelectMatDlgParams::target),
        intCase<SelectNewMaskParams>("display mask", {{0, 1}}, {0}, &SelectNewMaskParams::choice),
    };
}

// Checks the virtual paramSize against the class constant, and the initial fields against the row.
TEST(SmallDialogBlocks, StartFromTheDialogsDefaults) {
    for (const IntBlockCase& c : intBlockCases()) {
        auto p = c.make();
        EXPECT_EQ(p->paramSize(), c.size) << c.dialog;
        EXPECT_EQ(c.fields(*p), c.defaults) << c.dialog;
    }
}

// Each dialog gets two blocks, one with all fields at their lowest and one with all at their
// highest. For the fill dialog these are 0, 0, 0, 0 and 3, 100, 15, 1, which shows that both ends
// of a range are themselves allowed.
TEST(SmallDialogBlocks, ReadEveryFieldAtBothEndsAndWriteTheSameBytes) {
    for (const IntBlockCase& c : intBlockCases()) {
        for (bool high : {false, true}) {
            std::vector<int32_t> values;
            for (auto [low, top] : c.ranges) values.push_back(high ? top : low);
            const std::vector<uint8_t> block = le32Block(values);
            // Catches a row whose number of ranges does not agree with the size the class
            // declares.
            ASSERT_EQ(block.size(), static_cast<size_t>(c.size)) << c.dialog;
            auto p = c.make();
            ASSERT_TRUE(p->loadParams(block)) << c.dialog;
            EXPECT_EQ(c.fields(*p), values) << c.dialog;
            // Filled with 0xCD beforehand, so bytes that saveParams leaves untouched show up as a
            // difference.
            std::vector<uint8_t> written(block.size(), 0xCD);
            ASSERT_TRUE(p->saveParams(written)) << c.dialog;
            EXPECT_EQ(written, block) << c.dialog;
        }
    }
}

// Only one field is wrong at a time and the others sit at their lowest allowed value, so a refusal
// can only come from the field under test.
TEST(SmallDialogBlocks, RefuseAnyValueJustOutsideItsRangeAndKeepTheSettings) {
    for (const IntBlockCase& c : intBlockCases()) {
        for (size_t field = 0; field < c.ranges.size(); ++field) {
            for (bool above : {false, true}) {
                std::vector<int32_t> values;
                for (auto [low, top] : c.ranges) values.push_back(low);
                // One step past either end: the feather radius, 1 to 100, is tried with 0 and 101.
                values[field] = above ? c.ranges[field].second + 1 : c.ranges[field].first - 1;
                auto p = c.make();
                EXPECT_FALSE(p->loadParams(le32Block(values)))
                    << c.dialog << " field " << field << (above ? " above" : " below");
                // Refusal must happen before anything is stored. In the fill row the block carries
                // opacity 0 against a default of 100, so a load that stored fields as it went
                // would be noticed.
                EXPECT_EQ(c.fields(*p), c.defaults) << c.dialog << " field " << field;
            }
        }
    }
}

// The values themselves are all allowed, which leaves the size as the only reason to refuse.
// Saving must refuse the wrong size as well.
TEST(SmallDialogBlocks, RefuseABlockOfAnotherSize) {
    for (const IntBlockCase& c : intBlockCases()) {
        std::vector<int32_t> values;
        for (auto [low, top] : c.ranges) values.push_back(low);
        std::vector<uint8_t> block = le32Block(values);
        // One byte short, one whole integer too long, and empty: for the 16-byte fill block that
        // is 15, 20 and 0.
        for (size_t size : {block.size() - 1, block.size() + 4, size_t{0}}) {
            std::vector<uint8_t> other = block;
            other.resize(size, 0);
            auto p = c.make();
            EXPECT_FALSE(p->loadParams(other)) << c.dialog << " " << size;
            EXPECT_FALSE(p->saveParams(other)) << c.dialog << " " << size;
            EXPECT_EQ(c.fields(*p), c.defaults) << c.dialog;
        }
    }
}

// The colour-range block: kind, the 44-byte colour (model, RGB, three floats, four inks),
// tolerance, mode.
struct ColourRangeFields {
    // Members stand in block order, 14 values of four bytes: kind at offset 0, the colour from 4
    // to 47, tolerance at 48 and mode at 52. The defaults are a base from which a test changes
    // only the fields it is about.
    int32_t kind = 0;
    int32_t model = 2, red = 0x1234, green = 0x5678, blue = 0x9ABC;
    float hue = -1.0f, saturation = -1.0f, brightness = -1.0f;
    int32_t cyan = -1, magenta = -1, yellow = -1, black = -1;
    int32_t tolerance = 0;
    int32_t mode = 0;
};

// The floats go in as their bit patterns. -1.0f has to become 0xBF800000, whereas an ordinary
// conversion to an integer would write 0xFFFFFFFF.
std::vector<uint8_t> colourRangeBlock(const ColourRangeFields& f) {
    return le32Block({f.kind, f.model, f.red, f.green, f.blue, std::bit_cast<int32_t>(f.hue),
                      std::bit_cast<int32_t>(f.saturation), std::bit_cast<int32_t>(f.brightness),
                      f.cyan, f.magenta, f.yellow, f.black, f.tolerance, f.mode});
}

TEST(ColourRangeBlock, ReadsTheFieldsAtTheirOffsetsAndWritesTheSameBytes) {
    // Kind, tolerance and mode are at the highest values the dialog takes, and the four inks all
    // differ, so a field read from its neighbour's offset gives a wrong value.
    const ColourRangeFields f{.kind = 11,
                              .cyan = 0,
                              .magenta = 0x4000,
                              .yellow = 0xFFFF,
                              .black = 7,
                              .tolerance = 200,
                              .mode = 2};
    const std::vector<uint8_t> block = colourRangeBlock(f);
    ASSERT_EQ(block.size(), 56u);
    ColorAreaToSelectionParams p;
    ASSERT_TRUE(p.loadParams(block));
    EXPECT_EQ(p.kind, 11);
    EXPECT_EQ(p.spot.red, 0x1234);
    EXPECT_EQ(p.spot.blue, 0x9ABC);
    EXPECT_EQ(p.spot.magenta, 0x4000);
    EXPECT_EQ(p.spot.black, 7);
    EXPECT_EQ(p.tolerance, 200);
    EXPECT_EQ(p.mode, 2);
    std::vector<uint8_t> written(56, 0xCD);
    ASSERT_TRUE(p.saveParams(written));
    EXPECT_EQ(written, block);
}

// Each case spoils a single field of the default block. 0x10000 is the first value that no longer
// fits a 16-bit sample, and -2 lies just below the -1 that marks an ink as unset.
TEST(ColourRangeBlock, RefusesWhatTheDialogCannotHold) {
    struct Case {
        ColourRangeFields fields;
        const char* why;
    };
    const Case cases[] = {
        {{.kind = 12}, "kind 12 names no row of the list"},
        {{.kind = -1}, "negative kind"},
        {{.tolerance = 201}, "tolerance above 200"},
        {{.tolerance = -1}, "negative tolerance"},
        {{.mode = 3}, "mode beyond subtract"},
        {{.red = 0x10000}, "a colour sample beyond 16 bits"},
        {{.cyan = -2}, "an ink below the unset mark"},
    };
    for (const Case& c : cases) {
        ColorAreaToSelectionParams p;
        // No block in the table carries 50, so finding it afterwards proves that the tolerance was
        // not overwritten.
        p.tolerance = 50;
        EXPECT_FALSE(p.loadParams(colourRangeBlock(c.fields))) << c.why;
        EXPECT_EQ(p.tolerance, 50) << c.why;
        EXPECT_EQ(p.kind, 0) << c.why;
    }
    ColorAreaToSelectionParams p;
    // The default block without its last byte, 55 instead of 56, so the end of mode is missing.
    std::vector<uint8_t> short55 = colourRangeBlock({});
    short55.pop_back();
    EXPECT_FALSE(p.loadParams(short55));
}

}  // namespace
