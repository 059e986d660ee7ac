/*
 * Shows the paths of one bound document as rows and keeps three things in step: the list's current
 * row, the document's currentPath and the rows saved through saveRows. The paths live in the
 * document's root and are read from there by index; without a document or root the count is 0.
 * Adding, inserting and, while a row stays current, removing end in selectPath, which sets
 * currentPath and then tells pathSelected. Thumbnails are built when first updated, keyed by path
 * pointer, and must be dropped when a path leaves.
 */
#include "ui/books/path/cc_book_path_list.h"

#include <QImage>
#include <algorithm>

#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/stroke/view/view_icon.h"
#include "ui/books/path/path_book_rules.h"

using JQ::FStroke::Basis;

namespace {
// Chains drawn per thumbnail in one idle pass.
constexpr int32_t kPathThumbWork = 5;
}  // namespace

// path is only the lookup key and is not owned.
struct CcBookPathList::Thumbnail {
    Basis* path = nullptr;
    std::unique_ptr<JQ::FStroke::ViewIcon> icon;
    QImage image;
};

CcBookPathList::CcBookPathList(QWidget* parent)
    : BookRowList(parent, {.listId = kListId, .shownFlag = true, .nameEditor = true}) {}

CcBookPathList::~CcBookPathList() = default;

int32_t CcBookPathList::count() const {
    return document_ && document_->root ? document_->root->paths.count : 0;
}

// An unlisted or null path gives 0 rather than -1, so the result does not prove that the path is
// listed.
int32_t CcBookPathList::indexOf(const Basis* path) const {
    for (int32_t i = 0; i < count(); ++i)
        if (document_->root->paths[i] == path) return i;
    return 0;
}

Basis* CcBookPathList::pathAt(int32_t index) const {
    return index >= 0 && index < count() ? document_->root->paths[index] : nullptr;
}

QString CcBookPathList::itemName(int32_t index) const {
    const Basis* path = pathAt(index);
    const char* name = path ? path->pathName() : nullptr;
    return QString::fromUtf8(name ? name : "");
}

bool CcBookPathList::itemShown(int32_t index) const {
    const Basis* path = pathAt(index);
    return path && path->shown;
}

void CcBookPathList::toggleShown(int32_t index) {
    if (const Basis* path = pathAt(index)) setPathShown(index, path->shown == 0);
}

void CcBookPathList::renameItem(int32_t index, const QString& name) {
    Basis* path = pathAt(index);
    if (!path) return;
    path->name = JQ::String(name.toUtf8().constData());
    if (documentChanged) documentChanged();
}

void CcBookPathList::rowsMoved() {
    if (document_ && saveRows) saveRows(*document_, currentIndex(), topIndex());
}

void CcBookPathList::setDocument(ZudDocImageState* document) {
    if (document == document_) return;
    // Thumbnails belong to the old document's paths and were made with its width and height.
    icons_.clear();
    document_ = document;
    const int32_t n = count();
    if (n > 0) {
        // A document shown for the first time starts at the path its file made current.
        const auto [savedCurrent, savedTop] =
            savedRows ? savedRows(*document)
                      : std::pair<int32_t, int32_t>{indexOf(document->root->currentPath), 0};
        // The saved rows may no longer fit: with 3 paths, a saved 5 falls back to 0.
        const int32_t current = savedCurrent >= 0 && savedCurrent < n ? savedCurrent : 0;
        resetRows(current, savedTop >= 0 && savedTop < n ? savedTop : 0);
        // What the rows show is the path the document's commands and views take.
        document->root->currentPath = pathAt(current);
        rowsMoved();
    } else {
        resetRows(-1, 0);
    }
    updateNameEditor();
    if (scrollChanged) scrollChanged();
    update();
}

void CcBookPathList::selectPath(int32_t index) {
    if (index < 0 || index >= count()) return;
    document_->root->currentPath = pathAt(index);
    makeCurrent(index);
    if (pathSelected) pathSelected(*document_, document_->root->currentPath);
}

void CcBookPathList::addPath(Basis* path) {
    // The list takes the path over, so with no document to hold it the path is deleted.
    if (!document_ || !document_->root) {
        delete path;
        return;
    }
    if (!path) {
        path = new Basis();
        path->name = JQ::String(::kNewPathName);
    }
    document_->root->addPath(path);  // a path already listed stays where it is
    selectPath(count() - 1);
    if (scrollChanged) scrollChanged();
}

Basis* CcBookPathList::removePath(int32_t index) {
    Basis* path = pathAt(index);
    if (!path) return nullptr;
    // The thumbnail and currentPath let go of the path before the caller gets it, since the caller
    // may delete it.
    dropThumbnail(path);
    if (document_->root->currentPath == path) document_->root->currentPath = nullptr;
    document_->root->removePath(path);
    // count() is already the lower number here, and selectPath below gives the document a new
    // currentPath.
    resetRows(bookrows::currentAfterRemove(index, currentIndex(), count()),
              std::min(topIndex(), scrollMaximum()));
    if (currentIndex() >= 0) selectPath(currentIndex());
    itemsChanged();
    return path;
}

void CcBookPathList::insertPath(int32_t index, Basis* path) {
    if (!path) return;
    if (!document_ || !document_->root) {
        delete path;
        return;
    }
    // With 3 paths, 1 inserts before the second, while -1, 3 and 7 all append at 3.
    const int32_t at = index >= 0 && index < count() ? index : count();
    document_->root->insertPath(at, path);
    selectPath(at);
    if (scrollChanged) scrollChanged();
    update();
}

void CcBookPathList::setPathShown(int32_t index, bool shown) {
    Basis* path = pathAt(index);
    if (!path) return;
    path->setShown(shown ? 1 : 0);
    if (documentChanged) documentChanged();
    repaintRow(index);
}

CcBookPathList::Thumbnail& CcBookPathList::thumbnailOf(Basis* path) {
    for (auto& t : icons_)
        if (t->path == path) return *t;
    auto made = std::make_unique<Thumbnail>();
    made->path = path;
    const int32_t w = document_ && document_->root ? document_->root->width : 0;
    const int32_t h = document_ && document_->root ? document_->root->height : 0;
    made->icon = std::make_unique<JQ::FStroke::ViewIcon>(path, bookrows::kThumbSize,
                                                         bookrows::kThumbSize, w, h);
    icons_.push_back(std::move(made));
    // The entry sits behind a unique_ptr, so this reference survives later growth of the vector.
    return *icons_.back();
}

void CcBookPathList::dropThumbnail(Basis* path) {
    std::erase_if(icons_, [path](const auto& t) { return t->path == path; });
}

bool CcBookPathList::updateThumbnail(int32_t index) {
    Basis* path = pathAt(index);
    if (!path) return false;
    Thumbnail& t = thumbnailOf(path);
    // A zero from render ends the pass only once an image exists, so the first call for a path
    // always makes one.
    if (t.icon->render(kPathThumbWork) == 0 && !t.image.isNull()) return false;
    const JQ::FStroke::ViewIcon& icon = *t.icon;
    t.image = planarThumbnail(icon.picture.data(), icon.width, icon.height);
    return true;
}

// Only looks the image up; the pointer lasts until the thumbnail is dropped or another document is
// bound.
const QImage* CcBookPathList::thumbnailImage(int32_t index) const {
    const Basis* path = pathAt(index);
    for (const auto& t : icons_)
        if (t->path == path) return &t->image;
    return nullptr;
}
