/*
 * A group record forwards undo, redo and size to its children, while a drawing record owns one
 * engine list and applies it. canMerge asks that list whether it can take in the later record's
 * list, and merge moves it over.
 */
#include "books/undo/undo_base.h"

#include <utility>

#include "books/shell/book_clock.h"
#include "engine/tree/undo/undo_list.h"

UZudUndoBase::UZudUndoBase() : createdAt_(books::clockMilliseconds()) {}

void UZudUndoArray::append(std::unique_ptr<UZudUndoBase> record) {
    if (record) children_.push_back(std::move(record));
}

void UZudUndoArray::undo() {
    // Later children may build on what earlier ones changed, so the newest goes back first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->undo();
}

void UZudUndoArray::redo() {
    for (auto& child : children_) child->redo();
}

int64_t UZudUndoArray::size() const {
    int64_t total = 0;
    for (const auto& child : children_) total += child->size();
    return total;
}

UZudUndoDraw::UZudUndoDraw(JQ::FBitmap::UndoAry* list) : list_(list) {
    if (list_) setSize(list_->memorySize());
}

UZudUndoDraw::~UZudUndoDraw() {
    delete list_;
}

void UZudUndoDraw::undo() {
    if (list_) list_->apply(true);
}

bool UZudUndoDraw::canMerge(UZudUndoBase& next) {
    auto* later = dynamic_cast<UZudUndoDraw*>(&next);
    return list_ && later && later->list_ && list_->canAbsorb(later->list_);
}

void UZudUndoDraw::merge(UZudUndoBase& next) {
    auto* later = dynamic_cast<UZudUndoDraw*>(&next);
    // Without both lists nothing moves, and each record still deletes its own.
    if (!list_ || !later || !later->list_) return;
    // absorb deletes the emptied list it was given.
    list_->absorb(std::exchange(later->list_, nullptr));
}
