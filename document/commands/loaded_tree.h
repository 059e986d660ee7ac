#pragma once
// Trees loaded from a file for the layer load: which need turning into a document tree, and
// the turning.

#include <memory>

namespace JQ {
class FBitmap;
class FBitmapRoot;
}  // namespace JQ

// False for anything but a root, and for a root of exactly three groups (the design layout).
bool isPlainRootTree(JQ::FBitmap& tree);
// For a tree isPlainRootTree rejected: a bare image becomes the one transparent 8-bit RGB layer
// of a standard tree; the design layout becomes the Zarvo layout; any other root gives null.
std::unique_ptr<JQ::FBitmap> convertLoadedTree(std::unique_ptr<JQ::FBitmap> tree);
