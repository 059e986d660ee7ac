/*
 * Keeps characters CP932 cannot hold out of edit fields as they are entered, and finds those still
 * there before a dialog takes the text. Each check runs through cp932Refused, where an empty
 * result lets the text pass. A one-line field gets a validator that remembers what it refused
 * until inputRejected collects it; the multi-line field checks before handing input to its base
 * class. Text set by the program can still hold such characters, so cp932FieldsTakeable looks
 * through the changed fields under a scope.
 */
#include "ui/controls/text/cp932_field.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>
#include <QValidator>
#include <utility>

#include "app/text/cp932_convert.h"
#include "ui/dialogs/ddx/message_answerer.h"

namespace {

class Cp932Validator : public QValidator {
  public:
    explicit Cp932Validator(QObject* parent) : QValidator(parent) {}
    State validate(QString& text, int&) const override {
        // Overwritten at each validation, so an accepted text also clears what an earlier one left
        // behind.
        refused_ = cp932Refused(text);
        return refused_.isEmpty() ? Acceptable : Invalid;
    }
    // The characters of the last text refused, once: a length limit rejects without asking.
    QString takeRefused() { return std::exchange(refused_, QString()); }

  private:
    mutable QString refused_;
};

const Cp932Validator* cp932ValidatorOf(const QLineEdit& field) {
    // The class has no Q_OBJECT, so qobject_cast cannot find it; its presence is also what marks a
    // field as guarded.
    return dynamic_cast<const Cp932Validator*>(field.validator());
}

QString cp932FieldText(const QWidget& field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(&field)) return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&field))
        return lines->toPlainText();
    // Other widget types give an empty text, which passes the CP932 check.
    return {};
}

}  // namespace

QString cp932Refused(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        cp932Unrepresentable(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

QString cp932RefusedNote(const QString& refused) {
    QString listed;
    // Walks code points rather than UTF-16 units, so a surrogate pair is listed as one character.
    for (const char32_t c : refused.toUcs4()) {
        if (!listed.isEmpty()) listed += u' ';
        listed += QString::fromUcs4(&c, 1);
    }
    return QString::fromUtf8("次の文字は使えません。\n") + listed;
}

void tellCp932Refused(QWidget& field, const QString& refused) {
    QApplication::beep();
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), cp932RefusedNote(refused),
                       &field);
}

void guardCp932Field(QLineEdit& field) {
    // A second call must not connect again, or the signal would reach two handlers.
    if (cp932ValidatorOf(field)) return;
    auto* validator = new Cp932Validator(&field);
    field.setValidator(validator);
    // The field owns the validator and is the connection's context, so both captures live as long
    // as the connection needs them.
    QObject::connect(&field, &QLineEdit::inputRejected, &field, [&field, validator] {
        // A field's own limit (its length) rejects too; only refused characters are told.
        if (const QString refused = validator->takeRefused(); !refused.isEmpty())
            tellCp932Refused(field, refused);
    });
}

void Cp932PlainTextEdit::keyPressEvent(QKeyEvent* event) {
    // Keys without text, control keys and shortcuts (a paste among them) pass: CP932 holds them.
    if (const QString refused = cp932Refused(event->text()); !refused.isEmpty()) {
        event->accept();
        tellCp932Refused(*this, refused);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Cp932PlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString refused = cp932Refused(event->commitString());
    if (refused.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only the commit is refused.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    // The copy carries no commit string, so the base class updates the preedit and inserts
    // nothing.
    QPlainTextEdit::inputMethodEvent(&kept);
    event->accept();
    tellCp932Refused(*this, refused);
}

void Cp932PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source) return;
    // The field takes plain text only; the clipboard's text is read once.
    const QString text = source->text();
    if (const QString refused = cp932Refused(text); !refused.isEmpty()) {
        tellCp932Refused(*this, refused);
        return;
    }
    // insertPlainText with an empty text would still delete the selection.
    if (text.isEmpty()) return;
    insertPlainText(text);
    ensureCursorVisible();
}

// Searches all descendants but not `scope` itself, and stops at the first match. Unchanged fields
// are passed over, so a damaged stored text the user never touched does not block the dialog.
QWidget* cp932UntakeableField(QWidget& scope) {
    for (QWidget* field : scope.findChildren<QWidget*>()) {
        bool changed = false;
        if (auto* line = qobject_cast<QLineEdit*>(field))
            changed = cp932ValidatorOf(*line) && line->isModified();
        else if (auto* lines = dynamic_cast<Cp932PlainTextEdit*>(field))
            changed = lines->document()->isModified();
        if (changed && !cp932Refused(cp932FieldText(*field)).isEmpty()) return field;
    }
    return nullptr;
}

void tellCp932Untakeable(QWidget& field) {
    showDialogMessage(field.window(), cp932RefusedNote(cp932Refused(cp932FieldText(field))));
    field.setFocus(Qt::OtherFocusReason);
}

// Tells about one field per call; further ones come up when the caller checks again.
bool cp932FieldsTakeable(QWidget& scope) {
    QWidget* field = cp932UntakeableField(scope);
    if (field) tellCp932Untakeable(*field);
    return field == nullptr;
}
