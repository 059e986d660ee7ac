/*
 * Points an engine at a tree that belongs to no document and holds on to the newest undo list.
 */
#include "document/cw_tmp_pinsel.h"

#include "engine/pinsel/drafter.h"
#include "engine/tree/undo/undo_list.h"

CWTmpPinsel::CWTmpPinsel(JQ::FBitmap* tree) : UZudPinsel(tree) {
    target = tree;
    displayRoot = tree;
}

CWTmpPinsel::~CWTmpPinsel() = default;

void CWTmpPinsel::commitUndo(DocImageState*, Engine&, JQ::FBitmap::UndoAry* list) {
    // Takes ownership, so a pointer from keptUndo ends with the next commit or with the engine.
    keptUndo_.reset(list);
}

bool drafterHasPath(JQ::Pinsel::Drafter& drafter) {
    return drafter.activePath() != nullptr && drafter.hasSelectedObjects();
}
