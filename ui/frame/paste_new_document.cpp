/*
 * Turns the clipboard's report of a picture into an empty document for it: the size is checked,
 * then the root is made, then one layer that is named and appended to the root's data group. Only
 * the structure is built; the report carries no pixels.
 */
#include "ui/frame/paste_new_document.h"

#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/storage/archive/layer_archive.h"

bool pastablePicture(const ClipboardPicture& picture) {
    return picture.width > 0 && picture.height > 0 && picture.width <= JQ::kMaxLayerSide &&
           picture.height <= JQ::kMaxLayerSide;
}

int32_t pastedResolution(const ClipboardPicture& picture) {
    return picture.resolution < 1 ? 72 : picture.resolution;
}

std::unique_ptr<JQ::FBitmapRoot> pasteDocumentTree(const ClipboardPicture& picture) {
    if (!pastablePicture(picture)) return nullptr;
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(picture.width, picture.height);
    if (!root) return nullptr;
    const int32_t bits = picture.depth == 16 ? 16 : 8;
    std::unique_ptr<JQ::FBitmap> layer =
        picture.kind == JQ::kindCMYK
            ? createCmykLayer(picture.width, picture.height, false, false, bits)
            : createRgbLayer(picture.width, picture.height, false, false, bits);
    // Points into the tree that root owns, so it is not freed here.
    JQ::FBitmap* data = dataGroupOf(*root);
    if (!layer || !data) return nullptr;
    layer->setName(JQ::String("新規ﾚｲﾔ"));
    // Both null checks come before release(), so an early return still frees the layer and the
    // root.
    data->appendChild(layer.release(), true);
    return root;
}
