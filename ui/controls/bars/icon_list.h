#pragma once
// A one-row list of 34-pixel icon cells over an icon sheet, scrolled by a scroll bar its owner
// handles. Icon n is the 32 x 32 square at column n mod 16, row n div 16 of the sheet; each cell
// shows its icon on a tool-chip face, the selected one pressed (one pixel further in and one
// pixel smaller). A click selects and tells the parent (bare notification, code 0).

#include <QWidget>
#include <cstdint>
#include <memory>

#include "tools/params/color_value.h"

class QScrollBar;
namespace JQ {
class FBitmap;
}

inline constexpr int kIconCell = 34;
inline constexpr int kIconSide = 32;
inline constexpr int kIconSheetColumns = 16;

class CcIconList : public QWidget {
  public:
    explicit CcIconList(QWidget* parent = nullptr, uint32_t controlId = 0);
    ~CcIconList() override;

    uint32_t controlId() const { return controlId_; }
    // The scroll bar to drive (not owned).
    void setScrollBar(QScrollBar* bar) { scrollBar_ = bar; }
    // The sheet (not owned) and how many of its icons to show; selected >= 0 selects that item
    // and scrolls it into view, a negative one keeps the selection and scrolls to the start.
    // Sets the scroll bar's range and repaints. Answers true.
    bool setItems(JQ::FBitmap* sheet, int32_t count, int32_t selected);
    // Repaints when it changes; answers true.
    bool setFirstVisible(int32_t item);
    int32_t firstVisible() const { return firstVisible_; }
    int32_t selectedItem() const { return selected_; }
    // The colour of the chip faces; they are rebuilt at the next paint.
    void setLabelColor(JQ::ColorSpec colour);

    // Cells across the client width, a partly visible last cell included.
    int32_t visibleCells() const;
    // 0 without a sheet.
    int32_t itemCount() const;
    // -1 for a cell outside the visible cells or without an item.
    int32_t itemAtCell(int32_t cell) const;
    // -1 for an item that does not exist or is not visible.
    int32_t cellOfItem(int32_t item) const;
    // The cell's rectangle over the client height; false and an empty one outside the cells.
    bool cellRect(int32_t cell, QRect& out) const;
    int32_t itemAtPoint(int x, int y) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The cell's picture, 34 x 34: the face with the icon, or white without an item.
    QImage cellImage(int32_t cell);
    // The item's icon on a copy of the face; null when the face or the icon cannot be made.
    std::unique_ptr<JQ::FBitmap> composeCell(int32_t item, bool selected);
    bool iconInSheet(int32_t item) const;

    uint32_t controlId_ = 0;
    JQ::FBitmap* sheet_ = nullptr;
    int32_t firstVisible_ = 0;
    int32_t selected_ = -1;
    QScrollBar* scrollBar_ = nullptr;
    JQ::ColorSpec background_;
    int32_t count_ = 0;
    std::unique_ptr<JQ::FBitmap> selectedFace_;
    std::unique_ptr<JQ::FBitmap> normalFace_;
};
