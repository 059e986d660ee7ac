// The main frame's custom tools: loading and saving them with the frame, the preferences'
// reset, and the commands of the custom menu and of a panel's popup.

#include "app/env/program_folder.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/tone_para_base.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"

namespace {

constexpr uint32_t kCustomAddCommand = 33601, kCustomOrganizeCommand = 33602;
constexpr const char* kCustomToolFileName = "CustomTool.dat";
constexpr const char* kCustomToolDefaultsName = "CustomTool.ini";

void runCustomToolInPanel(const CCustomToolChipCommand& tool) {
    const std::vector<uint8_t>& block = tool.toolBlock();
    getCommandPanel().selectToolWithParams(tool.toolId(), block.empty() ? nullptr : block.data(),
                                           block.size(), tool.brushBlock.get(),
                                           tool.colorBlock.get(), tool.toneBlock.get());
}

}  // namespace

bool CZudMainFrame::loadCustomTools() {
    customTools_->loadCustomTools(envFolder() / kCustomToolFileName,
                                  getProgramFolder() / kCustomToolDefaultsName);
    customToolsLoaded_ = true;
    return true;
}

bool CZudMainFrame::readCustomToolFile(const std::filesystem::path& path) {
    return customTools_->readCustomToolFile(path);
}

bool CZudMainFrame::saveCustomTools() {
    return customTools_->saveCustomTools(envFolder() / kCustomToolFileName);
}

bool CZudMainFrame::resetCustomTools() {
    customTools_->resetCustomTools(getProgramFolder() / kCustomToolDefaultsName);
    return true;
}

void CZudMainFrame::registerCustomToolCommands() {
    customTools_->runner = runCustomToolInPanel;
    onCommandRange(kCustomItemFirst, kCustomItemLast,
                   [this](uint32_t id) { customTools_->runCustomTool(id - kCustomItemFirst); });
    onUpdateRange(kCustomItemFirst, kCustomItemLast, [this](CCmdUI& ui) {
        ui.Enable(ui.m_nID - kCustomItemFirst < customTools_->tools().size());
    });
    onCommand(kCustomToolDelete, [this](uint32_t) {
        const int32_t current = customTools_->currentTool;
        if (current >= 0) customTools_->deleteTool(size_t(current));
    });
    onUpdate(kCustomToolDelete, [this](CCmdUI& ui) {
        ui.Enable(customTools_->currentTool >= 0 &&
                  size_t(customTools_->currentTool) < customTools_->tools().size());
    });
    // The add, organise and update dialogs are not built yet: their commands stay greyed.
    for (uint32_t id : {kCustomAddCommand, kCustomOrganizeCommand, kCustomToolUpdate})
        onUpdate(id, [](CCmdUI& ui) { ui.Enable(false); });
}
