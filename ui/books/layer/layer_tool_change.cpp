// The layer book's answer to a tool change: the text-path tools work on the current layer's path.
#include "document/doc_host.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/view/tool_overlays.h"

namespace {

constexpr int32_t kFirstTextPathTool = 2741;
constexpr int32_t kLastTextPathTool = 2744;

}  // namespace

void UZudEleLayer::onToolChanged(int32_t toolId) {
    const bool textPath = toolId >= kFirstTextPathTool && toolId <= kLastTextPathTool;
    if (textPath) {
        JQ::FBitmap* layer = rows().currentLayer();
        JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
        if (layer && layer->path && engine && engine->drafter)
            engine->drafter->setActivePath(layer->path);
    }
    showToolOverlaysForAllViews(toolId);
}
