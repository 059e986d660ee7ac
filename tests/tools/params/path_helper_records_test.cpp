// The path and path-text groups' commands by sub-tool, and the text, eyedropper, loupe and hand
// records: blocks, view modes, option box calls and the loupe's step clamp.
#include <memory>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/pinsel/engine.h"

#include "engine/stroke/commands/cmd_anchor.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/commands/cmd_shape.h"
#include "fakes/recording_option_box.h"
#include "record_bytes.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"

namespace {

using namespace JQ;
using namespace JQ::Pinsel;
using paramstest::OptionBoxCall;
using paramstest::RecordBytes;
using paramstest::RecordingOptionBox;

// Called with null, getBlock only returns the size; the second call fills the buffer. The 0xCD
// filling makes a byte that getBlock leaves unwritten differ from the expected block, where a zero
// could pass unnoticed.
std::vector<uint8_t> pathBlockOf(DataCmdParaBase& record) {
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), 0xCD);
    record.getBlock(out.data());
    return out;
}

// All four arguments are null, so the records tested here must build their commands without using
// them.
Cmd* pathBuild(DataCmdParaBase& record) {
    return record.buildTool(nullptr, nullptr, nullptr, nullptr);
}

// The wrapper and the wrapped path command each sub-tool must give.
struct SubToolCase {
    int32_t id;
    // type_info cannot be copied, so the cases hold references; the objects live until the program
    // ends.
    const std::type_info& wrapper;
    const std::type_info& inner;
};

// The setter is passed as a pointer to member of the base class, which lets the path and path-text
// groups share this loop. A failed ASSERT leaves this function only, not the test that called it.
void expectSubTools(DataCmdParaBase& record, void (DataCmdParaBase::*select)(int32_t),
                    const std::vector<SubToolCase>& cases) {
    for (const SubToolCase& c : cases) {
        SCOPED_TRACE(c.id);
        (record.*select)(c.id);
        Cmd* command = pathBuild(record);
        ASSERT_NE(command, nullptr);
        // typeid compares the exact class, where a dynamic_cast would also accept a class derived
        // from it.
        EXPECT_EQ(typeid(*command), c.wrapper);
        FStroke::Cmd* inner = command->pathCommand();
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(typeid(*inner), c.inner);
        EXPECT_EQ(pathBuild(record), command);  // made once and kept
    }
}

TEST(PathRecords, PathSubToolsBuildTheirCommands) {
    DataCmdParaPath path;
    EXPECT_EQ(path.values.subTool, 2628);
    expectSubTools(path, &DataCmdParaBase::setPathSubTool,
                   {{2628, typeid(CmdPathEdit), typeid(FStroke::CmdEdit)},
                    {2629, typeid(CmdPathEditObject), typeid(FStroke::CmdEditObject)},
                    {2630, typeid(CmdPathRect), typeid(FStroke::CmdRect)},
                    {2631, typeid(CmdPathOval), typeid(FStroke::CmdOval)},
                    {2632, typeid(CmdPathBezIn), typeid(FStroke::CmdBezIn)},
                    {2633, typeid(CmdPathPtIns), typeid(FStroke::CmdPtIns)},
                    {2634, typeid(CmdPathPtDel), typeid(FStroke::CmdPtDel)},
                    {2635, typeid(CmdPathEditHandle), typeid(FStroke::CmdEditHandle)},
                    {2636, typeid(CmdPathBezCut), typeid(FStroke::CmdBezCut)}});
    // Switching away and back gives the same objects.
    path.setPathSubTool(2632);
    // expectSubTools only builds the same sub-tool twice in a row. This checks that each sub-tool
    // keeps its own command while another one is selected.
    Cmd* bezIn = pathBuild(path);
    path.setPathSubTool(2633);
    Cmd* ptIns = pathBuild(path);
    path.setPathSubTool(2632);
    EXPECT_EQ(pathBuild(path), bezIn);
    path.setPathSubTool(2633);
    EXPECT_EQ(pathBuild(path), ptIns);
    // 2627 and 2637 are the neighbours of the group 2628 to 2636. The result must be null and not
    // the command built last, here that of 2633.
    for (int32_t outside : {2627, 2637, 0}) {
        path.setPathSubTool(outside);
        EXPECT_EQ(pathBuild(path), nullptr) << outside;
    }
}

TEST(PathRecords, TextPathSubToolsBuildTheirCommands) {
    DataCmdParaTextPath textPath;
    EXPECT_EQ(textPath.values.subTool, 2743);
    expectSubTools(textPath, &DataCmdParaBase::setTextPathSubTool,
                   {{2741, typeid(CmdPathEdit), typeid(FStroke::CmdEdit)},
                    {2742, typeid(CmdPathEditObject), typeid(FStroke::CmdEditObject)},
                    {2743, typeid(CmdPathString), typeid(FStroke::CmdString)},
                    {2744, typeid(CmdPathEditHandle), typeid(FStroke::CmdEditHandle)}});
    // A sub-tool beyond the group through a block builds nothing.
    const auto block = RecordBytes().i32(12).i32(2740).i32(2745).bytes;
    // A block starts with its own length in bytes, 12 for three values, then the record's id. 2745
    // is one past the last sub-tool, yet it is stored and written back unchanged; only building
    // refuses it.
    ASSERT_TRUE(textPath.setBlock(block.data(), block.size()));
    EXPECT_EQ(pathBuild(textPath), nullptr);
    EXPECT_EQ(pathBlockOf(textPath), block);
    // The default is the string sub-tool, the third of the four, not the first of the group.
    textPath.reset();
    EXPECT_EQ(textPath.values.subTool, 2743);
}

TEST(PathRecords, BlocksAndOptionBox) {
    DataCmdParaPath path;
    // Five values of four bytes make 20: the length, the id 2616, full opacity 65535, blend mode 0
    // and sub-tool 2628.
    EXPECT_EQ(pathBlockOf(path), RecordBytes().i32(20).i32(2616).i32(65535).i32(0).i32(2628).bytes);
    const auto block = RecordBytes().i32(20).i32(2616).i32(30000).i32(5).i32(2634).bytes;
    ASSERT_TRUE(path.setBlock(block.data(), block.size()));
    EXPECT_EQ(pathBlockOf(path), block);
    RecordingOptionBox box;
    path.fillOptionBox(box);
    const std::vector<OptionBoxCall> expected = {
        {"setOpacity", 2616, 30000}, {"setBlendMode", 2616, 5}, {"setPathSubTool", 2616, 2634}};
    // Comparing the whole list also checks the order of the calls and that there are no others.
    EXPECT_EQ(box.calls, expected);
    path.reset();
    EXPECT_EQ(pathBlockOf(path), RecordBytes().i32(20).i32(2616).i32(65535).i32(0).i32(2628).bytes);
}

TEST(PathRecords, PathButtonsSetOpacityAndBlendEvenWithoutAnAction) {
    DataCmdParaPath path;
    JQ::Pinsel::Engine pinsel;
    // No brush, no target: nothing runs, the path drawing settings are still taken.
    path.setOpacity(30000);
    path.setBlendMode(2);
    // The call returns true with only an engine given, and the record's opacity and blend mode
    // have reached the engine by then.
    EXPECT_TRUE(path.runPathCommand(1, &pinsel, nullptr, nullptr, nullptr));
    EXPECT_EQ(pinsel.pathOpacity, 30000);
    ASSERT_NE(pinsel.pathOpacityBitmap, nullptr);
    // Opacity below 65535 is also held as a bitmap filled with that value; one pixel stands for
    // all of them.
    EXPECT_EQ(pinsel.pathOpacityBitmap->getPixel({5, 5}), 30000);
    EXPECT_EQ(pinsel.pathBlendCode, blendCode(2));
    // Full opacity needs no opacity bitmap.
    path.setOpacity(65535);
    // The first pass still finds the bitmap made for 30000, so it shows that full opacity removes
    // it and does not merely skip making one.
    for (int32_t mode : {0, 2, 3, 4, 9}) {
        EXPECT_TRUE(path.runPathCommand(mode, &pinsel, nullptr, nullptr, nullptr)) << mode;
        EXPECT_EQ(pinsel.pathOpacityBitmap, nullptr) << mode;
        EXPECT_EQ(pinsel.command, nullptr) << mode;
    }
    // Without an engine there is nothing to set, and the call still returns true.
    EXPECT_TRUE(path.runPathCommand(0, nullptr, nullptr, nullptr, nullptr));
}

TEST(HelperRecords, TextBlockIsItsHeaderAlone) {
    DataCmdParaText text;
    EXPECT_EQ(pathBlockOf(text), RecordBytes().i32(8).i32(2604).bytes);
    const auto good = RecordBytes().i32(8).i32(2604).bytes;
    const auto longer = RecordBytes().i32(12).i32(2604).i32(0).bytes;
    EXPECT_TRUE(text.setBlock(good.data(), good.size()));
    // The longer block states its own length correctly, 12, and is refused all the same: this
    // record takes exactly the 8 bytes of length and id.
    EXPECT_FALSE(text.setBlock(longer.data(), longer.size()));
    Cmd* command = pathBuild(text);
    auto* click = dynamic_cast<CmdMoveSelection*>(command);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->first, 0);
    EXPECT_EQ(click->second, 0);
    EXPECT_EQ(pathBuild(text), command);
    EXPECT_EQ(text.viewMode, viewModeEngine);
}

TEST(HelperRecords, EyedropperLoupeAndHand) {
    DataCmdParaSpoit spoit;
    DataCmdParaLupe lupe;
    DataCmdParaHand hand;
    EXPECT_EQ(spoit.viewMode, viewModePick);
    EXPECT_EQ(hand.viewMode, viewModePan);
    EXPECT_EQ(lupe.viewMode, viewModeEngine);
    // The pick and pan records build no command, while the loupe stays in the engine's view mode
    // and works through a zoom command.
    EXPECT_EQ(pathBuild(spoit), nullptr);
    EXPECT_EQ(pathBuild(hand), nullptr);
    Cmd* zoom = pathBuild(lupe);
    EXPECT_NE(dynamic_cast<CmdZoom*>(zoom), nullptr);
    EXPECT_EQ(pathBuild(lupe), zoom);

    // After the length and the id, the eyedropper stores its range, range start and range end,
    // while the loupe and the hand store one value each.
    EXPECT_EQ(pathBlockOf(spoit), RecordBytes().i32(20).i32(2613).i32(0).i32(1).i32(1).bytes);
    EXPECT_EQ(pathBlockOf(lupe), RecordBytes().i32(12).i32(2614).i32(1).bytes);
    EXPECT_EQ(pathBlockOf(hand), RecordBytes().i32(12).i32(2615).i32(0).bytes);

    spoit.setRange(3);
    spoit.setRangeStart(7);
    spoit.setRangeEnd(9);
    hand.setMoveToClick(1);
    lupe.setStep(2);
    // One box serves all three records. The id in each call tells them apart, and the calls follow
    // the order in which the records fill the box.
    RecordingOptionBox box;
    spoit.fillOptionBox(box);
    lupe.fillOptionBox(box);
    hand.fillOptionBox(box);
    const std::vector<OptionBoxCall> expected = {{"setRange", 2613, 3},
                                                 {"setRangeStart", 2613, 7},
                                                 {"setRangeEnd", 2613, 9},
                                                 {"setStep", 2614, 2},
                                                 {"setMoveToClick", 2615, 1}};
    EXPECT_EQ(box.calls, expected);
    spoit.reset();
    hand.reset();
    lupe.reset();
    EXPECT_EQ(pathBlockOf(spoit), RecordBytes().i32(20).i32(2613).i32(0).i32(1).i32(1).bytes);
    EXPECT_EQ(hand.values.moveToClick, 0);
    EXPECT_EQ(lupe.values.step, 1);
}

TEST(HelperRecords, LoupeStepFromARecorderTakesTheNearestEnd) {
    DataCmdParaLupe lupe;
    // Step indexes run from 0 to 4, so 4 is the last that passes as it is, while 5 gives 4 and -1
    // gives 0. The shifted values are far out on both sides but still fit in 32 bits.
    const int32_t steps[] = {0, 4, 5, -1, 1 << 30, -(1 << 30)};
    const int32_t indexes[] = {0, 4, 4, 0, 4, 0};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto block = RecordBytes().i32(12).i32(2614).i32(steps[i]).bytes;
        ASSERT_TRUE(lupe.setBlock(block.data(), block.size()));
        EXPECT_EQ(lupe.zoomStepIndex(), indexes[i]) << steps[i];
        EXPECT_EQ(pathBlockOf(lupe), block);  // the block keeps what it was given
    }
}

}  // namespace
