/*
 * Backs a row list with a layer group it owns: a row's name, shown flag and thumbnail belong to
 * the child at the same index. Adding and removing change the group, then the current row, then
 * call itemsChanged. Row lookups pass through scrapAt, which turns an index out of range into
 * null, so calls for a missing row do nothing or return an empty value.
 */
#include "ui/books/scrap/cc_book_scrap_list.h"

#include "app/tree/tree_builders.h"
#include "engine/tree/root/fbitmap_group.h"
#include "ui/books/rowlist/book_row_rules.h"

namespace {
// The group is never drawn; its size only has to be a valid one.
constexpr int32_t kScrapGroupSide = 16;
}  // namespace

CcBookScrapList::CcBookScrapList(QWidget* parent)
    : BookRowList(parent, {.listId = kListId, .shownFlag = true, .nameEditor = true}),
      group_(createGroup(kScrapGroupSide, kScrapGroupSide)) {}

CcBookScrapList::~CcBookScrapList() {
    // Last to first, each scrap's thumbnail before the scrap.
    for (int32_t i = count() - 1; i >= 0; --i) {
        JQ::FBitmap* scrap = group_->child(i);
        thumbnails_.drop(scrap);
        // Going down keeps the indices still to visit valid, and the child leaves the group before
        // its delete.
        group_->removeChild(i, false);
        delete scrap;
    }
}

int32_t CcBookScrapList::count() const {
    return group_ ? group_->childCount() : 0;
}

JQ::FBitmap* CcBookScrapList::scrapAt(int32_t index) const {
    return index >= 0 && index < count() ? group_->child(index) : nullptr;
}

QString CcBookScrapList::itemName(int32_t index) const {
    const JQ::FBitmap* scrap = scrapAt(index);
    return scrap ? QString::fromUtf8(scrap->name.c_str()) : QString();
}

bool CcBookScrapList::itemShown(int32_t index) const {
    const JQ::FBitmap* scrap = scrapAt(index);
    return scrap && scrap->visible;
}

void CcBookScrapList::toggleShown(int32_t index) {
    if (const JQ::FBitmap* scrap = scrapAt(index)) setScrapShown(index, !scrap->visible);
}

void CcBookScrapList::renameItem(int32_t index, const QString& name) {
    if (JQ::FBitmap* scrap = scrapAt(index)) scrap->setName(JQ::String(name.toUtf8().constData()));
}

bool CcBookScrapList::addScrap(JQ::FBitmap* layer) {
    if (!layer || !group_) return false;
    group_->appendChild(layer, false);
    // The new scrap is already in the group as its last child, so count() - 1 is its index.
    selectScrap(count() - 1);
    itemsChanged();
    return true;
}

bool CcBookScrapList::removeScrap(JQ::FBitmap* layer, bool deleteIt) {
    int32_t index = -1;
    for (int32_t i = 0; i < count(); ++i)
        if (group_->child(i) == layer) index = i;
    if (index < 0) return false;
    // The icon is a view of the layer, so it goes while the layer still lives, also when the
    // caller takes the layer back.
    thumbnails_.drop(layer);
    group_->removeChild(index, false);
    if (deleteIt) delete layer;
    // currentIndex() is still the row from before the removal, while count() is already one less.
    resetRows(bookrows::currentAfterRemove(index, currentIndex(), count()), topIndex());
    itemsChanged();
    return true;
}

void CcBookScrapList::selectScrap(int32_t index) {
    makeCurrent(index);
}

void CcBookScrapList::setScrapShown(int32_t index, bool shown) {
    JQ::FBitmap* scrap = scrapAt(index);
    if (!scrap) return;
    scrap->setVisible(shown);
    repaintRow(index);
}

bool CcBookScrapList::updateThumbnail(int32_t index) {
    JQ::FBitmap* scrap = scrapAt(index);
    return scrap && thumbnails_.update(*scrap);
}

const QImage* CcBookScrapList::thumbnailImage(int32_t index) const {
    return thumbnails_.image(scrapAt(index));
}
