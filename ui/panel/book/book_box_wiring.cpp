#include "ui/panel/book/book_box_wiring.h"

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "ui/app/zud_app.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

void bookBoxShow(ZudDocImageState* state) {
    CpBookBox* box = CpBookBox::instance();
    if (!box) return;
    box->setDocument(state);
    box->setActiveDocumentBusy(state && state->document && state->document->isBusy());
}

// A document became busy or free: the books follow the active one.
void bookBoxFollowBusy() {
    CpBookBox* box = CpBookBox::instance();
    if (!box) return;
    CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
    box->setActiveDocumentBusy(doc && doc->isBusy());
}

void bookBoxForget(ZudDocImageState& state) {
    if (CpBookBox* box = CpBookBox::instance()) box->forgetDocument(state);
}

void bookBoxRefreshLayers(ZudDocImageState&, int32_t row) {
    if (CpBookBox* box = CpBookBox::instance()) box->refreshLayerBook(row);
}

// The active document's thumbnails with the idle budget; with none, or a busy one, only the undo
// book when its tab is current.
bool bookBoxAdvanceThumbnails() {
    CpBookBox* box = CpBookBox::instance();
    if (!box) return false;
    CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
    if ((doc && doc->busy == 0) || box->currentTab() == kUndoBookTab)
        return box->forwardToCurrentPage(kBookIdleBudgetMs) != 0;
    return false;
}

}  // namespace

void connectBookBox() {
    DocHost& host = docHost();
    host.showInBooks = bookBoxShow;
    host.forgetInBooks = bookBoxForget;
    host.refreshLayerBook = bookBoxRefreshLayers;
    host.busyChanged = bookBoxFollowBusy;
    if (CZudApp* app = zudApp()) {
        app->idleHooks().advanceThumbnails = bookBoxAdvanceThumbnails;
        // A file handed over that is open already activates its document, which may be busy:
        // its tiles are not read while a worker writes them.
        app->setAfterFileOpened([] {
            CZudDoc* doc = docHost().activeDocument ? docHost().activeDocument() : nullptr;
            if (doc && doc->isBusy()) return;
            if (CpBookBox* b = CpBookBox::instance()) b->completeLayerThumbnails();
        });
    }
}
