/*
 * Brings the painting of list rows and of the closed field together in one virtual drawItem, and
 * the user's choices in one virtual onSelChange. The delegate and paintEvent each fill a
 * ComboItemDraw, and set the clip and the box's font before the call. A choice runs from activated
 * through onSelChange to sendSelChange, which notifies the parent. Qt does not emit activated for
 * setCurrentIndex, so a selection made by code sends nothing.
 */
#include "ui/controls/combos/owner_draw_combo_box.h"

#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// Hands every list row to the box's drawItem, at the box's item height.
class OwnerDrawComboDelegate : public QAbstractItemDelegate {
  public:
    // The box is also the QObject parent: setItemDelegate takes no ownership, so this is what
    // deletes the delegate, and it keeps the reference valid for the delegate's life.
    explicit OwnerDrawComboDelegate(OwnerDrawComboBox& box)
        : QAbstractItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ComboItemDraw item;
        item.rect = option.rect;
        item.index = index.row();
        item.selected = option.state.testFlag(QStyle::State_Selected);
        item.focused = option.state.testFlag(QStyle::State_HasFocus);
        // The view uses one painter for its rows; without save and restore, the clip, font and pen
        // of one row would carry over to the next.
        painter->save();
        painter->setClipRect(option.rect);
        painter->setFont(box_.font());
        box_.drawItem(*painter, item);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), box_.itemHeight());
    }

  private:
    OwnerDrawComboBox& box_;
};

}  // namespace

OwnerDrawComboBox::OwnerDrawComboBox(QWidget* parent, uint32_t controlId, int itemHeight)
    : QComboBox(parent), controlId_(controlId), itemHeight_(itemHeight) {
    platform::setControlId(*this, static_cast<int>(controlId));
    setItemDelegate(new OwnerDrawComboDelegate(*this));
    // Connected first, so the box has acted on the choice before any owner's own connection runs.
    connect(this, &QComboBox::activated, this, [this](int) { onSelChange(); });
}

// An override that replaces this has to call sendSelChange itself, or the parent never hears of
// the choice.
void OwnerDrawComboBox::onSelChange() {
    sendSelChange();
}

void OwnerDrawComboBox::setItemHeight(int height) {
    itemHeight_ = height;
    update();
}

QRect OwnerDrawComboBox::selectionFieldRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

void OwnerDrawComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and the button come from the style; the field's content is ours.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // An editable box shows its text in its own line edit, and index -1 has no item to draw.
    if (isEditable() || currentIndex() < 0) return;
    ComboItemDraw item;
    item.rect = selectionFieldRect();
    item.index = currentIndex();
    // The host marks a closed box's field selected and focused while the box has the focus.
    item.selected = item.focused = hasFocus();
    item.editField = true;
    painter.setClipRect(item.rect);
    painter.setFont(font());
    drawItem(painter, item);
}

// The fields filled here do not include the new index, so the box's current index must already be
// final when this runs.
void OwnerDrawComboBox::sendSelChange() {
    platform::NotifyHeader record;
    record.window = this;
    record.controlId = controlId_;
    record.code = kSelChangeCode;
    platform::sendNotifyToParent(this, record);
}

void drawComboText(QPainter& painter, int x, int cellTop, const QString& text,
                   const QColor& colour) {
    painter.setPen(colour);
    // drawText wants the baseline, so the ascent is added: a cell top of 2 and an ascent of 11
    // give 13.
    painter.drawText(QPoint(x, cellTop + painter.fontMetrics().ascent()), text);
}

int centredComboTextTop(const QPainter& painter, const QRect& rect) {
    const QFontMetrics metrics = painter.fontMetrics();
    int lineHeight = metrics.ascent() + metrics.descent();
    if (lineHeight <= 0) lineHeight = 16;
    // A rect 16 tall at top 0 with a 13-pixel line gives (16 - 13) / 2 = 1.
    return rect.top() + (rect.height() - lineHeight) / 2;
}

// XOR with white inverts a pixel and a second pass restores it, so no outline pixel may be drawn
// twice in one call. Calling again with the same rect over unchanged pixels removes the rectangle.
void drawComboFocusRect(QPainter& painter, const QRect& rect) {
    if (rect.isEmpty()) return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    const auto dot = [&](int x, int y) {
        // Parity counts from the rect's corner, so the dot pattern moves along with the rect.
        if (((x - rect.left()) + (y - rect.top())) % 2 == 0) painter.drawPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        if (rect.bottom() != rect.top()) dot(x, rect.bottom());
    }
    // The corners belong to the horizontal pass, so this one leaves out the first and last rows.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left()) dot(rect.right(), y);
    }
    painter.restore();
}
