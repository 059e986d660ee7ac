#pragma once
// A combo box whose items the class draws itself, at a fixed item height: the list through an item
// delegate, the selection field of a non-editable box in paintEvent. Both call drawItem with the
// item's rectangle and state, the way the host's owner-draw message describes one item.

#include <QComboBox>
#include <QRect>
#include <cstdint>

class QPainter;

// One item to draw.
struct ComboItemDraw {
    QRect rect;
    int index = -1;
    bool selected = false;
    bool focused = false;
    // The selection field of the box rather than a row of its list.
    bool editField = false;
};

class OwnerDrawComboBox : public QComboBox {
  public:
    // Notification code sent to the parent (a bare record) whenever the user changed the selection:
    // a click in the list, the arrow keys or the wheel.
    static constexpr uint32_t kSelChangeCode = 1;

    OwnerDrawComboBox(QWidget* parent, uint32_t controlId, int itemHeight);

    uint32_t controlId() const { return controlId_; }
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);
    // Where the selection field is drawn, in widget coordinates.
    QRect selectionFieldRect() const;

    virtual void drawItem(QPainter& painter, const ComboItemDraw& item) = 0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Runs on every user choice before anyone else hears of it; by default tells the parent.
    virtual void onSelChange();
    void sendSelChange();

  private:
    uint32_t controlId_;
    int itemHeight_;
};

// Text helpers shared by the owner-drawn boxes: the host draws a line of text from its cell's top.
void drawComboText(QPainter& painter, int x, int cellTop, const QString& text,
                   const QColor& colour);
// The cell top that centres one line of the painter's font on rect (16 pixels tall without
// metrics).
int centredComboTextTop(const QPainter& painter, const QRect& rect);
// The host's dotted focus rectangle: every other pixel of the outline inverted.
void drawComboFocusRect(QPainter& painter, const QRect& rect);
