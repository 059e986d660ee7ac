/*
 * Copies numbers between dialog controls and variables and stops at the first bad field.
 * updateData runs the caller's field list; each DDX call remembers its control through prepareCtrl
 * and then writes or parses it. The range checks take no id and rely on that remembered control,
 * so each has to follow the DDX call of its own field. A refusal leaves by exception: later fields
 * are not read, while earlier ones already hold their new values.
 */
#include "ui/dialogs/ddx/data_exchange.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"

namespace {

// Thrown by fail and caught by updateData only.
struct DdxFieldRefused {};

// A direct item wins over a nested one with the same id.
QWidget* ddxFindItem(QWidget& dialog, int id) {
    if (QWidget* direct = dialogItem(dialog, id)) return direct;
    // Controls placed in group boxes or pages are found below the top level too.
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (dialogItemId(*child) == id) return child;
    return nullptr;
}

// The text with blanks trimmed at both ends, as the framework's scanner allows them.
std::string ddxTrimmed(const QString& text) {
    return text.trimmed().toStdString();
}

// The whole text must be a decimal number: 12a stops at the letter and is refused, and a number
// too large for 64 bits sets errno. errno is cleared first because strtoll does not reset it on
// success. out is written even on failure, so use it only after true.
bool ddxParseLong(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Exponents such as 1e3 are accepted. strtod also reads inf and nan, which isfinite turns away.
bool ddxParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// The framework's float texts: the shortest form with the type's digits.
QString ddxFloatText(double value, int digits) {
    // Limiting the digits hides binary noise: the float 0.1 is 0.100000001... as a double but
    // shows as 0.1 with six digits.
    return QString::asprintf("%.*g", digits, value);
}

}  // namespace

QWidget* CDataExchange::prepareCtrl(int id) {
    // A missing control sets this to null, so a later fail does not put the focus on an earlier
    // field.
    last_ = ddxFindItem(dialog, id);
    return last_;
}

// The focus is set after the message has been closed, so the user returns to the field with its
// text ready to be overtyped. An empty message skips the box and only moves the focus.
void CDataExchange::fail(const QString& message) {
    if (!message.isEmpty()) showDialogMessage(&dialog, message);
    if (last_) {
        last_->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(last_)) edit->selectAll();
        if (auto* combo = qobject_cast<QComboBox*>(last_))
            if (combo->lineEdit()) combo->lineEdit()->selectAll();
    }
    // The DDX and DDV functions must run inside updateData, or this leaves the caller uncaught.
    // Since fail never returns, the code after it can rely on a valid value.
    throw DdxFieldRefused{};
}

bool updateData(QWidget& dialog, bool saveAndValidate,
                const std::function<void(CDataExchange&)>& exchange) {
    CDataExchange dx(dialog, saveAndValidate);
    // Nothing is rolled back on a refusal, and other exceptions pass through.
    try {
        exchange(dx);
    } catch (const DdxFieldRefused&) {
        return false;
    }
    return true;
}

// A missing control or one of another type gives empty text, which the number exchanges refuse.
QString dialogItemText(QWidget& dialog, int id) {
    QWidget* w = ddxFindItem(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return {};
}

// A combo box without an edit line is left unchanged.
void setDialogItemText(QWidget& dialog, int id, const QString& text) {
    QWidget* w = ddxFindItem(dialog, id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(text);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        if (combo->lineEdit()) combo->lineEdit()->setText(text);
}

QString rangeMessage(const QString& low, const QString& high, bool integer) {
    // One arg call fills the three places at once, so a percent sign inside a bound is not taken
    // for a placeholder.
    return QStringLiteral("%1 から %2 までの%3を入力してください。")
        .arg(low, high, integer ? QStringLiteral("整数") : QStringLiteral("数字"));
}

void DDX_Text(CDataExchange& dx, int id, int32_t& value) {
    dx.prepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        setDialogItemText(dx.dialog, id, QString::number(value));
        return;
    }
    long long parsed = 0;
    // Parsed in 64 bits so that 3000000000 is seen as out of range and refused, not wrapped. value
    // is untouched on refusal.
    if (!ddxParseLong(ddxTrimmed(dialogItemText(dx.dialog, id)), parsed) || parsed < INT32_MIN ||
        parsed > INT32_MAX)
        dx.fail(QStringLiteral("整数を入力してください。"));
    value = int32_t(parsed);
}

void DDX_Text(CDataExchange& dx, int id, uint32_t& value) {
    dx.prepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        setDialogItemText(dx.dialog, id, QString::number(value));
        return;
    }
    const std::string text = ddxTrimmed(dialogItemText(dx.dialog, id));
    long long parsed = 0;
    // A sign is no part of an unsigned number.
    if (text.find_first_of("+-") != std::string::npos || !ddxParseLong(text, parsed) ||
        parsed > int64_t(UINT32_MAX))
        dx.fail(QStringLiteral("正の整数を入力してください。"));
    value = uint32_t(parsed);
}

void DDX_Text(CDataExchange& dx, int id, double& value) {
    dx.prepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        setDialogItemText(dx.dialog, id, ddxFloatText(value, DBL_DIG));
        return;
    }
    // The sign search below refuses +5 as well as -5 for the unsigned form; here both are ordinary
    // numbers.
    double parsed = 0;
    if (!ddxParseDouble(ddxTrimmed(dialogItemText(dx.dialog, id)), parsed))
        dx.fail(QStringLiteral("数字を入力してください。"));
    value = parsed;
}

void DDX_Text(CDataExchange& dx, int id, float& value) {
    dx.prepareCtrl(id);
    if (!dx.m_bSaveAndValidate) {
        setDialogItemText(dx.dialog, id, ddxFloatText(value, FLT_DIG));
        return;
    }
    double parsed = 0;
    // Read as a double first, so 1e39 can be compared with FLT_MAX and refused before the cast.
    if (!ddxParseDouble(ddxTrimmed(dialogItemText(dx.dialog, id)), parsed) ||
        std::fabs(parsed) > FLT_MAX)
        dx.fail(QStringLiteral("数字を入力してください。"));
    value = float(parsed);
}

// Both bounds are allowed values. The check is skipped when filling the controls, so an
// out-of-range member is still shown. On a refusal the variable already holds the rejected number,
// because the DDX call stored it.
void DDV_MinMaxInt(CDataExchange& dx, int32_t value, int32_t minimum, int32_t maximum) {
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    dx.fail(rangeMessage(QString::number(minimum), QString::number(maximum), true));
}

void DDV_MinMaxUInt(CDataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum) {
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    dx.fail(rangeMessage(QString::number(minimum), QString::number(maximum), true));
}

// Bounds are printed with the same digits as the field, so message and field agree.
void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum) {
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    dx.fail(rangeMessage(ddxFloatText(minimum, FLT_DIG), ddxFloatText(maximum, FLT_DIG), false));
}

void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum) {
    if (!dx.m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    dx.fail(rangeMessage(ddxFloatText(minimum, DBL_DIG), ddxFloatText(maximum, DBL_DIG), false));
}
