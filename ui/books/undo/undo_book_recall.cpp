#include "ui/books/undo/undo_book_recall.h"

#include "app/native/page_setup_defaults.h"
#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/pending_document.h"
#include "engine/tree/root/fbitmap_root.h"

bool openSnapshotAsNewDocument(std::unique_ptr<JQ::FBitmap> image) {
    const DocHost& host = docHost();
    if (!image || !host.openPendingDocument || image->width < 1 || image->height < 1) return false;
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(image->width, image->height);
    JQ::FBitmap* data = tree ? dataGroupOf(*tree) : nullptr;
    if (!data) return false;
    // A snapshot holds a document's "Data" group: its layers move over as they are. A snapshot
    // of a single layer becomes the one layer.
    if (image->kind() == JQ::kindGroup || image->kind() == JQ::kindRoot) {
        while (image->childCount() > 0) {
            JQ::FBitmap* child = image->child(0);
            image->removeChild(0, false);
            data->appendChild(child, false);
        }
    } else {
        data->appendChild(image.release(), false);
    }
    return openTreeAsNewDocument(std::move(tree), defaultPageSetup().imageResolution);
}
