#pragma once
// Base of the library's undo records. Every record toggles: applying it takes the change back,
// applying it again puts it back. A record installed as a node's change recorder hears of every
// 64 x 64 tile before it changes; records that keep no tiles ignore the call.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmap::UndoBase {
  public:
    int32_t link = 0;  // set to 0 by every constructor; read by no operation

    virtual ~UndoBase() = default;
    // The tile at column tx, row ty (floor division of pixel coordinates) is about to change.
    virtual void recordTile(int32_t tx, int32_t ty) = 0;
    virtual void apply(bool refresh) = 0;
    virtual void discardData() = 0;
    virtual int32_t memorySize() = 0;
    virtual bool canAbsorb(UndoBase* /*later*/) { return false; }
    virtual void absorb(UndoBase* /*later*/) {}
    virtual void packData() {}
};

}  // namespace JQ
