#pragma once
// Draws the coverage into one selection channel of the root: new, add (screen), subtract
// (inverse multiply) or intersect. Shift and Control choose add, subtract or intersect when the
// tool is in new mode. A stroke that drew nothing deselects at end.

#include <cstdint>

#include "engine/pinsel/compose.h"

namespace JQ::Pinsel {

enum SelectionMode : int32_t {
    selectNew = 0,
    selectAdd = 1,
    selectSubtract = 2,
    selectIntersect = 3
};

class ComposeSelection : public Compose {
  public:
    int32_t channel = 0;
    int32_t selectionMode = selectNew;  // the tool's mode
    int32_t effectiveMode = selectNew;  // for the current stroke
    uint8_t drawn = 0;
    int32_t featherRadius = 0;

    bool allowsMoveShortcut(Engine& engine) override;
    bool begin(DocImageState* doc, Engine& engine) override;
    void apply(DocImageState* doc, Engine& engine, FBitmap* coverage, const BoundRect* clip,
               int32_t reserved, int32_t providerArg) override;
    void end(DocImageState* doc, Engine& engine) override;
    // The root's channel of its index, created first when missing.
    FBitmap* targetFor(Engine& engine) override;
    void setRecorder(Engine& engine, FBitmap::UndoBase* recorder) override;
};

}  // namespace JQ::Pinsel
