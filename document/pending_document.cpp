/*
 * Parks a tree with its page setup in the shared new-document request, then has the host open a
 * document that takes it from there.
 */
#include "document/pending_document.h"

#include "app/native/page_setup_defaults.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"

void keepTreeForNextDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) {
    if (!tree) return;
    NewDocumentRequest& request = newDocumentRequest();
    request.pendingPageSetup = defaultPageSetup();
    request.pendingPageSetup.imageWidth = tree->width;
    request.pendingPageSetup.imageHeight = tree->height;
    request.pendingPageSetup.imageResolution = resolution;
    // Moved only after its size was read, since the move leaves the pointer null; a tree already
    // waiting is destroyed.
    request.pendingTree = std::move(tree);
    request.pendingResolution = resolution;
}

bool openPendingDocument() {
    const DocHost& host = docHost();
    NewDocumentRequest& request = newDocumentRequest();
    const bool made = request.pendingTree && host.openPendingDocument && host.openPendingDocument();
    // Frees a tree left by a failed opening, so a later new document cannot pick it up.
    request.pendingTree.reset();
    return made;
}

bool openTreeAsNewDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) {
    keepTreeForNextDocument(std::move(tree), resolution);
    return openPendingDocument();
}
