#pragma once
// Recall of an undo-book snapshot: its image becomes a new untitled document of its size, with
// the snapshot's layers as the document's layers.

#include <memory>

namespace JQ {
class FBitmap;
}

// False when no document could be made (the program cannot open one, or the image is empty).
bool openSnapshotAsNewDocument(std::unique_ptr<JQ::FBitmap> image);
