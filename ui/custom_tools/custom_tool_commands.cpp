/*
 * Carries out adding, updating and organising custom tools. Adding and updating fill a
 * CCustomStat, run it through confirmedStat, and on OK copy the command panel's current settings
 * into the tool as separate blocks, where a missing block means that the part is not recorded. The
 * shelf's list owns the tools and its panels refer to them by pointer, so a tool with an icon must
 * be listed by a panel and one without must not. Organising leaves the edits to its dialog and
 * then repaints the panels.
 */
#include "ui/custom_tools/custom_tool_commands.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "app/text/cp932_convert.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/host/cp932_text.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/tone_para_base.h"
#include "ui/custom_tools/custom_edit_dialog.h"
#include "ui/custom_tools/custom_stat_dialog.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_names.h"
#include "ui/custom_tools/custom_tool_shelf.h"

namespace {

bool confirmedStat(const CustomToolCommandContext& context, CCustomStat& dialog) {
    const int answer = context.runStat ? context.runStat(dialog) : dialog.DoModal();
    return answer == CZudDialog::kIdOk;
}

int32_t currentToolId(JQ::CCommandPanel& panel) {
    return panel.toolIdAt(panel.currentIndex());
}

// getBlock is called twice: with null it only answers the size, then it fills a buffer of that
// size. A size of zero or less, or above kMaxToolBlock, gives no block, and the tool then goes
// without one.
std::optional<std::vector<uint8_t>> currentToolBlock(JQ::DataCmdParaBase& record) {
    const int32_t size = record.getBlock(nullptr);
    if (size <= 0 || size > CCustomToolChipCommand::kMaxToolBlock) return std::nullopt;
    std::vector<uint8_t> block(size_t(size), 0);
    record.getBlock(block.data());
    return block;
}

// The block has to match the brush's kind, so it is created from that kind before being filled.
// Null means that the tool records no brush options.
std::unique_ptr<JQ::BrushParaBase> currentBrushBlock(JQ::CCommandPanel& panel) {
    JQ::DataBrushParaBase* brush = panel.currentBrush();
    if (!brush) return nullptr;
    std::unique_ptr<JQ::BrushParaBase> block = JQ::BrushParaBase::create(brush->kind);
    if (block) brush->getBlock(block.get());
    return block;
}

// The drawing colour and tone as the command panel holds them now.
void recordColours(JQ::CCommandPanel& panel, CCustomToolChipCommand& tool) {
    // Colour and tone are recorded as a pair; updateCustomTool judges by colorBlock alone whether
    // a tool has them.
    tool.colorBlock = std::make_unique<JQ::ColorParaBase>();
    panel.colour().getBlock(tool.colorBlock.get());
    tool.toneBlock = std::make_unique<JQ::ToneParaBase>();
    panel.tone().getBlock(tool.toneBlock.get());
}

// The stock icon a tool's icon was made from, by its name; 0 for a name that is none.
int32_t stockIndexOfName(const char* name) {
    // The whole name must be a number in range: "12" gives 12, while "12a", "45", "-3" and an
    // empty name all give 0.
    int32_t value = -1;
    const char* end = name + std::strlen(name);
    const auto [rest, error] = std::from_chars(name, end, value);
    if (error != std::errc() || rest != end) return 0;
    return value >= 0 && value < CustomIconSheet::kStockIcons ? value : 0;
}

// A name that cannot be converted becomes empty; the command still goes on.
std::string cp932Name(const std::string& utf8) {
    return cp932FromUtf8(utf8).value_or(std::string());
}

}  // namespace

bool addCustomTool(const CustomToolCommandContext& context) {
    JQ::CCommandPanel& panel = context.panel;
    JQ::DataCmdParaBase* record = panel.currentRecord();
    const int32_t toolId = record ? currentToolId(panel) : 0;

    CCustomStat dialog(context.sources, context.parent);
    dialog.colourTool = !record || recordsColourByDefault(toolId);
    if (record) {
        const std::string proposal = proposedCustomToolName(toolId, customToolSubTool(*record));
        if (!proposal.empty()) dialog.name = proposal;
    }
    // The form runs before the record is tested, so it also appears without a current tool, but
    // its OK then adds nothing.
    if (!confirmedStat(context, dialog) || !record) return false;

    auto tool = std::make_unique<CCustomToolChipCommand>();
    tool->setToolId(toolId);
    tool->name = cp932Name(dialog.name);
    if (dialog.drawingTool) {
        if (dialog.detailSettings)
            if (std::optional<std::vector<uint8_t>> block = currentToolBlock(*record))
                tool->setToolBlock(std::move(*block));
        if (dialog.brushOptions) tool->brushBlock = currentBrushBlock(panel);
    }
    if (dialog.colourTool) recordColours(panel, *tool);
    if (dialog.resultIcon) {
        tool->icon = std::move(dialog.resultIcon);
        tool->labelColor = dialog.labelColour();
        // The panel keeps the raw pointer, which stays valid when the unique_ptr moves into the
        // list below. On failure the tool is destroyed here, before the list has seen it.
        if (!context.shelf.makePanel(tool.get())) return false;
    }
    context.shelf.tools().push_back(std::move(tool));
    return true;
}

bool updateCustomTool(const CustomToolCommandContext& context, size_t index) {
    CustomToolShelf& shelf = context.shelf;
    if (index >= shelf.tools().size()) return false;
    CCustomToolChipCommand& tool = *shelf.tools()[index];
    JQ::CCommandPanel& panel = context.panel;

    CCustomStat dialog(context.sources, context.parent);
    // The drawing box starts checked whatever the tool holds; the other three follow from the
    // blocks present.
    dialog.drawingTool = true;
    dialog.detailSettings = !tool.toolBlock().empty();
    dialog.brushOptions = tool.brushBlock != nullptr;
    dialog.colourTool = tool.colorBlock != nullptr;
    dialog.name = JQ::utf8FromCp932(tool.name);
    if (tool.icon) {
        const char* iconName = tool.icon->name.c_str();
        // An icon named "7" selects stock cell 7. One without a name cannot be found in the sheet,
        // so it is offered itself at cell 45 and selected there.
        if (*iconName) {
            dialog.selectedIcon = stockIndexOfName(iconName);
        } else {
            dialog.setToolIcon(tool.icon.get());
            dialog.selectedIcon = CustomIconSheet::kStockIcons;
        }
    }
    if (!confirmedStat(context, dialog)) return false;
    JQ::DataCmdParaBase* record = panel.currentRecord();
    // Nothing in the tool has changed up to here, so a cancel or a missing record leaves it as it
    // was.
    if (!record) return false;

    tool.setToolId(currentToolId(panel));
    tool.name = cp932Name(dialog.name);
    // Cleared first because currentToolBlock may give none, and the old block would then remain
    // under the new tool id.
    tool.clearToolBlock();
    if (dialog.drawingTool && dialog.detailSettings)
        if (std::optional<std::vector<uint8_t>> block = currentToolBlock(*record))
            tool.setToolBlock(std::move(*block));
    tool.brushBlock.reset();
    if (dialog.drawingTool && dialog.brushOptions) tool.brushBlock = currentBrushBlock(panel);
    tool.colorBlock.reset();
    tool.toneBlock.reset();
    if (dialog.colourTool) recordColours(panel, tool);

    if (dialog.resultIcon) {
        tool.icon = std::move(dialog.resultIcon);
        tool.labelColor = dialog.labelColour();
        if (CCustomToolFrame* listing = shelf.panelListing(tool)) {
            listing->update();
        } else {
            // A tool that had no button gets a panel of its own, or no icon when it cannot be
            // made: an icon no panel lists would be lost at the next start.
            tool.x = 0;
            tool.y = 0;
            if (!shelf.makePanel(&tool)) {
                tool.icon.reset();
                tool.panelId = CCustomToolChipCommand::kNoPanel;
            }
        }
    } else {
        // The panel must drop the tool before the icon goes, or it would keep a clickable cell
        // with nothing drawn in it.
        shelf.leavePanel(tool);
        tool.icon.reset();
        tool.panelId = CCustomToolChipCommand::kNoPanel;
    }
    return true;
}

bool organiseCustomTools(const CustomToolCommandContext& context) {
    bool confirmed = false;
    {
        CCustomEdit dialog(context.shelf, context.sources, context.parent);
        const int answer = context.runEdit ? context.runEdit(dialog) : dialog.DoModal();
        confirmed = answer == CZudDialog::kIdOk;
    }
    // The panels are read after the dialog is gone, so the list is the one that the dialog left.
    if (confirmed)
        for (const auto& panel : context.shelf.panels()) panel->update();
    return confirmed;
}
