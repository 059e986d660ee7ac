#include "ui/panel/book/book_box_wiring.h"

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "ui/app/zud_app.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

void bookBoxShow(ZudDocImageState* state) {
    if (CpBookBox* box = CpBookBox::instance()) box->setDocument(state);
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
    if (CZudApp* app = zudApp()) {
        app->idleHooks().advanceThumbnails = bookBoxAdvanceThumbnails;
        app->setAfterFileOpened([] {
            if (CpBookBox* b = CpBookBox::instance()) b->completeLayerThumbnails();
        });
    }
}
