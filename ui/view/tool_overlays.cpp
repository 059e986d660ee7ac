/*
 * Turns a tool number into the two overlay switches of a view, for one view or for every CZudView
 * among the application's widgets.
 */
#include "ui/view/tool_overlays.h"

#include <QApplication>

#include "tools/params/path/data_cmd_para_path.h"
#include "ui/view/zud_view.h"

namespace {

bool isTextPathTool(int32_t toolId) {
    constexpr int32_t first = JQ::DataCmdParaTextPath::kFirstSubTool;
    return toolId >= first && toolId < first + JQ::DataCmdParaTextPath::kSubToolCount;
}

}  // namespace

bool toolShowsPaths(int32_t toolId) {
    return toolId == 2616 || (toolId >= 2628 && toolId <= 2636) || isTextPathTool(toolId);
}

void showToolOverlays(CZudView& view, int32_t toolId) {
    const bool textPath = isTextPathTool(toolId);
    view.setStrokeOverlay(textPath);
    // No call for a text-path tool: toolShowsPaths is true for it too and would bring back the
    // path overlay that the stroke overlay has just turned off.
    if (!textPath) view.setPathOverlay(toolShowsPaths(toolId));
}

void showToolOverlaysForAllViews(int32_t toolId) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* view = dynamic_cast<CZudView*>(widget)) showToolOverlays(*view, toolId);
}
