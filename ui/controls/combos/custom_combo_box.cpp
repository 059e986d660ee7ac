/*
 * Turns each item's text into a level, a type and a label, and paints the row from them. drawItem
 * parses the text anew on each call, so no parsed copy can fall out of step with the list. The
 * type character picks a resource id, which comboBitmap turns into the picture.
 */
#include "ui/controls/combos/custom_combo_box.h"

#include "platform/controls/system_colors.h"
#include "ui/controls/combos/combo_bitmaps.h"

#include <QPainter>

using platform::sysColor;

CustomComboEntry parseCustomComboText(QStringView text) {
    CustomComboEntry entry;
    if (text.size() < 4) return entry;
    for (int i = 0; i < 3; ++i) {
        const QChar c = text[i];
        // A non-digit still takes up its decimal place: "1x2" gives level 102, not 12.
        const int digit = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
        entry.level = entry.level * 10 + digit;
    }
    entry.type = text[3];
    entry.label = text.mid(4).toString();
    return entry;
}

int customComboIconId(QChar type) {
    switch (type.unicode()) {
        case u'0':
            return kFolderIconId;
        case u'1':
            return kRgbPageIconId;
        case u'3':
            return kCmyPageIconId;
        case u'4':
            return kTextPageIconId;
        default:
            return kDrawingPageIconId;
    }
}

CCustomComboBox::CCustomComboBox(QWidget* parent, uint32_t controlId)
    : OwnerDrawComboBox(parent, controlId, 15) {}

void CCustomComboBox::drawItem(QPainter& painter, const ComboItemDraw& item) {
    const QRect& r = item.rect;
    const CustomComboEntry entry = parseCustomComboText(itemText(item.index));
    // A level 2 row starts its label at 32 + 17 = 49 pixels; the closed field drops the indent and
    // starts it at 17.
    const int indent = item.editField ? 0 : 16 * entry.level;
    const bool marked = item.selected || item.focused;
    if (marked) {
        // The icon stays on the window colour; the highlight starts under the label.
        painter.fillRect(QRect(r.left(), r.top(), indent + 18, r.height()),
                         sysColor(platform::COLOR_WINDOW));
        // Starts one pixel inside the window-coloured part, so it has to be painted second to own
        // that column.
        painter.fillRect(
            QRect(r.left() + indent + 17, r.top(), r.width() - indent - 17, r.height()),
            sysColor(platform::COLOR_HIGHLIGHT));
    } else if (!item.editField) {
        // An unmarked field gets no fill, so it keeps the background that paintEvent had the style
        // draw.
        painter.fillRect(r, sysColor(platform::COLOR_WINDOW));
    }
    const int iconTop = item.editField ? r.top() - 1 : r.top() + 1;
    painter.drawImage(QPoint(r.left() + indent, iconTop),
                      comboBitmap(customComboIconId(entry.type)));
    const QColor ink = sysColor(marked ? platform::COLOR_WINDOW : platform::COLOR_WINDOWTEXT);
    drawComboText(painter, r.left() + indent + 17, r.top() + 2, entry.label, ink);
}
