/*
 * Exchanges numbers with one decimal that are stored as whole tenths, so 12.5 is held as 125.
 * Unreadable text is refused without a message, whereas a number out of range is replaced by the
 * nearest bound, in the variable and in the field, before the message appears.
 */
#include "ui/dialogs/ddx/tenths_exchange.h"

#include <QLineEdit>
#include <cstdlib>

namespace {

// Accepts ASCII digits only, since the parser subtracts '0' from the character code.
bool tenthsIsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "%11.1lf" of tenths / 10 without its leading blanks.
QString tenthsBound(int32_t tenths) {
    return QString::asprintf("%11.1lf", double(tenths) / 10.0).trimmed();
}

}  // namespace

// Reads leading blanks, digits, then a point or a blank and at most one decimal. 12.5 and "12 5"
// give 125, 12 gives 120, .5 gives 5 and empty text gives 0; 12.50 and -1 are refused.
std::optional<int32_t> parseTenths(const QString& whole) {
    // Characters after the ninth are ignored, not refused.
    const QString text = whole.left(9);
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    int64_t integer = 0;
    while (i < text.size() && tenthsIsDigit(text[i])) {
        integer = integer * 10 + (text[i].unicode() - '0');
        ++i;
    }
    int64_t digit = 0;
    if (i < text.size()) {
        if (text[i] != QLatin1Char('.') && text[i] != QLatin1Char(' ')) return std::nullopt;
        ++i;
        if (i < text.size()) {
            const QChar c = text[i];
            if (tenthsIsDigit(c))
                digit = c.unicode() - '0';
            else if (c != QLatin1Char(' '))
                return std::nullopt;
            ++i;
        }
        if (i < text.size()) return std::nullopt;
    }
    // Nine digits times ten can pass INT32_MAX, as 999999999 does, hence the 64-bit sum and the
    // test below.
    const int64_t value = integer * 10 + digit;
    if (value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

QString tenthsText(int32_t tenths) {
    return QString::asprintf("%ld.%01u", long(tenths / 10), unsigned(std::abs(tenths % 10)));
}

void DDX_TextTenths(CDataExchange& dx, int id, int32_t& value) {
    dx.prepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        setDialogItemText(dx.dialog, id, tenthsText(value));
        return;
    }
    const std::optional<int32_t> parsed = parseTenths(dialogItemText(dx.dialog, id));
    // The empty message makes fail move the focus without showing a box.
    if (!parsed) dx.fail(QString());
    value = *parsed;
}

QString tenthsRangeMessage(int32_t minimum, int32_t maximum) {
    return QStringLiteral("%1 と %2 の間の数値でなければなりま\nせん。最も近い数値で置き換えます。")
        .arg(tenthsBound(minimum), tenthsBound(maximum));
}

// Unlike the other range checks this one acts in both directions and looks up its control itself.
// With bounds 1 to 100, a value of 150 becomes 100 and the field shows 10.0.
void DDV_MinMaxTenths(CDataExchange& dx, int id, int32_t& value, int32_t minimum, int32_t maximum) {
    if (value >= minimum && value <= maximum) return;
    dx.prepareCtrl(id);
    const QString message = tenthsRangeMessage(minimum, maximum);
    // Value and field are corrected before fail, which does not return. The exchange still answers
    // false, so the user sees the replacement before confirming again.
    value = value < minimum ? minimum : maximum;
    setDialogItemText(dx.dialog, id, tenthsText(value));
    dx.fail(message);
}
