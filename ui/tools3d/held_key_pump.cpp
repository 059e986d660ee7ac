#include "ui/tools3d/held_key_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

HeldKeyPump::HeldKeyPump() {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldKeyPump::~HeldKeyPump() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : held_)
        if (receiver) QCoreApplication::postEvent(receiver, event.release());
}

void HeldKeyPump::pump() {
    QCoreApplication::processEvents();
}

bool HeldKeyPump::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as the widget's own key, so no shortcut fires; the key press then comes
            // here and is held.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            held_.emplace_back(watched, event->clone());
            return true;
        default:
            return false;
    }
}
