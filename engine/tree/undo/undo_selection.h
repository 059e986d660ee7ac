#pragma once
// Records of the root's selection channels (its planes): a channel added or removed, and a
// channel inverted. While a record holds a channel out of the root it owns it.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap_undo_base.h"

namespace JQ {

class FBitmap::UndoNewSelectionBase : public FBitmap::UndoBase {
  public:
    FBitmap* root;
    int32_t index;                  // the channel's plane index in the root
    std::unique_ptr<FBitmap> held;  // the channel taken out of the root
    uint8_t isHeld = 0;             // the root's slot is empty and the record holds its plane

    // With removeNow the channel is taken out of the root at once and held.
    UndoNewSelectionBase(FBitmap* root, int32_t index, bool removeNow);
    ~UndoNewSelectionBase() override;

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    // Puts the held channel back, or takes the channel out; an index the root no longer has
    // does nothing.
    void apply(bool refresh) override;
    void discardData() override;
    int32_t memorySize() override { return 24; }
    void packData() override;

  private:
    void takeOut(bool notifyRoot);
};

// Made after a new channel was put in place: the first apply takes it out.
class FBitmap::UndoNewSelection : public FBitmap::UndoNewSelectionBase {
  public:
    UndoNewSelection(FBitmap* root, int32_t index) : UndoNewSelectionBase(root, index, false) {}
};

// Removes the channel when made: the first apply puts it back.
class FBitmap::UndoDelSelection : public FBitmap::UndoNewSelectionBase {
  public:
    UndoDelSelection(FBitmap* root, int32_t index) : UndoNewSelectionBase(root, index, true) {}
};

// A channel was inverted: applying inverts it again.
class FBitmap::UndoRevSelection : public FBitmap::UndoBase {
  public:
    FBitmap* root;
    int32_t index;

    UndoRevSelection(FBitmap* root, int32_t index) : root(root), index(index) {}

    void recordTile(int32_t /*tx*/, int32_t /*ty*/) override {}
    void apply(bool refresh) override;
    void discardData() override {}
    int32_t memorySize() override { return 8; }
};

}  // namespace JQ
