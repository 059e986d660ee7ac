#pragma once
// The layer book's row list: the shown folder's children as 37-pixel rows, top of the stack first,
// with the in-row controls over the current row, the mouse (visibility and protection boxes, row
// drags with their indicators, folder drops), the blend-mode menu, the tree events and the idle
// thumbnail refresh. Its per-document state (folder, current index, scroll) is the document's.

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_notify.h"

class CLayerNameBox;
class CLayerOpequeBox;
class CRopButton;
class UZudCustomSimpleSlider;
class QPushButton;
class UZudEleLayer;
class ZudDocImageState;

class CEleLayerView : public QWidget, public platform::NotifyReceiver {
  public:
    static constexpr int kControlId = 1009;
    static constexpr int kSliderId = 1811;
    static constexpr int kNameFieldId = 1812;
    static constexpr int kOpacityFieldId = 1813;
    static constexpr int kBlendId = 1814;  // the drop button and the mode display
    static constexpr int kAdjustmentId = 1815;
    static constexpr int kDragTimerId = 1;
    static constexpr int kDragTimerPeriodMs = 150;
    // The indicators are 280 pixels wide whatever the list's width.
    static constexpr int kIndicatorLength = 280;

    CEleLayerView(UZudEleLayer& page, QWidget* parent);
    ~CEleLayerView() override;

    void createControls();
    void setDocument(ZudDocImageState* document);
    void selectRow(int32_t index);
    void setCurrentRow(int32_t index);
    void openFolder(JQ::FBitmap* folder, JQ::FBitmap* layer);
    void setTopRow(int32_t top);
    // Idle refresh: the deferred full refresh, else at most one thumbnail; true when drawn.
    bool updateRows(int32_t budget);
    void loadRowControls();

    static JQ::FBitmap* childAt(const JQ::FBitmap* folder, int32_t index);
    static int32_t childCount(const JQ::FBitmap* folder);

    void onChildAppended(JQ::FBitmap* folder);
    void onChildInserted(JQ::FBitmap* folder, int32_t index);
    // Sent while the child is still in the folder.
    void onChildRemoved(JQ::FBitmap* folder, int32_t index);

    // Menu position of the layer's blend mode; 0 for a layer that is not a pixel layer.
    static int blendMenuIndex(const JQ::FBitmap* layer);
    void dropBlendMenu();
    void runBlendCommand(uint32_t command);
    void editAdjustmentLayer();

    // The thumbnail cache of a layer, made and registered on first use.
    JQ::FBitmap::CacheIcon* iconOf(JQ::FBitmap* layer);
    // Unregisters and drops the caches of the folder's subtree, the folder last.
    void releaseIcons(JQ::FBitmap* folder);
    size_t iconCount() const { return icons_.size(); }

    ZudDocImageState* document() const { return document_; }
    JQ::FBitmap* shownFolder() const { return folder_; }
    JQ::FBitmap* currentLayer() const { return childAt(folder_, current_); }
    JQ::FBitmap* referenceLayer() const { return reference_; }
    // Sets or clears the reference layer, tells the tools and repaints the rows.
    void setReferenceLayer(JQ::FBitmap* layer);
    int32_t topRow() const { return top_; }
    int32_t currentIndex() const { return current_; }
    bool refreshPending() const { return deferredRefresh_; }
    bool dragging() const { return pressed_; }

    CLayerNameBox* nameField() const { return nameField_; }
    CLayerOpequeBox* opacityField() const { return opacityField_; }
    UZudCustomSimpleSlider* slider() const { return slider_; }
    QPushButton* blendDropButton() const { return blendDrop_; }
    CRopButton* blendDisplay() const { return blendDisplay_; }
    QPushButton* adjustmentButton() const { return adjustment_; }
    QWidget* insertionLine() const { return indicators_[0]; }
    // Top, bottom, left, right.
    QWidget* folderFrameEdge(int edge) const { return indicators_[1 + edge]; }
    QMenu* blendMenu() const { return blendMenu_.data(); }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    int32_t count() const { return childCount(folder_); }
    // The row's layer is current again when it is the one that left as the current layer.
    void becomeCurrentIfBack(int32_t index);
    int32_t rowIndexAtY(int32_t y) const;
    void drawRow(QPainter& painter, int32_t index, int32_t y);
    void drawThumbnail(QPainter& painter, JQ::FBitmap& layer, int32_t y);
    void repaintRowOf(int32_t index);
    void hideRowControls();
    void placeRowControls();
    void showRowControls();
    void refreshRowControls();
    void onNameEdited();
    void onOpacityEdited();
    void startDrag(int32_t index, int32_t visibilityIndex);
    void showMoveIndicators(QPoint p);
    void hideIndicators();
    void showInsertionLine(int32_t y);
    void showFolderFrame(int32_t rowTop);
    void finishRowDrag(QPoint p);
    void moveLayer(int32_t source, int32_t destination, JQ::FBitmap* into);
    void setEngineTarget(int32_t index);
    void showChannelLayer(ZudDocImageState* document, int32_t index);
    void refreshCaption();
    void unregisterIconsOf(JQ::FBitmap& layer);

    UZudEleLayer& page_;
    CLayerNameBox* nameField_ = nullptr;
    UZudCustomSimpleSlider* slider_ = nullptr;
    CLayerOpequeBox* opacityField_ = nullptr;
    QPushButton* blendDrop_ = nullptr;
    QPushButton* adjustment_ = nullptr;
    CRopButton* blendDisplay_ = nullptr;
    ZudDocImageState* document_ = nullptr;
    JQ::FBitmap* folder_ = nullptr;
    JQ::FBitmap* reference_ = nullptr;
    // The current layer when it left the shown folder (an undo of its adding, a deletion): when
    // the same layer comes back (redo, undo), it is current again. Compared, never used.
    const JQ::FBitmap* leftAsCurrent_ = nullptr;
    int32_t top_ = 0;
    int32_t current_ = 0;
    bool pressed_ = false;
    int32_t visibilityDragIndex_ = -1;  // -1: a row drag
    std::vector<std::unique_ptr<JQ::FBitmap::CacheIcon>> icons_;
    bool deferredRefresh_ = false;
    int32_t dragSource_ = 0;
    QWidget* indicators_[5] = {};
    bool loading_ = false;  // the controls are being filled from the layer, not edited
    int dragTimer_ = 0;
    QPoint lastPointer_;
    QPointer<QMenu> blendMenu_;
};
