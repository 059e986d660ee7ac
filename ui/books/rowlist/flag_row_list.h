#pragma once
// The row list the selection and undo books share: a group's children as 37-pixel rows with a
// flag box (the child's visibility), a 32 x 32 thumbnail and a name edited in place over the
// current row. Flags drag over rows; deleting a row moves the current one as the books expect.
// Rows, thumbnails and flag bitmaps are those of the path, scrap and open-file lists; what
// stays here differs from them: the flag is pressed (and dragged) rather than clicked, the
// editor commits when done rather than on every key, and scrolling and deleting follow the
// selection and undo books' own rules (flag_rows.h).

#include <QWidget>
#include <cstdint>
#include <functional>

#include "engine/bitmap/node/fbitmap.h"
#include "ui/books/rowlist/layer_thumbnails.h"

class QLineEdit;

class FlagRowList : public QWidget {
  public:
    // The rename edit's id and its place over the current row (x 60, y + editTop, client width
    // - widthLess wide, editHeight high).
    struct EditPlace {
        int id;
        int editTop;
        int widthLess;
        int editHeight;
    };

    FlagRowList(QWidget* parent, int controlId, EditPlace edit);
    ~FlagRowList() override;

    // Takes the group (or none) and the current row (-1: none); the old rows' icons go.
    void setGroup(JQ::FBitmap* group, int32_t current);
    void selectRow(int32_t row);
    void setTopRow(int32_t row);
    // The pending relayout, else at most one thumbnail redrawn; true when something was drawn.
    bool refresh(int32_t budget);
    // Bookkeeping before the row leaves the group: its icon, the edit, the current row.
    void forgetRow(int32_t row);
    // Commits the edit's text as the current row's name.
    void commitName();
    void toggleFlag(int32_t row);

    JQ::FBitmap* group() const { return group_; }
    int32_t count() const { return group_ ? group_->childCount() : 0; }
    JQ::FBitmap* rowAt(int32_t row) const;
    int32_t topRow() const { return top_; }
    int32_t currentRow() const { return current_; }
    bool relayoutPending() const { return relayout_; }
    QLineEdit* renameEdit() const { return edit_; }
    size_t iconCount() const { return thumbnails_.size(); }

    // Told after a flag changed (by click, drag or command) and after the current row changed.
    std::function<void()> flagChanged;
    std::function<void(int32_t)> currentChanged;
    // Told when the list wants its scroll bar brought up to date.
    std::function<void()> scrollChanged;
    // A right click: the menu at the global point.
    std::function<void(QPoint)> contextMenu;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t rowAtY(int32_t y) const { return top_ + y / 37; }
    void drawRow(QPainter& painter, int32_t row, int32_t y);
    void releaseIcons();
    void placeEdit();
    void repaintFlag(int32_t row);

    EditPlace place_;
    QLineEdit* edit_ = nullptr;
    JQ::FBitmap* group_ = nullptr;
    int32_t top_ = 0;
    int32_t current_ = -1;
    bool dragging_ = false;
    int32_t pressedRow_ = -1;  // the row whose flag was pressed
    LayerThumbnails thumbnails_;
    bool relayout_ = false;  // a row was deleted; the next refresh lays the list out again
};
