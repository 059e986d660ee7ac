// The smudge finger and the filter pens: what each build writes into its filter, gesture and
// tip, the brush checks, and the filter pen group's block and delegation.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pinsel/compose_filter.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "fakes/recording_option_box.h"
#include "record_bytes.h"
#include "tools/params/brush/brush_kinds.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "tools/params/retouch/data_cmd_para_retouch.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;
using paramstest::OptionBoxCall;
using paramstest::RecordBytes;
using paramstest::RecordingOptionBox;

// The filter pens accept the soft brush and the finger accepts the hard one. The brushes are
// shared within a test, so a tip keeps what the last build wrote into it.
struct RetouchInputs {
    DataColorParaBase colour;
    DataToneParaBase tone;
    std::unique_ptr<DataBrushParaBase> soft = DataBrushParaBase::create(brushKindSoft);
    std::unique_ptr<DataBrushParaBase> hard = DataBrushParaBase::create(brushKindHard);
    std::unique_ptr<DataBrushParaBase> air = DataBrushParaBase::create(brushKindAir);

    // Returns null both for a refused build and for a command that is not a CmdStd, so a null
    // result alone doesn't tell which it was.
    CmdStd* build(DataCmdParaBase& record, DataBrushParaBase* brush) {
        return dynamic_cast<CmdStd*>(record.buildTool(nullptr, brush, &colour, &tone));
    }
};

// The buffer starts as 0xCD and not as zero, so a byte that getBlock fails to write shows up in a
// comparison and can't pass for a zero field.
std::vector<uint8_t> retouchBlockOf(DataCmdParaBase& record) {
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), 0xCD);
    record.getBlock(out.data());
    return out;
}

// All five pens follow the same pattern: only the soft brush is accepted, the opacity goes to the
// filter compositor, and the tip stays at full density so that the opacity is applied once.
TEST(RetouchRecords, FilterPensNeedTheSoftBrushAndBuildOverTheirFilter) {
    RetouchInputs in;
    DataCmdParaWater water;
    DataCmdParaShoudo shoudo;
    DataCmdParaSharp sharp;
    DataCmdParaMono mono;
    DataCmdParaMozaic mozaic;
    DataCmdParaBase* pens[] = {&water, &shoudo, &sharp, &mono, &mozaic};
    for (DataCmdParaBase* pen : pens) {
        SCOPED_TRACE(pen->toolId);
        EXPECT_EQ(in.build(*pen, nullptr), nullptr);
        EXPECT_EQ(in.build(*pen, in.hard.get()), nullptr);
        EXPECT_EQ(in.build(*pen, in.air.get()), nullptr);
        pen->setOpacity(30000);
        CmdStd* command = in.build(*pen, in.soft.get());
        ASSERT_NE(command, nullptr);
        auto* comp = dynamic_cast<ComposeFilter*>(command->compose);
        ASSERT_NE(comp, nullptr);
        EXPECT_NE(comp->filter, nullptr);
        EXPECT_EQ(comp->opacity, 30000);
        EXPECT_NE(comp->opacityMask, nullptr);
        EXPECT_EQ(command->form(), in.soft->form());
        EXPECT_EQ(in.soft->form()->block.density, 0xFFFF);
        EXPECT_NE(dynamic_cast<UIPen*>(command->ui()), nullptr);
        // Full opacity drops the opacity plane again; the same command comes back.
        pen->setOpacity(65535);
        // comp still points at the compositor of the first build, so the check below also needs
        // the record to reuse that object.
        EXPECT_EQ(in.build(*pen, in.soft.get()), command);
        EXPECT_EQ(comp->opacityMask, nullptr);
    }
    EXPECT_EQ(water.compose()->filter, water.filter());
    EXPECT_EQ(mono.filter()->tint[0], 65535);
    EXPECT_EQ(mono.filter()->tint[3], 65535);
}

// The strength is used directly as the radius, and the grid value is the strength divided by 10,
// rounded down: 9 gives 0, 10 gives 1 and 25 gives 2. The fields hold the step minus one, so 25
// means a step of 3.
TEST(RetouchRecords, WaterStrengthGivesRadiusAndGrid) {
    RetouchInputs in;
    DataCmdParaWater water;
    struct Case {
        int32_t strength;
        float radius;
        int32_t grid;
    };
    const Case cases[] = {
        {1, 1.0f, 0}, {9, 9.0f, 0}, {10, 10.0f, 1}, {25, 25.0f, 2}, {30, 30.0f, 3}};
    for (const Case& c : cases) {
        water.setStrength(c.strength);
        ASSERT_NE(in.build(water, in.soft.get()), nullptr);
        EXPECT_EQ(water.filter()->radius, c.radius) << c.strength;
        EXPECT_EQ(water.filter()->grid2.stepXMinus1, c.grid) << c.strength;
        EXPECT_EQ(water.filter()->grid2.stepYMinus1, c.grid) << c.strength;
        // The kernel is rebuilt from the radius: half size trunc(R + 0.99999).
        EXPECT_EQ(water.filter()->kernel.height(), 2 * c.strength + 1) << c.strength;
    }
}

// The centre weight is 23 minus twice the strength, with -1 in the eight cells around it. Strength
// 3 gives 17, and all nine weights then add up to 9.
TEST(RetouchRecords, SharpenKernelByStrength) {
    RetouchInputs in;
    DataCmdParaSharp sharp;
    // Centre weights 23..9 for 0..7; outside that range the kernel of strength 0.
    const int32_t strengths[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, -1, 8};
    const int16_t centres[] = {23, 21, 19, 17, 15, 13, 11, 9, 23, 23, 23};
    for (size_t i = 0; i < std::size(strengths); ++i) {
        sharp.setStrength(strengths[i]);
        ASSERT_NE(in.build(sharp, in.soft.get()), nullptr);
        const FilterSharp& filter = *sharp.filter();
        // A strength outside 0 to 7 becomes 0 and is not moved to the nearest end: 8 and 9 give
        // the kernel of 0, not that of 7. The mosaic size below is treated differently.
        const int32_t stored = strengths[i] >= 0 && strengths[i] <= 7 ? strengths[i] : 0;
        EXPECT_EQ(filter.strength, stored);
        EXPECT_EQ(sharp.values.strength, strengths[i]);  // the record keeps what it was given
        ASSERT_EQ(filter.kernel.width(), 3);
        ASSERT_EQ(filter.kernel.height(), 3);
        const auto weights = filter.kernel.weights();
        // Index 4 is the middle of the nine weights, so it alone is compared with the centre
        // value.
        for (size_t w = 0; w < 9; ++w)
            EXPECT_EQ(weights[w], w == 4 ? centres[i] : -1) << strengths[i] << " at " << w;
    }
}

// The one brightness value is written to both the brightness and the contrast of the filter. The
// mosaic pen halves its 16 cells once for each size step.
TEST(RetouchRecords, BrightnessAndMosaicCells) {
    RetouchInputs in;
    DataCmdParaShoudo shoudo;
    shoudo.setBrightness(-40);
    ASSERT_NE(in.build(shoudo, in.soft.get()), nullptr);
    EXPECT_EQ(shoudo.filter()->brightness, -40);
    EXPECT_EQ(shoudo.filter()->contrast, -40);

    DataCmdParaMozaic mozaic;
    // Sizes 0..4 give 16, 8, 4, 2, 1 cells; a size outside takes the nearest end.
    const int32_t sizes[] = {0, 1, 2, 3, 4, 5, -1, 1 << 30};
    const int32_t cells[] = {16, 8, 4, 2, 1, 1, 16, 1};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        // The block holds its length, the tool id, the opacity and the size. setBlock accepts a
        // size that is out of range, so the build has to limit it before turning it into a cell
        // count.
        const auto block = RecordBytes().i32(16).i32(2765).i32(65535).i32(sizes[i]).bytes;
        ASSERT_TRUE(mozaic.setBlock(block.data(), block.size()));
        ASSERT_NE(in.build(mozaic, in.soft.get()), nullptr);
        EXPECT_EQ(mozaic.filter()->columns, cells[i]) << sizes[i];
        EXPECT_EQ(mozaic.filter()->rows, cells[i]) << sizes[i];
    }
}

// Conditions 1, 2 and 3 smudge with the first, second and third colour, and other values use none.
// The finger needs the hard brush, so the soft one is refused first.
TEST(RetouchRecords, FingerColourByCondition) {
    RetouchInputs in;
    in.colour.colorBlock().color1.setRGB(1000, 2000, 3000);
    in.colour.colorBlock().color2.setRGB(4000, 5000, 6000);
    in.colour.colorBlock().color3.setRGB(7000, 8000, 9000);
    DataCmdParaFinger finger;
    EXPECT_EQ(in.build(finger, in.soft.get()), nullptr);
    struct Case {
        int32_t condition;
        bool colour;
        uint16_t red, green, blue;
    };
    // Condition 0 stands between two coloured cases, so the build has to drop the colour of the
    // case before and then make a new one.
    const Case cases[] = {{1, true, 1000, 2000, 3000}, {2, true, 4000, 5000, 6000},
                          {0, false, 0, 0, 0},         {3, true, 7000, 8000, 9000},
                          {4, false, 0, 0, 0},         {-1, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        finger.setCondition(c.condition);
        // The sum is 106496, and cutting it to 16 bits leaves 40960 as the tip's density.
        finger.setLength(0x10000 + 40960);  // only the low 16 bits reach the tip
        CmdStd* command = in.build(finger, in.hard.get());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(finger.compose()->filter, nullptr);
        EXPECT_EQ(finger.pen()->block.finger, 1);
        EXPECT_EQ(finger.pen()->fingerColour, finger.smudgeColour());
        FormPen& tip = *in.hard->form();
        EXPECT_EQ(tip.block.density, 40960);
        EXPECT_EQ(tip.pressureToOpacity, 0);
        EXPECT_EQ(tip.pressureToSize, 0);
        // Casting a null smudge colour gives null as well, so this one check covers the cases with
        // a colour and those without.
        auto* solid = dynamic_cast<FBitmapSimpleColor*>(finger.smudgeColour());
        ASSERT_EQ(solid != nullptr, c.colour);
        if (!solid) continue;
        EXPECT_EQ(solid->channelValues, PixVec(FColor16(c.red, c.green, c.blue, 0xFFFF)));
    }
}

// A block begins with its length and the tool id, followed by the option values. The mono pen has
// only an opacity, so its block is 12 bytes and not 16.
TEST(RetouchRecords, BlocksRoundTripAndResets) {
    DataCmdParaFinger finger;
    DataCmdParaWater water;
    DataCmdParaMono mono;
    EXPECT_EQ(retouchBlockOf(finger), RecordBytes().i32(16).i32(2605).i32(0).i32(63488).bytes);
    EXPECT_EQ(retouchBlockOf(water), RecordBytes().i32(16).i32(2761).i32(65535).i32(1).bytes);
    EXPECT_EQ(retouchBlockOf(mono), RecordBytes().i32(12).i32(2764).i32(65535).bytes);

    const auto block = RecordBytes().i32(16).i32(2761).i32(100).i32(25).bytes;
    ASSERT_TRUE(water.setBlock(block.data(), block.size()));
    EXPECT_EQ(retouchBlockOf(water), block);
    // Another tool's block, or one cut short, changes nothing.
    const auto other = RecordBytes().i32(16).i32(2762).i32(1).i32(2).bytes;
    EXPECT_FALSE(water.setBlock(other.data(), other.size()));
    // The block declares 16 bytes but only 12 are handed over, so it is refused before any value
    // is taken.
    EXPECT_FALSE(water.setBlock(block.data(), 12));
    EXPECT_EQ(retouchBlockOf(water), block);
    water.reset();
    EXPECT_EQ(water.values.opacity, 65535);
    EXPECT_EQ(water.values.strength, 1);

    RecordingOptionBox box;
    finger.fillOptionBox(box);
    water.fillOptionBox(box);
    // The order matters: each record reports its options in turn under its own tool id, and the
    // finger was filled in first.
    const std::vector<OptionBoxCall> expected = {{"setCondition", 2605, 0},
                                                 {"setLength", 2605, 63488},
                                                 {"setOpacity", 2761, 65535},
                                                 {"setStrength", 2761, 1}};
    EXPECT_EQ(box.calls, expected);
}

// The group's block is a 12-byte header with the length, the group id and the current pen's id,
// followed by that pen's own block. With a 16-byte pen block this makes 28.
TEST(FilterPenGroup, BlockSelectsAndFillsTheCurrentPen) {
    RetouchInputs in;
    DataCmdParaFilter group;
    EXPECT_EQ(group.currentId, 2761);
    EXPECT_EQ(group.getBlock(nullptr), 28);

    auto block =
        RecordBytes().i32(28).i32(2760).i32(2762).i32(16).i32(2762).i32(1234).i32(-50).bytes;
    ASSERT_TRUE(group.setBlock(block.data(), block.size()));
    EXPECT_EQ(group.currentId, 2762);
    EXPECT_EQ(group.shoudo.values.opacity, 1234);
    EXPECT_EQ(group.shoudo.values.brightness, -50);
    EXPECT_EQ(retouchBlockOf(group), block);
    CmdStd* command = in.build(group, in.soft.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->compose, group.shoudo.compose());

    // An id beyond the five is taken, and then nothing builds.
    block[8] = 0xCE;  // 2766
    ASSERT_TRUE(group.setBlock(block.data(), block.size()));
    EXPECT_EQ(group.currentId, 2766);
    EXPECT_EQ(in.build(group, in.soft.get()), nullptr);
    EXPECT_EQ(group.getBlock(nullptr), 12);
    // That header alone reads back; with a pen's id it is refused.
    const auto header = RecordBytes().i32(12).i32(2760).i32(2766).bytes;
    DataCmdParaFilter other;
    EXPECT_TRUE(other.setBlock(header.data(), header.size()));
    EXPECT_EQ(other.currentId, 2766);
    const auto penHeader = RecordBytes().i32(12).i32(2760).i32(2763).bytes;
    // Without a pen block after the header, a known pen id is refused and the earlier id stays.
    // The bare header is valid only for an id that has no pen.
    EXPECT_FALSE(other.setBlock(penHeader.data(), penHeader.size()));
    EXPECT_EQ(other.currentId, 2766);

    group.setFilterSubTool(2764);
    // The mono pen's block is 12 bytes, so the group's block shrinks to 12 + 12 = 24.
    EXPECT_EQ(group.getBlock(nullptr), 24);
    EXPECT_EQ(retouchBlockOf(group),
              RecordBytes().i32(24).i32(2760).i32(2764).i32(12).i32(2764).i32(65535).bytes);

    RecordingOptionBox box;
    group.fillOptionBox(box);
    group.setFilterSubTool(2799);
    group.fillOptionBox(box);
    // The current pen reports its own options first and the group adds the chosen sub tool. For
    // 2799 there is no pen to ask, so only the group's call is made.
    const std::vector<OptionBoxCall> expected = {{"setOpacity", 2764, 65535},
                                                 {"setFilterSubTool", 2760, 2764},
                                                 {"setFilterSubTool", 2760, 2799}};
    EXPECT_EQ(box.calls, expected);
}

// The group checks for null, for at least the 12 header bytes, for its own id and for the declared
// length before it changes anything. Each refusal leaves the current pen at its default.
TEST(FilterPenGroup, RefusedBlocksAndTheInnerBlocksBytes) {
    DataCmdParaFilter group;
    const auto good =
        RecordBytes().i32(28).i32(2760).i32(2763).i32(16).i32(2763).i32(9).i32(5).bytes;
    EXPECT_FALSE(group.setBlock(nullptr, 28));
    EXPECT_FALSE(group.setBlock(good.data(), 11));
    auto wrongId = good;
    // Clearing the low byte turns 2760 into 2560, which is not the group's id.
    wrongId[4] = 0;
    EXPECT_FALSE(group.setBlock(wrongId.data(), wrongId.size()));
    // A declared size beyond the bytes held is refused.
    auto tooLong = good;
    tooLong[0] = 40;
    EXPECT_FALSE(group.setBlock(tooLong.data(), tooLong.size()));
    EXPECT_EQ(group.currentId, 2761);

    // The inner pen sees only the declared bytes after the header: a group block declaring 24
    // leaves 12 for a 16-byte sharpen block, which that pen refuses; the id is taken all the same.
    auto shortInner = good;
    shortInner[0] = 24;
    ASSERT_TRUE(group.setBlock(shortInner.data(), shortInner.size()));
    EXPECT_EQ(group.currentId, 2763);
    // The refused inner block leaves the sharpen pen at its default opacity, although the group
    // has already switched to that pen.
    EXPECT_EQ(group.sharp.values.opacity, 65535);
    ASSERT_TRUE(group.setBlock(good.data(), good.size()));
    EXPECT_EQ(group.sharp.values.opacity, 9);
    EXPECT_EQ(group.sharp.values.strength, 5);
}

// A setter reaches only the current pen, and only if that pen has the option; otherwise it does
// nothing. The other pens keep their values while they are not selected.
TEST(FilterPenGroup, SettersFollowTheCurrentPen) {
    DataCmdParaFilter group;
    group.setFilterSubTool(2765);
    group.setStrength(7);  // the mosaic pen has no strength
    group.setSize(3);
    group.setOpacity(10);
    group.setBrightness(99);
    EXPECT_EQ(group.water.values.strength, 1);
    EXPECT_EQ(group.sharp.values.strength, 0);
    EXPECT_EQ(group.shoudo.values.brightness, 0);
    EXPECT_EQ(group.mozaic.values.size, 3);
    EXPECT_EQ(group.mozaic.values.opacity, 10);

    group.setFilterSubTool(2763);
    group.setStrength(6);
    // The sharpen pen has no size, so this call must not reach the mosaic pen, which keeps the 3
    // it was given earlier.
    group.setSize(1);
    EXPECT_EQ(group.sharp.values.strength, 6);
    EXPECT_EQ(group.mozaic.values.size, 3);
    group.setFilterSubTool(2762);
    group.setBrightness(-7);
    EXPECT_EQ(group.shoudo.values.brightness, -7);

    // reset covers all the pens and not just the current one: the mosaic and sharpen values go
    // back to their defaults although another pen is selected.
    group.reset();
    EXPECT_EQ(group.currentId, 2761);
    EXPECT_EQ(group.mozaic.values.size, 0);
    EXPECT_EQ(group.mozaic.values.opacity, 65535);
    EXPECT_EQ(group.sharp.values.strength, 0);
    EXPECT_EQ(group.shoudo.values.brightness, 0);
}

}  // namespace
