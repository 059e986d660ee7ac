/*
 * Edits a step's message and shows it during playback. CMacroGetMessage::edit takes the text and
 * the continue flag from a step and stores them back on OK. installMacroMessageDialogs puts
 * functions into the shared hooks that open CMacroPutMessage for a step and turn the way it ended
 * into an answer. Steps hold their text as CP932 and the widgets hold Unicode, so the text is
 * converted on the way in and out.
 */
#include "ui/books/macro/macro_messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/text/cp932_convert.h"
#include "platform/controls/control_id.h"
#include "recorder/macro_cmd.h"
#include "ui/books/book_page.h"
#include "ui/books/book_page_host.h"
#include "ui/controls/text/cp932_field.h"

namespace {

QString macroMessageText(const CMacroCmd& step) {
    const std::string cp932 = step.getMessage();
    return QString::fromStdString(utf8FromCp932Shown(cp932));
}

}  // namespace

CMacroGetMessage::CMacroGetMessage(QWidget* parent, const QString& text, bool continueAllowed)
    : CZudDialog(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("ﾒｯｾｰｼﾞ"));
    auto* layout = new QVBoxLayout(this);
    // Cut to kMaxLength here, and edit() cuts its own copy the same way before comparing.
    text_ = new QLineEdit(text.left(kMaxLength), this);
    text_->setMaxLength(kMaxLength);
    text_->setMinimumWidth(260);
    platform::setControlId(*text_, kTextId, windowTitle());
    // The message is stored as CP932.
    guardCp932Field(*text_);
    continue_ = new QCheckBox(QString::fromUtf8("続行許可"), this);
    continue_->setChecked(continueAllowed);
    platform::setControlId(*continue_, kContinueId);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    platform::setControlId(*ok, kIdOk);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, kIdCancel);
    // OK closes the dialog only if the fields' text can be taken as CP932; otherwise it stays open
    // for a correction.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (cp932FieldsTakeable(*this)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addWidget(text_);
    layout->addWidget(continue_);
    layout->addLayout(buttons);
}

// Returns true for OK even if nothing was changed. On a cancel the step is left as it was.
bool CMacroGetMessage::edit(QWidget* parent, CMacroCmd& step) {
    const QString shown = macroMessageText(step);
    CMacroGetMessage dialog(parent, shown, step.continueAllowed());
    const bool ok = dialog.DoModal() == kIdOk;
    if (ok) {
        // The field holds only what CP932 can; an untouched text keeps its stored bytes.
        if (dialog.textEdit().text() != shown.left(kMaxLength))
            if (std::optional<std::string> cp932 =
                    cp932FromUtf8(dialog.textEdit().text().toStdString()))
                step.setMessage(*cp932);
        step.setFlagContinue(dialog.continueBox().isChecked());
    }
    // Done after a cancel too.
    BookPage::giveFocusBack();
    return ok;
}

// withContinue decides both the control id and whether there is a continue button; without it the
// dialog can just be stopped.
CMacroPutMessage::CMacroPutMessage(QWidget* parent, const QString& text, bool withContinue)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("ﾒｯｾｰｼﾞ"));
    platform::setControlId(*this, withContinue ? kTemplateId : kTemplateStopOnly, windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setMinimumWidth(240);
    platform::setControlId(*label, kTextId);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (withContinue) {
        auto* go = new QPushButton(QString::fromUtf8("続行"), this);
        go->setDefault(true);
        platform::setControlId(*go, 1);
        connect(go, &QPushButton::clicked, this, [this] {
            // Must be set before done(), because the hook reads result as soon as exec() returns.
            result = 1;
            done(QDialog::Accepted);
        });
        buttons->addWidget(go);
    }
    auto* stop = new QPushButton(QString::fromUtf8("停止"), this);
    platform::setControlId(*stop, 2);
    connect(stop, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(stop);
    layout->addLayout(buttons);
}

// The stop button, Esc and the close box all end up here, so each of them counts as stop.
void CMacroPutMessage::reject() {
    result = 2;
    QDialog::reject();
}

void installMacroMessageDialogs(QWidget* parent) {
    MacroMessageHooks& hooks = macroMessageHooks();
    // The hooks can outlive the parent widget. The QPointer then turns null, and the dialog opens
    // without a parent instead of using a deleted one.
    const QPointer<QWidget> owner(parent);
    hooks.putMessage = [owner](const CMacroCmd& step) {
        CMacroPutMessage dialog(owner, macroMessageText(step), true);
        const int code = dialog.exec();
        // Going on takes both the accepted code and result 1, which the continue button sets
        // together.
        if (code == QDialog::Accepted && dialog.result == 1) return MacroMessageAnswer::proceed;
        if (dialog.result == 2) return MacroMessageAnswer::stop;
        // Ended some other way (not by its buttons, Esc or the close box): the step is skipped.
        return MacroMessageAnswer::closed;
    };
    // There is just one way on from this dialog, so its outcome is not looked at.
    hooks.putMessageStop = [owner](const CMacroCmd& step) {
        CMacroPutMessage2 dialog(owner, macroMessageText(step));
        dialog.exec();
    };
    // The text arrives here as UTF-8, unlike a step's own message.
    hooks.showMessage = [](const char* text) { showBookMessage(QString::fromUtf8(text)); };
}
