#pragma once
// A tree a command built, handed to the next new document: a dropped image or float, an undo
// snapshot. The new document takes the default page setup at the tree's size.

#include <cstdint>
#include <memory>

#include "engine/tree/root/fbitmap_root.h"

// The tree waits for the next new document, at the resolution given.
void keepTreeForNextDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution);
// Makes the new document of the waiting tree through the host; a tree no document took goes.
// False when there is no tree or no document was made.
bool openPendingDocument();
// Both at once: the tree as a new document.
bool openTreeAsNewDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution);
