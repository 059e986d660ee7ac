#pragma once
// A bitmap brush image made from the selected pixels: inverted so that dark strokes give strong
// coverage, centred on a black square as wide as the selection's longer side, mixed to grey.

#include <memory>

namespace JQ {
class FBitmap;
}

// The 16-bit grey image (side x side, side = the longer side of the selection) of the selection
// content; the content is inverted and moved in the process. Library errors (out of memory)
// pass through with nothing left behind.
std::unique_ptr<JQ::FBitmap> brushImageFromSelection(std::unique_ptr<JQ::FBitmap> selection);
