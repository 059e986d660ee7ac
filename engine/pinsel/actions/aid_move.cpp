#include "engine/pinsel/actions/aid_move.h"

#include <cmath>
#include <cstdlib>

#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/info.h"
#include "engine/tree/undo/undo_edit_list.h"
#include "engine/tree/undo/undo_geometry.h"
#include "engine/tree/undo/undo_list.h"

namespace JQ::Pinsel {

namespace {

int32_t moveTrunc(float v) {
    return static_cast<int32_t>(v);
}

// A copy of a float with its opacity plane, for another document.
FBitmap* moveCloneFloat(FBitmap& f) {
    FBitmap* copy = f.copyWithAttributes(f.width, f.height, f.tag, f.opequePlane != nullptr);
    copy->copyPixelsFrom(f);
    if (f.opequePlane && copy->opequePlane) copy->opequePlane->copyPixelsFrom(*f.opequePlane);
    copy->offset = f.offset;
    return copy;
}

}  // namespace

TmpPoint snappedCornerOffset(Engine& engine, const BoundRect& rect, const TmpPoint& travel) {
    float x = static_cast<float>(rect.left) + travel.x;
    float y = static_cast<float>(rect.top) + travel.y;
    engine.snapToGrid(x, y);
    return {x - static_cast<float>(rect.left), y - static_cast<float>(rect.top)};
}

AidMoveBase::~AidMoveBase() {
    delete conversionUndo;
}

bool AidMoveBase::accepts(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    return r && r->editList.count > 0;
}

void AidMoveBase::commit(Engine& engine) {
    if (conversionUndo) {
        conversionUndo->apply(true);
        delete conversionUndo;
        conversionUndo = nullptr;
    }
    engine.clearFeedback(0);
}

void AidMoveBase::floatFromSelection(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    if (!r || r->editList.count > 0) return;
    FBitmap::UndoAry* group = engine.selectionToFloat(true, false);
    if (r->editList.count > 0) {
        conversionUndo = group;
    } else if (group) {
        group->apply(true);
        delete group;
    }
}

void AidMoveBase::commitMove(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    engine.beginUndo(document);
    engine.addUndo(conversionUndo);
    conversionUndo = nullptr;
    if (r)
        engine.addUndo(
            new FBitmap::UndoActiveChildMove(r, moveTrunc(appliedX), moveTrunc(appliedY)));
    engine.endUndo(true);
    finished = true;
}

void AidMoveBase::cancelMove(Engine& engine) {
    if (conversionUndo) {
        conversionUndo->apply(true);
        delete conversionUndo;
        conversionUndo = nullptr;
    } else if (FBitmapRoot* r = actionRoot(engine)) {
        r->moveEditedLayers({-moveTrunc(appliedX), -moveTrunc(appliedY)}, true);
    }
    finished = true;
}

void AidMove::run(Engine& engine) {
    floatFromSelection(engine);
    FBitmapRoot* r = actionRoot(engine);
    if (r && r->editList.count > 0) {
        r->moveEditedLayers({moveTrunc(stepX), moveTrunc(stepY)}, true);
        appliedX = static_cast<float>(moveTrunc(stepX));
        appliedY = static_cast<float>(moveTrunc(stepY));
        commitMove(engine);
    }
    finished = true;
}

bool AidMoveDrag::accepts(Engine& engine) {
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return false;
    return dragging ? r->editList.count > 0 : canTransform(engine);
}

void AidMoveDrag::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                            int32_t) {
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    if (!dragging) {
        floatFromSelection(engine);
        if (r->editList.count == 0) {
            engine.reportEmptySelection();
            finished = true;
            return;
        }
        dragging = true;
        engine.capturePointer(doc, 0);
        engine.clearInfo();
        floatsRect = floatsBounds(*r);
        engine.setInfo(
            new InfoSize(static_cast<float>(std::abs(floatsRect.right - floatsRect.left) + 1),
                         static_cast<float>(std::abs(floatsRect.bottom - floatsRect.top) + 1)));
    }
    travel.x += p.x - last.x;
    travel.y += p.y - last.y;
    last = p;
    const TmpPoint candidate = snappedCornerOffset(engine, floatsRect, travel);
    if (candidate.x == appliedX && candidate.y == appliedY) return;
    if (r->editList.count == 1) {
        const int32_t kind = engine.dropTargetKind(doc, p);
        if (kind != dropKind) {
            dropKind = kind;
            engine.setCursor(kind == 1 ? 9 : kind == 2 ? 10 : 0, slotAid);
        }
    }
    r->moveEditedLayers({moveTrunc(candidate.x - appliedX), moveTrunc(candidate.y - appliedY)},
                        true);
    appliedX = candidate.x;
    appliedY = candidate.y;
    engine.setInfo(new InfoMove(appliedX, appliedY));
}

void AidMoveDrag::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                           int32_t) {
    FBitmapRoot* r = actionRoot(engine);
    if (dragging) {
        dropKind = engine.dropTargetKind(doc, p);
        if (dropKind == 0) {
            commitMove(engine);
        } else {
            if (dropKind == 2 && r && r->editList.count > 0)
                engine.dropFloat(doc, p, moveCloneFloat(*r->editList[0]));
            cancelMove(engine);
        }
        engine.setCursor(0, slotAid);
        engine.releasePointer(doc, 0);
        dragging = false;
    } else if (r && r->editList.count == 0) {
        engine.clearSelection(doc, 0);
    }
    finished = true;
}

AidSelectionMoveDrag::~AidSelectionMoveDrag() {
    delete preparation;
}

void AidSelectionMoveDrag::mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t,
                                     int32_t, int32_t) {
    if (!dragging) {
        preparation = prepare(engine, false);
        engine.capturePointer(doc, 0);
        engine.clearInfo();
        dragging = true;
        root = actionRoot(engine);
        if (root && channel < root->planeCount() && root->plane(channel)) {
            channelPlane = root->plane(channel);
            startOffset = channelPlane->offset;
            channelPlane->contentBounds(channelRect, 0);
            if (channelRect.valid()) channelRect.offset(channelPlane->offset);
        }
    }
    if (!channelPlane || !channelRect.valid()) return;
    travel.x += p.x - last.x;
    travel.y += p.y - last.y;
    last = p;
    const TmpPoint candidate = snappedCornerOffset(engine, channelRect, travel);
    if (candidate.x == appliedX && candidate.y == appliedY) return;
    BoundRect area = channelRect;
    area.offset({moveTrunc(appliedX), moveTrunc(appliedY)});
    channelPlane->setOffset(
        {startOffset.x + moveTrunc(candidate.x), startOffset.y + moveTrunc(candidate.y)}, true);
    BoundRect now = channelRect;
    now.offset({moveTrunc(candidate.x), moveTrunc(candidate.y)});
    area.unite(now);
    root->invalidateRectTree(area, true);
    appliedX = candidate.x;
    appliedY = candidate.y;
    engine.setInfo(new InfoMove(appliedX, appliedY));
}

void AidSelectionMoveDrag::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t,
                                    int32_t, int32_t) {
    if (dragging) {
        engine.beginUndo(doc);
        engine.addUndo(preparation);
        preparation = nullptr;
        if (channelPlane)
            engine.addUndo(new FBitmap::UndoOffsetSelection(channelPlane, startOffset));
        engine.endUndo(true);
        engine.releasePointer(doc, 0);
        dragging = false;
    }
    finished = true;
}

void AidSelectionMove::start(Engine& engine) {
    finished = true;
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    FBitmap* c = channel < r->planeCount() ? r->plane(channel) : nullptr;
    engine.beginUndo(document);
    engine.addUndo(prepare(engine, false));
    bool empty = false;
    if (c) {
        engine.addUndo(new FBitmap::UndoOffsetSelection(c, c->offset));
        BoundRect area;
        c->contentBounds(area, 0);
        const bool any = area.valid();
        if (any) area.offset(c->offset);
        c->setOffset({c->offset.x + stepX, c->offset.y + stepY}, true);
        if (any) {
            BoundRect now = area;
            now.offset({stepX, stepY});
            area.unite(now);
            r->invalidateRectTree(area, true);
        }
        empty = takeBackEmpty(engine);
    }
    engine.endUndo(true);
    if (empty) reportEmpty();
}

}  // namespace JQ::Pinsel
