#include "books/pinsel/uzud_pinsel.h"

#include <cmath>
#include <limits>
#include <utility>

#include "app/tree/tree_builders.h"
#include "books/shell/book_clock.h"
#include "books/shell/book_shell.h"
#include "books/shell/doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/drafter.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"

namespace {

// A document coordinate as an int: clamped to the int range first, so no float is converted out
// of range.
int32_t pinselClampedInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kLow = static_cast<float>(std::numeric_limits<int32_t>::min());
    // The largest float below 2^31.
    constexpr float kHigh = 2147483520.0f;
    if (value <= kLow) return std::numeric_limits<int32_t>::min();
    if (value >= kHigh) return static_cast<int32_t>(kHigh);
    return static_cast<int32_t>(value);
}

const char* const kNewLayerName = "新規ﾚｲﾔ";

// The pressure of an event the engine makes up itself: the pen's full pressure.
constexpr int32_t kFullPressure = 65535;

}  // namespace

int32_t UZudPinsel::zoomDragThreshold(int32_t screenWidth) {
    if (screenWidth <= 1000) return 4;
    if (screenWidth <= 1500) return 6;
    return 8;
}

UZudPinsel::UZudPinsel(JQ::FBitmap* targetLayer, JQ::Pinsel::Cmd* cmd) : Engine(targetLayer, cmd) {}

UZudPinsel::~UZudPinsel() = default;

void UZudPinsel::stepStored(DocImageState& doc) {
    // The step itself marks the document modified: the ring's position is its state.
    if (doc.hasDocument()) bookShell().stopIdleTimers();
}

void UZudPinsel::commitUndo(DocImageState* doc, Engine&, JQ::FBitmap::UndoAry* list) {
    if (!doc) {
        delete list;
        return;
    }
    auto record = std::make_unique<UZudUndoDraw>(list);
    if (openGroup_) {
        openGroup_->append(std::move(record));
        stepStored(*doc);
        return;
    }
    // A redo record kept past this stroke would later be redone over it: the new stroke ends the
    // redo history before it may merge.
    if (doc->undo.redoCount() > 0) doc->undo.push(nullptr);
    if (doc->undo.mergeIntoPrevious(*record)) return;
    doc->undo.push(std::move(record));
    stepStored(*doc);
}

void UZudPinsel::groupUndo(DocImageState* doc, bool open) {
    if (!doc) return;
    if (open) {
        // A nested open joins the outer group instead of replacing it and losing its records.
        if (groupDepth_++ == 0) openGroup_ = std::make_unique<UZudUndoArray>();
        return;
    }
    if (groupDepth_ > 1) {
        --groupDepth_;
        return;
    }
    groupDepth_ = 0;
    // A command that ended with nothing changed leaves no step: nothing to undo, nothing to save,
    // and the redo history stays as it was.
    if (openGroup_ && openGroup_->childCount() == 0) {
        openGroup_.reset();
        return;
    }
    doc->undo.push(std::move(openGroup_));
}

void UZudPinsel::addUndo(DocImageState* doc, std::unique_ptr<UZudUndoBase> record) {
    if (!doc) return;
    if (openGroup_)
        openGroup_->append(std::move(record));
    else
        doc->undo.push(std::move(record));
    stepStored(*doc);
}

void UZudPinsel::highlightPath(DocImageState* doc, const void* path) {
    if (!doc) return;
    doc->forEachView([](BookView& view, const void* p) { view.highlightOnly(p); }, path);
}

void UZudPinsel::takeInput(BookView& view) {
    inputView_ = &view;
}

void UZudPinsel::takeInput(BookView& view, const TmpPoint& at) {
    inputView_ = &view;
    inputPoint_ = at;
}

BookView* UZudPinsel::viewOf(DocImageState* doc) {
    if (!doc) return nullptr;
    if (inputView_ && inputView_->documentState() == doc) return inputView_;
    return doc->view();
}

bool UZudPinsel::gestureHeld() {
    JQ::Pinsel::Aid* pending = pendingAid();
    return (pending && pending->isBusy()) || (command && command->isBusy());
}

void UZudPinsel::endHeldGesture(DocImageState* doc) {
    if (!doc || !inputView_ || inputView_->documentState() != doc) return;
    // Only while the engine still works on the document's picture: a gesture that went on into
    // another document belongs to that one.
    const JQ::FBitmap* worked = root();
    if (!worked || worked != inputView_->shownTree() || !gestureHeld()) return;
    const TmpPoint at = inputPoint_;
    buttonUp(doc, at.x, at.y, kFullPressure, 0, -1);
    // A shape of several clicks ends with its double click.
    if (gestureHeld()) doubleClick(doc, at.x, at.y, kFullPressure, 0, -1);
}

void UZudPinsel::viewLeaving(BookView& view, bool documentGoes) {
    DocImageState* doc = view.documentState();
    if (&view == inputView_ || documentGoes) endHeldGesture(doc);
    if (&view == inputView_ ||
        (documentGoes && doc && inputView_ && inputView_->documentState() == doc))
        inputView_ = nullptr;
    if (!documentGoes || !doc) return;
    if (undoList && undoDocument == doc) flushUndo();
    if (undoDocument == doc) undoDocument = nullptr;
    const JQ::FBitmap* tree = view.shownTree();
    const auto inTree = [tree](const JQ::FBitmap* node) {
        return tree && node && (node == tree || node->root == tree);
    };
    if (inTree(documentRoot) || inTree(displayRoot) || inTree(target)) {
        target = nullptr;
        displayRoot = nullptr;
        documentRoot = nullptr;
        // The path drafter edits a path of the document the engine works on.
        if (drafter) drafter->setActivePath(nullptr);
    }
    // The copies stay for a paste into another picture, without their places in this one.
    if (inTree(lastCopied)) lastCopied = nullptr;
    for (int32_t i = 0; i < clipboardSources.count; ++i)
        if (inTree(clipboardSources[i])) clipboardSources[i] = nullptr;
}

void UZudPinsel::invalidate(DocImageState* doc, Engine&, JQ::Pinsel::Compose*, float left,
                            float top, float right, float bottom) {
    BookView* view = viewOf(doc);
    if (!view) return;
    view->redrawFromCache(pinselClampedInt(left), pinselClampedInt(top), pinselClampedInt(right),
                          pinselClampedInt(bottom), 200);
}

void UZudPinsel::capturePointer(DocImageState* doc, int32_t) {
    if (BookView* view = viewOf(doc)) view->captureMouse();
}

void UZudPinsel::releasePointer(DocImageState*, int32_t) {
    bookShell().releaseMouse();
}

void UZudPinsel::showProgress(int32_t total, int32_t done, const char*) {
    progressTotal_ = total;
    progressDone_ = done;
    bookShell().showProgress(total, done);
}

void UZudPinsel::hideProgress() {
    bookShell().showProgress(0, progressDone_);
}

bool UZudPinsel::updateProgress(int32_t delta) {
    progressDone_ += delta;
    bookShell().showProgress(progressTotal_, progressDone_);
    return true;
}

int32_t UZudPinsel::documentResolution(DocImageState* doc) {
    return doc ? doc->resolution : 0;
}

int32_t UZudPinsel::clock() {
    // The engine compares differences of its 32-bit clock, which stay right across a wrap.
    return static_cast<int32_t>(static_cast<uint32_t>(books::clockMilliseconds()));
}

void UZudPinsel::selectionCleared(DocImageState* doc, JQ::FBitmap* old, JQ::FBitmapRoot*, int32_t) {
    if (doc) doc->keepEmptyCopy(old);
}

void UZudPinsel::zoom(int32_t kind, const TmpPoint& from, const TmpPoint& to) {
    BookView* view = bookShell().activeView();
    if (!view) return;
    if (kind == 1 || kind == 2) {
        view->zoomStep(kind == 1, to.x, to.y);
        return;
    }
    if (kind != 3) return;
    const float dx = std::fabs(to.x - from.x);
    const float dy = std::fabs(to.y - from.y);
    const int32_t m = view->zoomMultiplier();
    const int32_t d = view->zoomDivisor() > 0 ? view->zoomDivisor() : 1;
    bool rectangle = false;
    if (d == 1 && m != 1) {
        rectangle = pinselClampedInt(dx) >= 2 && pinselClampedInt(dy) >= 2;
    } else {
        const int32_t threshold = zoomDragThreshold(bookShell().screenWidth());
        rectangle = pinselClampedInt(dx / static_cast<float>(d)) >= threshold &&
                    pinselClampedInt(dy / static_cast<float>(d)) >= threshold;
    }
    if (rectangle)
        view->zoomToRect(from.x, from.y, to.x, to.y);
    else
        view->zoomStep(true, to.x, to.y);
}

void UZudPinsel::openTextEditor(DocImageState* doc, const TmpPoint& at, int32_t, int32_t) {
    if (BookView* view = viewOf(doc))
        view->startTextAt(pinselClampedInt(at.x), pinselClampedInt(at.y));
}

int32_t UZudPinsel::dropTargetKind(DocImageState* doc, const TmpPoint& at) {
    BookView* source = viewOf(doc);
    if (!source) return 0;
    const BookWindowAt under = bookShell().windowAt(source->screenPointOf(at.x, at.y));
    switch (under.kind) {
        case BookWindowKind::view:
            if (under.view == source) return 0;
            return under.view && under.view->shownTree() == source->shownTree() ? 1 : 2;
        case BookWindowKind::mainFrame:
            return 1;
        case BookWindowKind::mdiClient:
            return 2;
        case BookWindowKind::other:
            break;
    }
    return 1;
}

void UZudPinsel::dropFloat(DocImageState* doc, const TmpPoint& at, JQ::FBitmap* bitmap) {
    std::unique_ptr<JQ::FBitmap> owned(bitmap);
    // The window the drag began in: a float dragged out of a second window is placed from it.
    BookView* source = doc ? viewOf(doc) : nullptr;
    if (!source || !owned) return;
    BookShell& shell = bookShell();
    const BookWindowAt under = shell.windowAt(source->screenPointOf(at.x, at.y));
    if (under.kind == BookWindowKind::view && under.view && under.view != source) {
        owned->setOffset({0, 0}, true);
        DocImageState* targetDoc = under.view->documentState();
        if (targetDoc) targetDoc->activate();
        under.view->dropFloat(std::move(owned));
        doc->activate();
        if (shell.hasMdiClient() && under.view->hasParentFrame())
            shell.postMdiActivate(*under.view);
        return;
    }
    if (under.kind != BookWindowKind::mdiClient) return;
    const int32_t bits = treeBitDepth(*owned) == 16 ? 16 : 8;
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(owned->width, owned->height);
    std::unique_ptr<JQ::FBitmap> layer =
        owned->kind() == JQ::kindCMYK
            ? createCmykLayer(owned->width, owned->height, false, false, bits)
            : createRgbLayer(owned->width, owned->height, false, false, bits);
    if (!tree || !layer) return;
    try {
        owned->setOffset({0, 0}, true);
        // The float's pixels go into the empty layer as they are.
        JQ::composeFrom(*layer, JQ::kBlendNormal, *owned, true);
    } catch (const JQ::Err&) {
        return;  // a float that cannot be copied is dropped
    }
    owned.reset();
    layer->setName(JQ::String(kNewLayerName));
    if (JQ::FBitmap* data = dataGroupOf(*tree)) data->appendChild(layer.release(), false);
    shell.setPendingDocument(std::move(tree), 72);
    shell.postToActiveView(kNewPendingDocumentMessage);
}

bool UZudPinsel::editTextAttributes(void* record) {
    return bookShell().editTextAttributes(record);
}

void UZudPinsel::showBusy() {
    bookShell().showWaitCursor(true);
}
void UZudPinsel::hideBusy() {
    bookShell().showWaitCursor(false);
}
bool UZudPinsel::continueBusy() {
    bookShell().showWaitCursor(true);
    return true;
}
