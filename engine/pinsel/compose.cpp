/*
 * Frames one compositor use as an undo group. beginRecording puts a tile recorder on the
 * destination and files it in a new group; endRecording detaches it, discards it if unused and
 * closes the group. engine.changeRecorder carries the record between the two.
 */
#include "engine/pinsel/compose.h"

#include "engine/pinsel/engine.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/undo_list.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

Compose::~Compose() {
    delete opacityMask;
}

FBitmap* Compose::targetFor(Engine& engine) {
    return engine.target;
}

void Compose::setRecorder(Engine& engine, FBitmap::UndoBase* recorder) {
    if (FBitmap* dest = targetFor(engine)) dest->recorder = recorder;
}

void Compose::end(DocImageState* /*doc*/, Engine& engine) {
    endRecording(engine);
}

void Compose::beginRecording(DocImageState* doc, Engine& engine, FBitmap* dest, bool withOpeque) {
    FBitmap::UndoBase* record = nullptr;
    if (dest) {
        record = new FBitmap::Undo(dest, withOpeque);
        setRecorder(engine, record);
        engine.changeRecorder = record;
    }
    // The group opens even for a null dest, so endRecording has one to close.
    engine.beginUndo(doc);
    engine.addUndo(record);
}

void Compose::endRecording(Engine& engine) {
    // Detached first, because dropUnusedRecord may delete the record while the destination still
    // points to it.
    setRecorder(engine, nullptr);
    dropUnusedRecord(engine);
    delete engine.endUndo(true);
    engine.changeRecorder = nullptr;
}

void Compose::dropUnusedRecord(Engine& engine) {
    // A use that changed no tile leaves no undo step: its empty tile record goes, and the
    // group, empty then, closes without a trace.
    auto* record = dynamic_cast<FBitmap::Undo*>(engine.changeRecorder);
    if (!record || engine.undoGroups.count == 0) return;
    FBitmap::UndoAry& group = *engine.undoGroups[engine.undoGroups.count - 1];
    // Only a record that is last in the innermost group is removed.
    if (group.count == 0 || group[group.count - 1] != record) return;
    auto& map = record->tileMap;
    if (map.tilesX > 0 && map.tilesY > 0 && map.anyMarked({0, 0}, map.tilesX, map.tilesY)) return;
    group.removeRange(group.count - 1, 1);
    delete record;
    engine.changeRecorder = nullptr;
}

}  // namespace JQ::Pinsel
