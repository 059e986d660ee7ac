#pragma once
// Adding to the document's layer tree above the current layer: a pixel layer in the document's
// colour model and depth, its insertion through the painting engine (so it is undoable), and the
// two additions other commands build on, a new transparent layer and a display mask.

#include <cstdint>
#include <memory>

namespace JQ {
class FBitmap;
}
class ZudDocImageState;

// A pixel layer of the size in the document's model (CMYK or RGB) and depth (8 or 16 bits),
// with or without an opacity plane (cleared to 0); null when it cannot be made.
std::unique_ptr<JQ::FBitmap> makeDocumentLayer(const ZudDocImageState& state, int32_t width,
                                               int32_t height, bool withOpacity);

// Inserts the layer into the document's current folder directly above the current layer, as one
// undo step of the painting engine; answers its index, or -1 when nothing was inserted.
int32_t insertAboveCurrent(ZudDocImageState& state, std::unique_ptr<JQ::FBitmap> layer);

// A transparent layer named "新規ﾚｲﾔ" above the current one, made current (the engine's target)
// with the layer book following; kCommandDone, or kCommandNotApplicable when none was added.
int addNewLayer(ZudDocImageState& state);

// An empty text layer named "新規文字ﾚｲﾔ" above the current one, made current as addNewLayer's
// is; kCommandDone, or kCommandNotApplicable when none was added.
int addTextLayer(ZudDocImageState& state);

// Gives the current pixel layer a display mask that shows everything; the record joins an open
// undo group. kCommandDone, or kCommandNotApplicable (no pixel layer, or it has a mask).
int addMask(ZudDocImageState& state);
