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
    engine.beginUndo(doc);
    engine.addUndo(record);
}

void Compose::endRecording(Engine& engine) {
    delete engine.endUndo(true);
    engine.changeRecorder = nullptr;
    setRecorder(engine, nullptr);
}

}  // namespace JQ::Pinsel
