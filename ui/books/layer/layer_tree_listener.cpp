/*
 * Relays tree changes to the row view and does nothing once that view is gone, because the
 * QPointer then reads null; the registration lasts as long as the object does.
 */
#include "ui/books/layer/layer_tree_listener.h"

LayerTreeListener::LayerTreeListener(CEleLayerView& rows) : rows_(&rows) {
    setLayerBookListener(this);
}

LayerTreeListener::~LayerTreeListener() {
    setLayerBookListener(nullptr);
}

void LayerTreeListener::childInserted(JQ::FBitmap& container, int32_t index) {
    if (rows_) rows_->onChildInserted(&container, index);
}

void LayerTreeListener::rowsChanged(JQ::FBitmap& container) {
    if (rows_) rows_->onChildAppended(&container);
}

void LayerTreeListener::childRemoved(JQ::FBitmap& container, int32_t index) {
    if (rows_) rows_->onChildRemoved(&container, index);
}
