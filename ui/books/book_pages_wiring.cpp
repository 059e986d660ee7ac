#include "ui/books/book_pages_wiring.h"

#include <QPointer>

#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/layers/layer_adding.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "ui/books/book_page_host.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_tree_listener.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/openfile/file_book_windows.h"
#include "ui/books/path/path_book_page.h"
#include "ui/books/scrap/cp_book_scrap_box.h"
#include "ui/books/select/uzud_ele_select.h"
#include "ui/books/undo/uzud_ele_undo.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/zud_view.h"

namespace {

// A book's recorded steps replay on the page while it lives; without it they do not apply.
template <typename Page>
void installBookReplay(int32_t kind, Page* page) {
    QPointer<Page> live(page);
    installMacroDispatcher(kind, [live](int32_t code, bool showDialog, bool writeBack,
                                        std::span<uint8_t> block) {
        return live ? live->replay(code, showDialog, writeBack, block) : kMacroPlayNotApplicable;
    });
}

// The channel book the program built, while it lives: the layer book shows the chosen layer's
// channels in it.
QPointer<UZudEleChannel>& programChannelPage() {
    static QPointer<UZudEleChannel> page;
    return page;
}

BookBoxPage makeLayerBookPage(QWidget* parent) {
    auto* page = new UZudEleLayer(parent);
    installBookReplay(kMacroLayerBook, page);
    // The tree's structure changes reach the rows while this page lives.
    auto* listener = new LayerTreeListener(page->rows());
    QObject::connect(page, &QObject::destroyed, [listener] { delete listener; });
    BookBoxPage made;
    made.widget = page;
    BookBoxPageHooks& hooks = made.hooks;
    hooks.setDocument = [page](ZudDocImageState* document) { page->setDocument(document); };
    hooks.refreshIdle = [page](int32_t budget) { return page->refreshIdle(budget) ? 1 : 0; };
    hooks.toolChanged = [page](int32_t toolId) { page->onToolChanged(toolId); };
    hooks.beforeShow = [page] {
        CEleLayerView& rows = page->rows();
        if (!rows.document()) return;
        rows.selectRow(rows.currentIndex());
        // The layer's own row of the channel book is current again.
        if (UZudEleChannel* channels = programChannelPage()) channels->rows().selectRow(0);
    };
    hooks.refreshRows = [page](int32_t row) {
        CEleLayerView& rows = page->rows();
        if (!rows.document()) return;
        rows.selectRow(row >= 0 ? row : rows.currentIndex());
        page->refreshPage();
        if (const auto& caption = bookPageHost().refreshCaption) caption();
    };
    hooks.completeThumbnails = [page] {
        CEleLayerView& rows = page->rows();
        rows.repaint();
        // Each pass finishes one row's thumbnail; the bound keeps a row that never settles from
        // holding the program.
        const int32_t passes = CEleLayerView::childCount(rows.shownFolder()) + 2;
        for (int32_t i = 0; i < passes && rows.updateRows(BookPage::kOpenBudgetMs); ++i) {
        }
    };
    return made;
}

// A page that needs only the common contract: the document, the idle refresh and tool changes.
template <typename Page, int32_t Kind>
BookBoxPage makePlainBookPage(QWidget* parent) {
    auto* page = new Page(parent);
    installBookReplay(Kind, page);
    BookBoxPage made;
    made.widget = page;
    made.hooks.setDocument = [page](ZudDocImageState* document) { page->setDocument(document); };
    made.hooks.refreshIdle = [page](int32_t budget) { return page->refreshIdle(budget) ? 1 : 0; };
    made.hooks.toolChanged = [page](int32_t toolId) { page->onToolChanged(toolId); };
    return made;
}

BookBoxPage makeChannelBookPage(QWidget* parent) {
    BookBoxPage made = makePlainBookPage<UZudEleChannel, kMacroChannelBook>(parent);
    programChannelPage() = static_cast<UZudEleChannel*>(made.widget);
    return made;
}

// The open-file book also forgets a document that closes or gives up its tree.
BookBoxPage makeFileBookPage(QWidget* parent) {
    BookBoxPage made = makePlainBookPage<CpBookFileBox, kMacroFileBook>(parent);
    auto* page = static_cast<CpBookFileBox*>(made.widget);
    made.hooks.forgetDocument = [page](ZudDocImageState& document) {
        page->removeDocument(document);
    };
    return made;
}

}  // namespace

void installBookPages() {
    setBookBoxPageMaker(kLayerBookTab, makeLayerBookPage);
    setBookBoxPageMaker(kChannelBookTab, makeChannelBookPage);
    setBookBoxPageMaker(kPathBookTab, makePathBookPage);
    setBookBoxPageMaker(kSelectionBookTab, makePlainBookPage<UZudEleSelect, kMacroSelectBook>);
    setBookBoxPageMaker(kUndoBookTab, makePlainBookPage<UZudEleUndo, kMacroUndoBook>);
    setBookBoxPageMaker(kScrapBookTab, makePlainBookPage<CpBookScrapBox, kMacroScrapBook>);
    setBookBoxPageMaker(kRecorderBookTab, makeRecorderBookPage);
    setBookBoxPageMaker(kFileBookTab, makeFileBookPage);
    installFileBookWindows();
    BookPageHost& host = bookPageHost();
    if (!host.restoreMainFocus) host.restoreMainFocus = restoreMainFocus;
    // A layer chosen or renamed in a book shows in the captions of the active document's views.
    if (!host.refreshCaption)
        host.refreshCaption = [] {
            const DocHost& documents = docHost();
            CZudDoc* active = documents.activeDocument ? documents.activeDocument() : nullptr;
            if (active && documents.tellViews)
                documents.tellViews(active->state, DocViewEvent::nameChanged);
        };
    // The layer book's reference layer reaches every tool of the command panel that reads one.
    if (!host.setReferenceForAll)
        host.setReferenceForAll = [](JQ::FBitmap* reference) {
            getCommandPanel().setReferenceForAll(reference);
        };
    // The layer chosen in the layer book shows its channels in the channel book.
    if (!host.showChannelLayer)
        host.showChannelLayer = [](ZudDocImageState* document, int32_t index) {
            if (UZudEleChannel* channels = programChannelPage())
                channels->rows().setLayer(document, index);
        };
    // Each document keeps its own reference layer; the layer book takes it back on showing it.
    if (!host.referenceLayerOf)
        host.referenceLayerOf = [](ZudDocImageState& document) { return document.referenceLayer; };
    // The Edit and Select commands that add a layer or a mask do it as the layer book does.
    EditBookHooks& edit = editBookHooks();
    edit.addNewLayer = [](CZudView& view) {
        auto* state = dynamic_cast<ZudDocImageState*>(view.getDocState());
        return state ? addNewLayer(*state) : kCommandNotApplicable;
    };
    edit.addMask = [](CZudView& view) {
        if (auto* state = dynamic_cast<ZudDocImageState*>(view.getDocState())) addMask(*state);
    };
}
