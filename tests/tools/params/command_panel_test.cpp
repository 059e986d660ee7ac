// The command panel's model with fake boxes and engine context: the tool table, tool
// selection with sub-tools and fixed blocks, temporary switches, rebuilds and zoom stepping.
#include "tools/params/panel/command_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pinsel/engine.h"
#include "tools/params/color_para_base.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/records/tool_records.h"

namespace {

using namespace JQ;

struct FakePanelEngine : CommandPanelEngine {
    Pinsel::Engine context;
    int32_t fillCalls = 0;
    FBitmap* fillColour = nullptr;
    Pinsel::ComposeErase* erase = nullptr;
    Pinsel::Engine* engine() override { return &context; }
    void setFillSources(FBitmap* colour, FBitmap*) override {
        ++fillCalls;
        fillColour = colour;
    }
    void setEraseCompositor(Pinsel::ComposeErase* e) override { erase = e; }
};

struct FakePanelBoxes : CommandPanelBoxes {
    std::vector<std::string> told;
    DataBrushParaBase* brush = nullptr;
    ArrayBrushParaBase* list = nullptr;
    void reflectTool(int32_t id) override { told.push_back("tool " + std::to_string(id)); }
    void showTool(DataCmdParaBase* r) override {
        told.push_back("option " + std::to_string(r ? r->toolId : 0));
    }
    void penToolChanged(DataBrushParaBase* b, ArrayBrushParaBase* l) override {
        brush = b;
        list = l;
    }
    void bookToolChanged(int32_t id) override { told.push_back("book " + std::to_string(id)); }
    void resetToolBox() override { told.push_back("reset"); }
};

struct PanelFixture {
    FakePanelEngine engine;
    FakePanelBoxes boxes;
    CommandPanelPreferences preferences;
    CCommandPanel panel{engine, boxes, preferences};
};

TEST(CCommandPanel, TableOrderBrushesAndLists) {
    PanelFixture f;
    const int32_t ids[CCommandPanel::kToolCount] = {
        2586, 2587, 2588, 2589, 2590, 2591, 2592, 2593, 2594, 2490, 2491, 2597,
        2598, 2599, 2600, 2620, 2601, 2602, 2604, 2603, 2605, 2761, 2607, 2762,
        2763, 2764, 2765, 2612, 2613, 2614, 2615, 2616, 2659, 2740, 2760};
    for (int32_t i = 0; i < CCommandPanel::kToolCount; ++i)
        EXPECT_EQ(f.panel.toolIdAt(i), ids[i]) << i;
    // Brush kinds: 1 soft, 2 air, 3 bitmap, 4 hard, 5 line, 6 image, 7 flood.
    const struct {
        int32_t index, kind;
        bool hasList;
    } brushes[] = {{0, 7, false}, {1, 0, false},  {5, 1, true},   {8, 5, true},
                   {15, 3, true}, {16, 2, true},  {17, 7, false}, {20, 4, true},
                   {21, 1, true}, {27, 6, false}, {33, 0, false}, {34, 1, true}};
    for (const auto& b : brushes) {
        DataBrushParaBase* brush = f.panel.brushAt(b.index);
        EXPECT_EQ(brush ? brush->kind : 0, b.kind) << b.index;
        EXPECT_EQ(f.panel.listAt(b.index) != nullptr, b.hasList) << b.index;
    }
    // The pen tools and the retouch tools have soft brushes of their own, as have the floods.
    EXPECT_NE(f.panel.brushAt(5), f.panel.brushAt(21));
    EXPECT_EQ(f.panel.brushAt(21), f.panel.brushAt(34));
    EXPECT_NE(f.panel.brushAt(0), f.panel.brushAt(17));
    EXPECT_EQ(f.panel.listAt(21), &f.panel.penPresets().retouchSoft);
    EXPECT_EQ(toolRecordIds().size(), size_t(CCommandPanel::kToolCount));
}

TEST(CCommandPanel, SelectingToolsAndSubTools) {
    PanelFixture f;
    f.panel.selectTool(2630);
    EXPECT_EQ(f.panel.currentIndex(), 31);
    EXPECT_EQ(static_cast<DataCmdParaPath*>(f.panel.currentRecord())->values.subTool, 2630);
    EXPECT_EQ(f.boxes.told, (std::vector<std::string>{"tool 2630", "option 2616", "book 2630"}));
    EXPECT_EQ(f.boxes.list, &f.panel.penPresets().penSoft);
    EXPECT_EQ(f.engine.fillCalls, 1);

    f.boxes.told.clear();
    f.panel.selectTool(2600);
    EXPECT_EQ(f.panel.currentIndex(), 14);
    EXPECT_NE(f.engine.context.command, nullptr);  // the brush builds with its soft tip
    EXPECT_EQ(f.panel.currentBrush(), f.panel.brushAt(14));

    f.panel.selectTool(9999);  // no entry: no tool, no command, rebuilds do nothing
    EXPECT_EQ(f.panel.currentIndex(), -1);
    EXPECT_EQ(f.panel.currentRecord(), nullptr);
    EXPECT_EQ(f.engine.context.command, nullptr);
    f.panel.rebuildTool();
    f.panel.reinstallTool();
    EXPECT_EQ(f.engine.context.command, nullptr);
    EXPECT_EQ(f.engine.erase, nullptr);
}

TEST(CCommandPanel, FixedBlocksAndTheirIds) {
    PanelFixture f;
    ColorParaBase colours;
    colours.color1.setRGB(1000, 2000, 3000);
    // No tool yet and id 0: only the colour and tone blocks apply.
    EXPECT_TRUE(f.panel.selectToolWithParams(0, nullptr, 0, nullptr, &colours, nullptr));
    EXPECT_EQ(f.panel.currentRecord(), nullptr);
    FColor16 c;
    f.panel.colour().color1As16(c);
    EXPECT_EQ(c.green, 2000);
    EXPECT_TRUE(f.boxes.told.empty());

    // A sub-tool id names no entry: nothing is current, the colours still apply.
    colours.color1.setRGB(4, 5, 6);
    EXPECT_TRUE(f.panel.selectToolWithParams(2630, nullptr, 0, nullptr, &colours, nullptr));
    EXPECT_EQ(f.panel.currentIndex(), -1);
    f.panel.colour().color1As16(c);
    EXPECT_EQ(c.blue, 6);

    // The filter-pen group tells the boxes its current pen.
    EXPECT_TRUE(f.panel.selectToolWithParams(2760, nullptr, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(f.panel.currentIndex(), 34);
    EXPECT_EQ(f.boxes.told.front(), "tool 2761");
    EXPECT_EQ(f.engine.erase, &f.panel.colour().eraseCompose());

    // A tool block of the record's own form is taken; id 0 keeps the current tool.
    auto lupe = createToolRecord(2614);
    lupe->setStep(0);
    std::vector<uint8_t> block(static_cast<size_t>(lupe->getBlock(nullptr)));
    lupe->getBlock(block.data());
    EXPECT_TRUE(
        f.panel.selectToolWithParams(2614, block.data(), block.size(), nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(f.panel.nextZoomFactor(1.0, true), 1.5);  // 50 % steps
    EXPECT_DOUBLE_EQ(f.panel.nextZoomFactor(1.0, false), 2.0 / 3.0);
}

TEST(CCommandPanel, SwitchingRebuildingAndResetting) {
    PanelFixture f;
    f.panel.selectTool(2600);
    DataCmdParaBase* brush = f.panel.currentRecord();
    EXPECT_TRUE(f.panel.switchToolTemporarily(2615));
    EXPECT_EQ(f.panel.currentRecord()->toolId, 2615);
    EXPECT_EQ(f.panel.currentIndex(), 14);  // the index and brush stay
    EXPECT_TRUE(f.panel.restoreSwitchedTool());
    EXPECT_EQ(f.panel.currentRecord(), brush);
    EXPECT_NE(f.engine.context.command, nullptr);

    f.panel.colour().colorBlock().color1.setRGB(10, 20, 30);
    f.panel.colour().colorBlock().color3.setRGB(40, 50, 60);
    f.panel.rebuildTool();
    EXPECT_EQ(f.engine.context.paint.mode, 2);
    EXPECT_EQ(f.engine.context.paint.color[1], 20);
    EXPECT_EQ(f.engine.context.paint.color[3], 0xFFFF);
    EXPECT_EQ(f.engine.context.subPaint.color[2], 60);

    f.panel.selectTool(2614);
    f.panel.currentRecord()->setStep(3);
    f.boxes.told.clear();
    f.panel.resetAllTools();
    EXPECT_EQ(f.boxes.told.front(), "reset");
    EXPECT_EQ(f.panel.currentIndex(), 14);
    EXPECT_DOUBLE_EQ(f.panel.nextZoomFactor(1.0, true), 2.0);  // the default 100 % steps
}

}  // namespace
