/*
 * Shows the listed documents as rows with a title and a thumbnail, and brings a document forward
 * when its row is clicked. The rows are plain pointers that the list does not own, in the order
 * they were added, so a document must be removed before it is destroyed. Thumbnails are looked up
 * by the address of the document's root and have to be dropped while that root still exists.
 */
#include "ui/books/openfile/cc_book_file_list.h"

#include <QMouseEvent>
#include <algorithm>

#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/books/book_page.h"
#include "ui/books/openfile/file_book_rules.h"
#include "ui/books/openfile/file_book_windows.h"

CcBookFileList::CcBookFileList(QWidget* parent)
    : BookRowList(parent, {.listId = kListId, .keepTopOnResize = true}) {}

CcBookFileList::~CcBookFileList() {
    // The roots are alive while their documents are listed; their icons leave them first.
    for (ZudDocImageState* d : rows_)
        if (d->root) thumbnails_.drop(d->root.get());
}

// An index outside the rows gives null, which the item methods below rely on instead of checking
// the range themselves.
ZudDocImageState* CcBookFileList::documentAt(int32_t index) const {
    return index >= 0 && index < count() ? rows_[static_cast<size_t>(index)] : nullptr;
}

int32_t CcBookFileList::indexOf(const ZudDocImageState* document) const {
    const auto it = std::find(rows_.begin(), rows_.end(), document);
    return it == rows_.end() ? -1 : static_cast<int32_t>(it - rows_.begin());
}

void CcBookFileList::addDocument(ZudDocImageState& document) {
    // A document already listed is left where it is, so no document has two rows.
    if (indexOf(&document) >= 0) return;
    rows_.push_back(&document);
    resetRows(0, 0);
    itemsChanged();
}

void CcBookFileList::removeDocument(ZudDocImageState& document) {
    const int32_t index = indexOf(&document);
    if (index < 0) return;
    if (document.root) thumbnails_.drop(document.root.get());
    rows_.erase(rows_.begin() + index);
    // The row is already erased here, so count() is the new number, while currentIndex() still
    // dates from before; currentAfterForget works out the new current row from the two. The scroll
    // position is kept.
    resetRows(filebook::currentAfterForget(currentIndex(), count()), topIndex());
    itemsChanged();
}

bool CcBookFileList::selectDocument(const ZudDocImageState* document) {
    const int32_t index = indexOf(document);
    if (index < 0) return false;
    makeCurrent(index);
    return true;
}

QString CcBookFileList::itemName(int32_t index) const {
    const ZudDocImageState* d = documentAt(index);
    if (!d || !d->document) return {};
    return QString::fromStdString(filebook::rowTitle(d->document->GetTitle()));
}

void CcBookFileList::clickItem(int32_t index) {
    ZudDocImageState* d = documentAt(index);
    if (!d) return;
    makeCurrent(index);
    // The row becomes current even when no window hook is set.
    if (const auto& bring = fileBookWindows().bringToFront) bring(*d);
}

void CcBookFileList::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, and the focus leaves only afterwards.
    BookRowList::mouseReleaseEvent(event);
    // A click anywhere, below the rows included, gives the focus back.
    BookPage::giveFocusBack();
}

// False for a row without a document or root, which then has no picture either.
bool CcBookFileList::updateThumbnail(int32_t index) {
    ZudDocImageState* d = documentAt(index);
    return d && d->root && thumbnails_.update(*d->root);
}

const QImage* CcBookFileList::thumbnailImage(int32_t index) const {
    const ZudDocImageState* d = documentAt(index);
    return d && d->root ? thumbnails_.image(d->root.get()) : nullptr;
}
