#pragma once
// Paste into a new document (33101): the clipboard's picture, as the painting engine reports it,
// becomes a document of its size with one layer "新規ﾚｲﾔ", into which the picture is pasted.

#include <cstdint>
#include <memory>

#include "engine/tree/root/fbitmap_root.h"

// What the clipboard query reports of its picture.
struct ClipboardPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t resolution = 0;  // dots per inch; below 1 stands for 72
    int32_t depth = 8;       // bits per channel
    int32_t kind = 8;        // the layer kind: 13 CMYK, anything else RGB
};

// Both sides from 1 to the program's largest canvas side: a picture the clipboard reports larger
// (its header is another program's) makes no document.
bool pastablePicture(const ClipboardPicture& picture);
// The resolution the new document takes.
int32_t pastedResolution(const ClipboardPicture& picture);
// The document tree with its one layer in "Data": CMYK for kind 13, else RGB; 16 bits when the
// clipboard reports 16, else 8. Null for a picture that is not pastable or when a part cannot be
// made.
std::unique_ptr<JQ::FBitmapRoot> pasteDocumentTree(const ClipboardPicture& picture);
