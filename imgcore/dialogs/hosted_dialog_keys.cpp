/*
 * Filters the host window's own events and turns Close, Esc and Return into a reject of the
 * embedded dialog or a button click; other events pass on, as do all while the dialog is gone or
 * hidden.
 */
#include "imgcore/dialogs/hosted_dialog_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <utility>

HostedDialogKeys::HostedDialogKeys(QWidget& window, QDialog& dialog,
                                   std::function<QPushButton*()> defaultButton)
    : QObject(&window),
      window_(&window),
      dialog_(&dialog),
      defaultButton_(std::move(defaultButton)) {
    window.installEventFilter(this);
}

bool HostedDialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !dialog_ || !dialog_->isVisible()) return false;
    if (event->type() == QEvent::Close) {
        dialog_->reject();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // Reached only by the keys no control of the window took.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Cancel)) {
        dialog_->reject();
        return true;
    }
    // The keypad's Enter carries KeypadModifier; with it masked out both keys act alike, while
    // Ctrl or Shift still lets the event through.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers) return false;
    // A focused push button is the default while it holds the focus, as in any dialog.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!button || !window_->isAncestorOf(button))
        button = defaultButton_ ? defaultButton_() : nullptr;
    if (button && button->isVisible() && button->isEnabled()) button->click();
    // Return is taken even when no button can be pressed.
    return true;
}
