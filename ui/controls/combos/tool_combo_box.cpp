/*
 * Draws a text list in which an empty text is a separator. isSeparatorItem and drawItem both test
 * for emptiness, and have to agree or a choice could rest on a drawn line.
 */
#include "ui/controls/combos/tool_combo_box.h"

#include "platform/controls/system_colors.h"

#include <QPainter>

using platform::sysColor;

CcToolComboBox::CcToolComboBox(QWidget* parent, uint32_t controlId)
    : SeparatorComboBox(parent, controlId, 15) {}

bool CcToolComboBox::isSeparatorItem(int index) const {
    // itemText is also empty for an index out of range, which therefore counts as a separator.
    return itemText(index).isEmpty();
}

void CcToolComboBox::drawItem(QPainter& painter, const ComboItemDraw& item) {
    const QRect& r = item.rect;
    const QString text = itemText(item.index);
    if (text.isEmpty()) {
        if (!item.editField) painter.fillRect(r, sysColor(platform::COLOR_WINDOW));
        // In a 15-pixel row the line sits at offset 7, with seven pixels on either side.
        painter.fillRect(QRect(r.left(), r.top() + r.height() / 2, r.width(), 1),
                         sysColor(platform::COLOR_WINDOWTEXT));
        return;
    }
    const bool marked = item.selected || item.focused;
    if (marked) {
        painter.fillRect(r, sysColor(platform::COLOR_HIGHLIGHT));
    } else if (!item.editField) {
        painter.fillRect(r, sysColor(platform::COLOR_WINDOW));
    }
    const QColor ink = sysColor(marked ? platform::COLOR_WINDOW : platform::COLOR_WINDOWTEXT);
    drawComboText(painter, r.left() + (item.editField ? 1 : 2), r.top() + 2, text, ink);
}
