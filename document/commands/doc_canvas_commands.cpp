#include "document/commands/doc_canvas_commands.h"

#include <memory>
#include <utility>

#include "document/commands/command_answer.h"
#include "document/commands/command_wait.h"
#include "document/commands/content_bounds.h"
#include "document/commands/doc_command_support.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/engine.h"

void CZudDoc::resizeCanvas(const DocRect& rect) {
    JQ::Pinsel::Engine* engine = docEngine();
    if (engine && engine->root() && !rect.empty()) {
        const CommandWait wait;
        auto* resize = new JQ::Pinsel::AidDocSize(&state, rect.width(), rect.height(),
                                                  {-rect.left, -rect.top}, true);
        if (JQ::Pinsel::canSelectionOpOrPath(*engine)) {
            // The selection no longer fits the new canvas: releasing it is part of the step.
            DocUndoGroup group(state);
            engine->runAid(new JQ::Pinsel::AidSelectionOff(&state, 0, false), 0);
            engine->runAid(resize, 0);
        } else {
            engine->runAid(resize, 0);
        }
        if (auto* tell = docHost().tellViews) tell(state, DocViewEvent::imageChanged);
    }
    state.info.width = state.getWidth();
    state.info.height = state.getHeight();
}

namespace {

// What trimming the document would keep: empty for an all-white picture, the whole canvas for one
// without a margin. Flattening the picture is slow, so the last answer is kept until the document
// changes.
DocRect trimBounds(CZudDoc& doc) {
    CZudDoc::TrimBoundsKept& kept = doc.trimBoundsKept;
    if (!doc.state.image) return {};
    const std::pair<uint64_t, uint64_t> stamp = doc.state.changeStamp();
    if (kept.root == doc.state.root.get() && kept.stamp == stamp) return kept.bounds;
    DocRect bounds;
    try {
        bounds = computeContentBounds(*doc.state.image);
    } catch (const JQ::Err&) {
        return {};
    }
    kept = {doc.state.root.get(), stamp, bounds};
    return bounds;
}

}  // namespace

bool hasMarginToTrim(CZudDoc& doc) {
    const DocRect bounds = trimBounds(doc);
    return !bounds.empty() && bounds != DocRect{0, 0, doc.state.getWidth(), doc.state.getHeight()};
}

int runTrimMargins(CZudDoc& doc) {
    const DocRect bounds = trimBounds(doc);
    if (bounds.empty()) return kCommandNotApplicable;
    // Content that reaches every edge leaves no margin (a recorded step on such a picture): the
    // picture stays as it is, with no step to undo and nothing to save.
    if (!hasMarginToTrim(doc)) return kCommandDone;
    doc.resizeCanvas(bounds);
    return kCommandDone;
}

int runDeleteOutside(CZudDoc& doc) {
    JQ::Pinsel::Engine* engine = docEngine();
    if (!engine) return kCommandNotApplicable;
    std::unique_ptr<JQ::FBitmap> mask(engine->copySelectionMask());
    if (!mask) return kCommandNotApplicable;
    BoundRect r;
    mask->contentBounds(r, 0);
    mask.reset();
    if (!r.valid()) return kCommandNotApplicable;
    const DocRect rect{r.left, r.top, r.right + 1, r.bottom + 1};
    if (rect.empty()) return kCommandNotApplicable;
    doc.resizeCanvas(rect);
    return kCommandDone;
}
