// The path book's answer to the current tool: the path tools edit the book's current path; the
// views' path overlays follow the one rule of tool_overlays.h.
#include "document/doc_host.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/view/tool_overlays.h"

namespace {

constexpr int32_t kPathBookPathTool = 2616;
constexpr int32_t kPathBookFirstSubTool = 2628;
constexpr int32_t kPathBookLastSubTool = 2636;

}  // namespace

void CpBookPathBox::showPathTools(bool editPath, int32_t toolId) {
    if (editPath) {
        JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
        if (JQ::FStroke::Basis* path = list_->currentPath(); path && engine && engine->drafter)
            engine->drafter->setActivePath(path);
    }
    showToolOverlaysForAllViews(toolId);
}

void CpBookPathBox::onToolChanged(int32_t toolId) {
    showPathTools(toolId >= kPathBookFirstSubTool && toolId <= kPathBookLastSubTool, toolId);
}

void CpBookPathBox::setDocument(ZudDocImageState* document) {
    list_->setDocument(document && document->root ? document : nullptr);
    // The path being edited belongs to the document before, which may be closing: the engine
    // outlives documents and would go on reading it.
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    if (engine && engine->drafter) engine->drafter->setActivePath(nullptr);
    const int32_t tool = docHost().currentToolId ? docHost().currentToolId() : 0;
    if (tool != 0) showPathTools(tool == kPathBookPathTool, tool);
}
