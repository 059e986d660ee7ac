/*
 * Builds the path book page and connects it to macro playback, undo and the book box. The
 * dispatcher and the PathBook hooks go into shared places that can outlast the page, so they hold
 * a QPointer, which turns null when the page is destroyed.
 */
#include "ui/books/path/path_book_page.h"

#include <QPointer>

#include "engine/bitmap/node/fbitmap_links.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/frame/frame_book_shell.h"

BookBoxPage makePathBookPage(QWidget* parent) {
    auto* page = new CpBookPathBox(parent);
    QPointer<CpBookPathBox> live(page);
    installMacroDispatcher(kMacroPathBook, [live](int32_t code, bool showDialog, bool writeBack,
                                                  std::span<uint8_t> block) {
        return live ? live->replay(code, showDialog, writeBack, block) : kMacroPlayNotApplicable;
    });
    // Undo and redo of a path record reach the list of the document the page shows.
    FrameBookShell::PathBook& book = FrameBookShell::pathBook();
    book.take = [live](int32_t index) -> JQ::FStroke::Basis* {
        return live ? live->list().removePath(index) : nullptr;
    };
    // The hook takes the path over in either case: the list gets it, or it is deleted when the
    // page is gone.
    book.insert = [live](int32_t index, JQ::FStroke::Basis* path) {
        if (live)
            live->list().insertPath(index, path);
        else
            delete path;
    };
    BookBoxPage made;
    made.widget = page;
    // These hooks hold the bare pointer, so they must not be called once the page is destroyed.
    made.hooks.setDocument = [page](ZudDocImageState* document) { page->setDocument(document); };
    made.hooks.refreshIdle = [page](int32_t budget) { return page->refreshIdle(budget) ? 1 : 0; };
    made.hooks.toolChanged = [page](int32_t toolId) { page->onToolChanged(toolId); };
    return made;
}
