#pragma once
// The channel book's row list: the composite, the colour planes and the display mask of the
// layer the layer book shows, as 37-pixel rows with a visibility box and a thumbnail each. The
// current row is the document's current channel; the thumbnails are views of the planes and are
// released whenever the shown layer changes or a row goes away.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"

class UZudEleChannel;
class ZudDocImageState;

class CEleChannelView : public QWidget {
  public:
    static constexpr int kControlId = 1373;

    CEleChannelView(UZudEleChannel& page, QWidget* parent);
    ~CEleChannelView() override;

    // Shows the child at the index of the document's current folder (nothing for no document).
    void setLayer(ZudDocImageState* document, int32_t index);
    void selectRow(int32_t row);
    void setTopRow(int32_t row);
    // The deferred refresh, else at most one thumbnail brought up to date; always true.
    bool updateIcons(int32_t budget);
    // After an undo or redo attached a display mask again.
    void onMaskAttached(JQ::FBitmap* layer);
    // Before the row's plane leaves the layer.
    void onMaskDetached(JQ::FBitmap* layer, int32_t row);

    int32_t channelCount() const;
    JQ::FBitmap* currentChannel() const;
    ZudDocImageState* document() const { return document_; }
    JQ::FBitmap* shownLayer() const { return layer_; }
    int32_t layerIndex() const { return layerIndex_; }
    int32_t topRow() const { return top_; }
    int32_t currentRow() const { return current_; }
    bool refreshPending() const { return deferredRefresh_; }
    size_t iconCount() const { return icons_.size(); }

    // Toggles the row's plane visibility and marks the document modified.
    void toggleVisibility(int32_t row);
    // The document state takes (layer index, current row) as its target again.
    void reapplyTarget();
    void repaintCell(int32_t row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t rowAtY(int32_t y) const { return top_ + y / 37; }
    void drawRow(QPainter& painter, int32_t row, int32_t y);
    void drawThumbnail(QPainter& painter, JQ::FBitmap& plane, int32_t y);
    JQ::FBitmap::CacheIcon* iconOf(JQ::FBitmap* plane);
    void releaseIcons();
    void dropIconOf(JQ::FBitmap* plane);
    void repaintRow(int32_t row);

    UZudEleChannel& page_;
    ZudDocImageState* document_ = nullptr;
    JQ::FBitmap* layer_ = nullptr;
    int32_t top_ = 0;
    int32_t current_ = 0;
    bool pressed_ = false;
    int32_t visibilityDragRow_ = -1;  // -1: a plain press
    std::vector<std::unique_ptr<JQ::FBitmap::CacheIcon>> icons_;
    bool deferredRefresh_ = false;  // a channel row went away; the next idle refresh redraws all
    int32_t layerIndex_ = 0;
};
