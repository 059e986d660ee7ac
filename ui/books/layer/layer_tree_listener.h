#pragma once
// Passes the document tree's structure changes (a child inserted, appended or about to be
// removed, also by Undo and Redo) to the layer book's rows, so the current row and the engine's
// target never stay on a layer that has left the tree.

#include <QPointer>

#include "document/cwb_stat.h"
#include "ui/books/layer/ele_layer_view.h"

class LayerTreeListener : public LayerBookListener {
  public:
    // Installs itself as the documents' listener; the destructor takes itself out again.
    explicit LayerTreeListener(CEleLayerView& rows);
    ~LayerTreeListener() override;
    LayerTreeListener(const LayerTreeListener&) = delete;
    LayerTreeListener& operator=(const LayerTreeListener&) = delete;

    void childInserted(JQ::FBitmap& container, int32_t index) override;
    void rowsChanged(JQ::FBitmap& container) override;
    void childRemoved(JQ::FBitmap& container, int32_t index) override;

  private:
    QPointer<CEleLayerView> rows_;  // gone first when the page is destroyed
};
