/*
 * Carries out whole-document transforms and a layer-to-layer transfer, each inside one undo group.
 * The document actions share AidDoc::start, which opens the group and adds the record returned by
 * the transformDocument override; AidCalcROP::start manages its own recorder. Both set finished
 * first, so an early return also leaves the action finished.
 */
#include "engine/pinsel/actions/aid_document.h"

#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/transform/tree_transforms.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

void AidDoc::start(Engine& engine) {
    finished = true;
    FBitmapRoot* r = actionRoot(engine);
    if (!r) return;
    engine.beginUndo(document);
    // The override performs the change and returns a released pointer, so ownership of the undo
    // record passes on here.
    engine.addUndo(transformDocument(engine, *r));
    engine.endUndo(true);
}

FBitmap::UndoBase* AidDocRot90::transformDocument(Engine& engine, FBitmapRoot& root) {
    return rotateTree90(root, turns, true, true, &engine).release();
}

FBitmap::UndoBase* AidDocRev::transformDocument(Engine& engine, FBitmapRoot& root) {
    return mirrorTree(root, topBottom, leftRight, true, true, &engine).release();
}

FBitmap::UndoBase* AidDocScale::transformDocument(Engine& engine, FBitmapRoot& root) {
    return scaleTree(root, sx, sy, true, true, &engine, 0).release();
}

FBitmap::UndoBase* AidDocSize::transformDocument(Engine& engine, FBitmapRoot& root) {
    // The computed offset is stored in the member but explicitOffset stays unset, so another run
    // centres afresh.
    if (!explicitOffset) {
        // integer division truncating toward zero: 104 -> 101 gives -1, not -2
        offset = {(width - root.width) / 2, (height - root.height) / 2};
    }
    return resizeTreeCanvas(root, width, height, offset, true, true, &engine).release();
}

void AidCalcROP::start(Engine& engine) {
    finished = true;
    if (!destination || !source) return;
    auto recorder = std::make_unique<FBitmap::Undo>(destination, destination->opequePlane);
    engine.beginUndo(document);
    FBitmap::UndoBase* previous = destination->recorder;
    destination->recorder = recorder.get();
    // Closes the undo group on scope exit, also when transferFrom throws. It is declared after
    // recorder and so destroyed before it, which keeps the reference valid in the destructor. The
    // record is added before endUndo, and the destination gets its previous recorder back.
    struct Restore {
        Engine& engine;
        FBitmap* destination;
        FBitmap::UndoBase* previous;
        std::unique_ptr<FBitmap::Undo>& recorder;
        ~Restore() {
            engine.addUndo(recorder.release());
            destination->recorder = previous;
            engine.endUndo(true);
        }
    } restore{engine, destination, previous, recorder};
    transferFrom(*destination, mode, *source, StencilList(masks.data(), masks.size()), true, true,
                 0, nullptr);
}

}  // namespace JQ::Pinsel
