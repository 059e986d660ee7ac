/*
 * An application-wide event filter clones and swallows key presses and releases; the destructor
 * removes the filter and posts the clones.
 */
#include "ui/tools3d/held_key_pump.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

HeldKeyPump::HeldKeyPump(QWidget* owner) : owner_(owner) {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeyPump::~HeldKeyPump() {
    QCoreApplication::instance()->removeEventFilter(this);
    // postEvent takes over the clone, hence release(); a receiver destroyed meanwhile reads as
    // null and its key is dropped.
    for (auto& [receiver, event] : held_)
        if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

void HeldKeyPump::pump() {
    QCoreApplication::processEvents();
}

bool HeldKeyPump::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // The owner may itself be the active modal window, and its keys must still be held.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != owner_) return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken as the widget's own key, so no shortcut fires; the key press then comes here
        // and is held.
        event->accept();
        return true;
    }
    // The original event ends with its delivery, so a clone is kept.
    held_.emplace_back(watched, event->clone());
    return true;
}
