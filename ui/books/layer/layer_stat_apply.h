#pragma once
// What the layer properties command does to a layer once the dialog is confirmed: each applied
// attribute that differs from the layer's changes, as far as the layer's kind carries it.

namespace JQ {
class FBitmap;
}
struct LayerStatRecord;

// True when at least one attribute changed.
bool applyLayerStat(const LayerStatRecord& record, JQ::FBitmap& layer);
