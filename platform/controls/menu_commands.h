#pragma once
// How every popup and context menu of the program runs its commands. A menu's action fires from
// inside the menu's own mouse or key handler; a command that opens a dialog or a message runs a
// nested event loop there, and a popup that deletes itself once closed would be deleted under
// its own handler. So a menu command runs afterwards, queued: once the menu has closed and its
// handler has returned, with no menu code left on the stack.

#include <QPoint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QObject;

namespace platform {

// Runs `command` when `action` is chosen, after the menu's handler has returned. Nothing runs
// when `context` has gone by then; the action itself may be gone, and the command must not
// read it.
void onMenuCommand(QAction& action, QObject& context, std::function<void()> command);
// Shows a menu built for one showing at `global` without waiting; it deletes itself once
// closed. Its commands are connected with onMenuCommand.
QMenu* popupMenu(std::unique_ptr<QMenu> menu, QPoint global);

}  // namespace platform
