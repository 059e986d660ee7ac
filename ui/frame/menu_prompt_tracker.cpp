#include "ui/frame/menu_prompt_tracker.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

MenuPromptTracker::MenuPromptTracker(QObject* parent, std::function<void(const QAction*)> show)
    : QObject(parent), show_(std::move(show)) {}

void MenuPromptTracker::watch(QMenu& menu) {
    menu.installEventFilter(this);
}

bool MenuPromptTracker::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Outside the menu the pointer belongs to no item of it; an enabled item speaks for
        // itself when the menu highlights it.
        if (menu->rect().contains(at)) {
            const QAction* under = menu->actionAt(at);
            if (!under || under->isSeparator())
                show_(nullptr);
            else if (!under->isEnabled())
                show_(under);
        }
    }
    return QObject::eventFilter(watched, event);
}
