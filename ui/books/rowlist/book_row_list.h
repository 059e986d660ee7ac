#pragma once
// The row list the path, scrap and open-file books share: items as 37-pixel rows with an
// optional shown-flag column, a 32 x 32 thumbnail and the name, which the lists with a name
// editor edit in place over the current row. The items belong to each book's model; a subclass
// says how many there are, what each is called, and keeps its thumbnails.

#include <QWidget>
#include <cstdint>
#include <functional>

class QImage;
class QLineEdit;

class BookRowList : public QWidget {
  public:
    static constexpr int kNameEditId = 1816;

    struct Style {
        int listId = 0;
        bool shownFlag = false;   // a left column with each item's shown flag
        bool nameEditor = false;  // the current item's name is edited in place
        // A new size keeps the top row as it is (the open-file list) rather than clamping it to
        // the new scroll range.
        bool keepTopOnResize = false;
    };

    BookRowList(QWidget* parent, const Style& style);
    ~BookRowList() override;

    virtual int32_t count() const = 0;
    int32_t currentIndex() const { return current_; }
    int32_t topIndex() const { return top_; }
    int32_t visibleRowCount() const;
    int32_t scrollMaximum() const;

    // Moves the top row, clamped to the scroll range.
    void setTopIndex(int32_t top);
    // Shows the name editor over the current row, or hides it when that row is not visible.
    void updateNameEditor();
    // Brings the visible items' thumbnails up to date; true when one was redrawn.
    bool refreshThumbnails();

    QLineEdit* nameEditor() const { return editor_; }

    // Told when the scroll range or top changed.
    std::function<void()> scrollChanged;

  protected:
    virtual QString itemName(int32_t index) const = 0;
    virtual bool itemShown(int32_t /*index*/) const { return true; }
    // A click in the flag column of a list with one.
    virtual void toggleShown(int32_t /*index*/) {}
    // The editor's text, typed by the user, for the current item.
    virtual void renameItem(int32_t /*index*/, const QString& /*name*/) {}
    // A click right of the flag column.
    virtual void clickItem(int32_t index) = 0;
    // Brings the item's thumbnail up to date; true when its picture changed.
    virtual bool updateThumbnail(int32_t index) = 0;
    // The item's picture, or null while it has none.
    virtual const QImage* thumbnailImage(int32_t index) const = 0;
    // The current or top index changed (the path list keeps both per document).
    virtual void rowsMoved() {}

    // Sets the indices without drawing (a subclass rebinding its items).
    void resetRows(int32_t current, int32_t top);
    // The item becomes current: the editor follows, the old and new rows repaint.
    void makeCurrent(int32_t index);
    // After items left: the top clamped to the range, the editor placed, all repainted.
    void itemsChanged();
    void repaintRow(int32_t index);

    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void drawRow(QPainter& painter, int32_t row);
    void drawEmptyRow(QPainter& painter, int32_t row);

    Style style_;
    int32_t top_ = 0;
    int32_t current_ = -1;
    QLineEdit* editor_ = nullptr;
    bool settingEditor_ = false;  // the editor's text is being set, not typed
};

// A thumbnail's planar picture (every red sample, then green, then blue) as an image.
QImage planarThumbnail(const uint8_t* planes, int32_t width, int32_t height);
