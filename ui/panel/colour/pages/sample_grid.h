#pragma once
// A scrollable grid of sample cells over one list model (not owned): click to choose, drag to
// reorder (scrolling while the pointer is above or below), a pop-up of the sample under a resting
// pointer, the right button for the box's menu. Eight visible rows take the small 13 x 12 cells of
// the solid colours, any other count the 34 x 34 cells.

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/panel/colour/pages/sample_list_model.h"

class QScrollBar;

class SampleGrid : public QWidget {
  public:
    static constexpr int kHoverMs = 300;
    static constexpr int kAutoScrollMs = 100;

    SampleGrid(int columns, int visibleRows, QWidget* parent);
    ~SampleGrid() override;

    void setModel(SampleListModel* model);
    SampleListModel* model() const { return model_; }
    void setScrollBar(QScrollBar* bar) { scrollBar_ = bar; }
    // Rows from the count; the bar enabled with the range 0 .. rows - visible rows + 1 (one row
    // past the last full one) while the rows fill the grid, else disabled.
    void updateScroll();

    bool setTopRow(int32_t row);
    // False for an index past the end or the present selection; -1 clears it.
    bool select(int32_t index);
    bool setDropTarget(int32_t index);
    // An index outside the list means the last; false on an empty list.
    bool deleteAt(int32_t index);

    // The sample under a client point, -1 between cells, outside or on an empty cell.
    int32_t hitTest(int x, int y) const;
    // Visible cells run row by row from 0; -1 for no cell.
    int32_t cellAt(int x, int y) const;
    bool cellRect(int32_t cell, QRect& out) const;

    int columns() const { return columns_; }
    int visibleRows() const { return visibleRows_; }
    int32_t rows() const { return rows_; }
    bool popupShown() const { return popup_ != nullptr; }
    void showPopup(bool show);

    // A click chose another sample, or a drag ended on one.
    std::function<void()> onChosen;
    // The right button was released here (global position).
    std::function<void(QPoint)> onMenu;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QSize cellSize() const;
    QSize pitch() const;
    void drawCell(QPainter& painter, int32_t cell) const;
    void autoScroll();
    void hoverElapsed();

    SampleListModel* model_ = nullptr;
    int32_t rows_ = 0;
    QScrollBar* scrollBar_ = nullptr;
    int columns_;
    int visibleRows_;
    QPoint lastPos_;
    bool capturing_ = false;
    QTimer hoverTimer_;       // the pointer rests: the pop-up opens; any move or leaving closes it
    QTimer autoScrollTimer_;  // scrolling while a drag is outside the grid
    std::unique_ptr<QWidget> popup_;
};

// The colour grids: 15 x 8 small cells until set otherwise.
class CcColorSampleList : public SampleGrid {
  public:
    explicit CcColorSampleList(QWidget* parent, int columns = 15, int visibleRows = 8)
        : SampleGrid(columns, visibleRows, parent) {}
};

// The tone grids: always 6 x 3.
class CcToneSampleList : public SampleGrid {
  public:
    explicit CcToneSampleList(QWidget* parent) : SampleGrid(6, 3, parent) {}
};
