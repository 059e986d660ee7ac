#include "platform/controls/menu_commands.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

namespace platform {

void onMenuCommand(QAction& action, QObject& context, std::function<void()> command) {
    QObject* target = &context;
    QObject::connect(&action, &QAction::triggered, target, [target, command = std::move(command)] {
        // Posted to the context: a context deleted meanwhile takes the call with it.
        QMetaObject::invokeMethod(target, command, Qt::QueuedConnection);
    });
}

QMenu* popupMenu(std::unique_ptr<QMenu> menu, QPoint global) {
    QMenu* shown = menu.release();  // deletes itself once closed
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(global);
    return shown;
}

}  // namespace platform
