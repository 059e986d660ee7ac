// The recorded tool state over a command panel with fake boxes: each kind of block restores what
// was recorded, and a block without its int32, with an unreadable element or an unknown tool is
// refused with 2 and changes nothing.
#include "ui/books/macro/macro_tool_state.h"

#include <gtest/gtest.h>

#include "engine/pinsel/engine.h"
#include "tools/params/panel/command_panel.h"

namespace {

using namespace JQ;

struct ToolStateEngine : CommandPanelEngine {
    Pinsel::Engine context;
    Pinsel::Engine* engine() override { return &context; }
    void setFillSources(FBitmap*, FBitmap*) override {}
    void setEraseCompositor(Pinsel::ComposeErase*) override {}
};

struct ToolStatePanel {
    ToolStateEngine engine;
    CommandPanelBoxes boxes;
    CommandPanelPreferences preferences;
    CCommandPanel panel{engine, boxes, preferences};
};

std::vector<uint8_t> toolBlockOf(CCommandPanel& panel) {
    DataCmdParaBase* record = panel.currentRecord();
    std::vector<uint8_t> bytes(size_t(record->getBlock(nullptr)), 0);
    record->getBlock(bytes.data());
    return bytes;
}

TEST(MacroToolState, ToolDetailsRoundTripAndRefusals) {
    ToolStatePanel p;
    p.panel.selectTool(CCommandPanel::kDefaultTool);
    const std::optional<std::vector<uint8_t>> block =
        recordToolState(p.panel, kMacroToolDetailsCode);
    ASSERT_TRUE(block);
    const int32_t toolId = p.panel.currentRecord()->toolId;
    EXPECT_EQ(int32_t(uint32_t((*block)[0]) | uint32_t((*block)[1]) << 8 |
                      uint32_t((*block)[2]) << 16 | uint32_t((*block)[3]) << 24),
              toolId);
    const std::vector<uint8_t> details = toolBlockOf(p.panel);
    EXPECT_TRUE(std::equal(details.begin(), details.end(), block->begin() + 4));

    p.panel.selectTool(p.panel.toolIdAt(0));
    const int32_t other = p.panel.currentRecord()->toolId;
    std::vector<uint8_t> unknown = *block;
    unknown[0] = 1;  // no tool has id 1 (+ high bytes of the real id)
    const std::vector<uint8_t> refused[] = {
        {}, {1, 2, 3}, unknown, std::vector<uint8_t>(block->begin(), block->begin() + 4)};
    for (const std::vector<uint8_t>& bad : refused) {
        EXPECT_EQ(restoreToolState(p.panel, kMacroToolDetailsCode, bad), 2) << bad.size();
        EXPECT_EQ(p.panel.currentRecord()->toolId, other) << "nothing changes";
    }
    EXPECT_EQ(restoreToolState(p.panel, kMacroToolDetailsCode, *block), 1);
    EXPECT_EQ(p.panel.currentRecord()->toolId, toolId);
    EXPECT_EQ(restoreToolState(p.panel, 1513, *block), 2);
}

TEST(MacroToolState, ColourAndBrushBlocksRestoreAndTruncationsAreRefused) {
    ToolStatePanel p;
    p.panel.selectTool(CCommandPanel::kDefaultTool);
    for (int32_t code : {kMacroColorToolCode, kMacroBrushOptionCode}) {
        const std::optional<std::vector<uint8_t>> block = recordToolState(p.panel, code);
        ASSERT_TRUE(block) << code;
        EXPECT_EQ(restoreToolState(p.panel, code, *block), 1) << code;
        // Every cut of the block short of its end is refused.
        for (size_t cut = 0; cut < block->size(); cut += 3) {
            const std::vector<uint8_t> shorter(block->begin(), block->begin() + cut);
            EXPECT_EQ(restoreToolState(p.panel, code, shorter), 2) << code << " at " << cut;
        }
    }
}

}  // namespace
