// The main frame's custom tools: loading and saving them with the frame, the preferences'
// reset, and the commands of the custom menu and of a panel's popup.

#include <QPointer>

#include "app/env/damaged_env_files.h"
#include "app/env/program_folder.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/bmp_file_load_io.h"
#include "document/doc_host.h"
#include "engine/bitmap/node/fbitmap.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/tone_para_base.h"
#include "ui/custom_tools/custom_icon_sheet.h"
#include "ui/custom_tools/custom_tool_commands.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_free_place.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/frame/frame_menus.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/files/list_file_notice.h"
#include "ui/panel/program/program_panel.h"

namespace {

constexpr uint32_t kCustomAddCommand = 33601, kCustomOrganizeCommand = 33602;
constexpr const char* kCustomToolFileName = "CustomTool.dat";
constexpr const char* kCustomToolDefaultsName = "CustomTool.ini";
constexpr const char* kStockIconName = "CustomIcon.dat";
constexpr const char* kUserIconName = "UserIcon.dat";

// The user's Env folder first, else the stock icons placed beside the program.
std::filesystem::path stockIconFile() {
    std::error_code missing;
    const std::filesystem::path own = envFolder() / kStockIconName;
    if (std::filesystem::is_regular_file(own, missing)) return own;
    return getProgramFolder() / "Env" / kStockIconName;
}

std::unique_ptr<JQ::FBitmap> activeSelectionImage() {
    if (!docHost().activeDocument || !docHost().activeDocument()) return nullptr;
    return std::unique_ptr<JQ::FBitmap>(
        getPinsel().takeSelectionContent(nullptr, false, false, false));
}

std::unique_ptr<JQ::FBitmap> iconFromChosenFile() {
    CBmpFileLoadIo loader;
    loader.setTitle(kIconLoadTitle);
    if (loader.runOpenDialog("*.ICO") == 0) return nullptr;
    const std::string path = loader.fileAt(0);
    if (path.empty()) return nullptr;
    return CustomIconSheet::fitIcon(loadIconImage(path));
}

CustomIconSources programIconSources() {
    CustomIconSources sources;
    sources.stockFile = stockIconFile();
    sources.userFile = envFolder() / kUserIconName;
    sources.drawingColour = getCommandPanel().colour().colorBlock().color1;
    sources.selectionImage = activeSelectionImage;
    sources.iconFromFile = iconFromChosenFile;
    return sources;
}

void runCustomToolInPanel(const CCustomToolChipCommand& tool) {
    const std::vector<uint8_t>& block = tool.toolBlock();
    getCommandPanel().selectToolWithParams(tool.toolId(), block.empty() ? nullptr : block.data(),
                                           block.size(), tool.brushBlock.get(),
                                           tool.colorBlock.get(), tool.toneBlock.get());
}

}  // namespace

bool CZudMainFrame::loadCustomTools() {
    customTools_->freeBand = [this] { return customToolFreeBand(*this); };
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

void CZudMainFrame::saveCustomToolsAtExit() {
    if (!customToolsLoaded_) return;
    // Written once: the frame's end has nothing more to write.
    customToolsLoaded_ = false;
    const std::filesystem::path file = envFolder() / kCustomToolFileName;
    if (saveCustomTools()) return;
    // A damaged file left in place was named at start; any other failure loses the user's tools
    // of this run, so the user learns which file was not written.
    if (!isDamagedEnvFileInPlace(file)) tellListFileFailure(listFileNotWrittenText(file));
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
    // Offered only by a panel's popup, which has just made the tool under the pointer current;
    // without one the command has nothing to act on and does nothing.
    onUpdate(kCustomToolDelete, [](CCmdUI& ui) { ui.Enable(true); });
    const auto context = [this]() -> CustomToolCommandContext {
        return {*customTools_, getCommandPanel(), programIconSources(), this, {}, {}};
    };
    onCommand(kCustomAddCommand, [context](uint32_t) { addCustomTool(context()); });
    onUpdate(kCustomAddCommand, [](CCmdUI& ui) { ui.Enable(true); });
    onCommand(kCustomOrganizeCommand, [context](uint32_t) { organiseCustomTools(context()); });
    onUpdate(kCustomOrganizeCommand,
             [this](CCmdUI& ui) { ui.Enable(!customTools_->tools().empty()); });
    onCommand(kCustomToolUpdate, [this, context](uint32_t) {
        const int32_t current = customTools_->currentTool;
        if (current >= 0) updateCustomTool(context(), size_t(current));
    });
    // Like delete: the panel popup that offers it has just made a tool current.
    onUpdate(kCustomToolUpdate, [](CCmdUI& ui) { ui.Enable(true); });
    // The preferences' reset reaches only a frame that still exists.
    setupHooks().resetCustomTools = [frame = QPointer<CZudMainFrame>(this)] {
        if (frame) frame->resetCustomTools();
    };
}
