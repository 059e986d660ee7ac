/*
 * Shows a dialog's messages and questions through the installed callbacks, or in a modal
 * QMessageBox where none is set. The two callbacks are tested separately at each call, so one can
 * be replaced without the other. They get only the owner and the text; caption, icon and default
 * button matter to the real box alone.
 */
#include "ui/dialogs/ddx/message_answerer.h"

#include <QMessageBox>

namespace {

// Built on first use, so it exists whenever a setter or a message first needs it.
DialogAnswerer& installedAnswerer() {
    static DialogAnswerer answerer;
    return answerer;
}

const QString kAnswererTitle = QStringLiteral("Lumicraft");

}  // namespace

// Replaces both callbacks together; a default DialogAnswerer restores the message boxes.
void setDialogAnswerer(DialogAnswerer answerer) {
    installedAnswerer() = std::move(answerer);
}

void showDialogMessage(QWidget* owner, const QString& text) {
    showDialogMessage(owner, text, kAnswererTitle);
}

void showDialogMessage(QWidget* owner, const QString& text, const QString& caption) {
    if (installedAnswerer().message) {
        installedAnswerer().message(owner, text);
        return;
    }
    QMessageBox::warning(owner, caption, text);
}

bool askDialogQuestion(QWidget* owner, const QString& text) {
    if (installedAnswerer().ask) return installedAnswerer().ask(owner, text);
    // Return answers いいえ: each question asks before settings or data are reset or replaced.
    return QMessageBox::question(owner, kAnswererTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

namespace {

// Everything except stop gets the warning sign.
QMessageBox::Icon boxIcon(DialogIcon icon) {
    return icon == DialogIcon::stop ? QMessageBox::Critical : QMessageBox::Warning;
}

}  // namespace

void showDialogMessage(QWidget* owner, const QString& text, const QString& caption,
                       DialogIcon icon) {
    if (installedAnswerer().message) {
        installedAnswerer().message(owner, text);
        return;
    }
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// An installed callback decides the answer without being told noIsDefault.
bool askDialogQuestion(QWidget* owner, const QString& text, const QString& caption, DialogIcon icon,
                       bool noIsDefault) {
    if (installedAnswerer().ask) return installedAnswerer().ask(owner, text);
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    // Only Yes counts as consent; any other way of closing the box gives false.
    return box.exec() == QMessageBox::Yes;
}
