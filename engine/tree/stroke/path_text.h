#pragma once
// Text laid along the units of a node's attached path, rendered into the node's pixels over the
// area the path's edits changed, before any pixel of the node is read.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// What the path text needs of the path code above: a new empty path (constructed with 0, 1).
struct PathTextServices {
    FStroke::Basis* (*newEmptyPath)() = nullptr;
};
PathTextServices& pathTextServices();

// Gives the node an empty path and its view when it has none; the path takes the node's lock.
// Raises errNoTileBuffer when no path maker is installed.
void ensureStroke(FBitmap& node);

// Re-renders the text of the units that meet the view's changed area: the area (grown by one
// pixel) is cleared, then each run of glyphs is filled into a coverage plane and composited
// into the node in the run's colour.
void syncStroke(FBitmap& node);

// Installs syncStroke as FBitmapServices::syncStroke.
void installPathText();

}  // namespace JQ
