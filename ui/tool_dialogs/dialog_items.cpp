/*
 * Writes a 32-bit value into a dialog edit and parses one from text by hand, in 64 bits so that an
 * oversized number can be clamped instead of overflowing.
 */
#include "ui/tool_dialogs/dialog_items.h"

#include <QLineEdit>
#include <limits>

#include "ui/dialogs/dialog_item.h"

void setItemInt(QWidget& dialog, int id, int32_t value) {
    if (auto* edit = qobject_cast<QLineEdit*>(dialogItem(dialog, id)))
        edit->setText(QString::number(value));
}

int32_t readItemInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the 64-bit sum from overflowing on long input. The limit is
        // 2147483648, one above the largest int32_t, because that magnitude is valid after a minus
        // sign.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
