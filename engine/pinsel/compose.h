#pragma once
// A compositor writes one piece of coverage into the document: it hands destination, source,
// masks and mode to the tile compositing routine. Each use is bracketed by begin and end, which
// record undo through the engine's undo groups. The opacity mask joins every apply's masks.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/pinsel_obj.h"

namespace JQ::Pinsel {

class Compose : public Obj {
  public:
    uint16_t opacity = 0xFFFF;
    FBitmap* opacityMask = nullptr;  // owned; a uniform plane of opacity when it is not 0xFFFF

    Compose() = default;
    Compose(const Compose&) = delete;
    Compose& operator=(const Compose&) = delete;
    virtual ~Compose();

    // Whether the engine may offer its built-in drag and arrow moves with this tool.
    virtual bool allowsMoveShortcut(Engine&) { return false; }
    // Writes coverage (a 16-bit plane placed at its offset in the target's coordinates) into
    // targetFor within clip (null: everywhere); the coverage's offset is unchanged afterwards.
    virtual void apply(DocImageState* doc, Engine& engine, FBitmap* coverage, const BoundRect* clip,
                       int32_t reserved, int32_t providerArg) = 0;
    virtual FBitmap* targetFor(Engine& engine);
    // Installs the change recorder (null removes it) on the destination.
    virtual void setRecorder(Engine& engine, FBitmap::UndoBase* recorder);
    virtual bool hasFourthFlag() { return false; }
    virtual bool reservedQuery() { return false; }
    // Lets the compositor grow a rectangle the pen is about to composite (a filter's reach).
    virtual void widenRect(BoundRect&) {}

    // Compose's own end: the group closes with commit and the recorder comes off.
    void end(DocImageState* doc, Engine& engine) override;

  protected:
    // Opens the group of one use and installs a tile recorder on dest (none for null dest).
    void beginRecording(DocImageState* doc, Engine& engine, FBitmap* dest, bool withOpeque);
    // Closes the group with commit, drops what is returned and takes the recorder off.
    void endRecording(Engine& engine);
    // Takes the engine's tile record out of the innermost group when it recorded nothing.
    static void dropUnusedRecord(Engine& engine);
};

}  // namespace JQ::Pinsel
