#include "ui/dialogs/dialog_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "app/env/dialog_data.h"

namespace {

const QWidget* placementOwner(const QWidget& dialog) {
    return dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
}

QMargins framedMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The frame the window manager gave the last dialog kept; it frames the next ones alike.
QMargins& keptDialogMargins() {
    static QMargins margins;
    return margins;
}

// The margins of the nearest window the window manager has framed: the owner, else the windows
// it belongs to (a frameless tool window's main window), else any framed window of the program.
QMargins framedWindowMargins(const QWidget& dialog) {
    for (const QWidget* window = placementOwner(dialog); window; window = placementOwner(*window))
        if (const QMargins margins = framedMargins(*window); !margins.isNull()) return margins;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != &dialog && window->isVisible())
            if (const QMargins margins = framedMargins(*window); !margins.isNull()) return margins;
    return {};
}

}  // namespace

QMargins dialogFrameMargins(const QWidget& dialog) {
    if (const QMargins own = framedMargins(dialog); !own.isNull()) return own;
    // Before its first showing the window manager has not framed the dialog yet; it frames it
    // as it framed the dialogs before, else as the program's other windows. A frameless owner
    // (the command panel, the main window in the viewer) says nothing about that.
    if (!keptDialogMargins().isNull()) return keptDialogMargins();
    return framedWindowMargins(dialog);
}

void keepDialogFrameMargins(const QWidget& dialog) {
    if (const QMargins own = framedMargins(dialog); !own.isNull()) keptDialogMargins() = own;
}

QRect placedDialogFrame(const QWidget& dialog, QPoint frameTopLeft) {
    const QMargins margins = dialogFrameMargins(dialog);
    return {frameTopLeft, dialog.size().grownBy(margins)};
}

void moveDialogFrame(QWidget& dialog, QPoint frameTopLeft) {
    if (!dialog.testAttribute(Qt::WA_WState_Created)) static_cast<void>(dialog.winId());
    // A window's position is its frame's once the platform knows the frame; before the window
    // manager has framed the dialog it is the client area's, so the margins the dialog will get
    // are added for the frame, title bar included, to land where asked.
    QPoint at = frameTopLeft;
    if (framedMargins(dialog).isNull()) {
        const QMargins margins = dialogFrameMargins(dialog);
        at += QPoint(margins.left(), margins.top());
    }
    dialog.move(at);
}

QScreen* dialogScreen(const QWidget& dialog) {
    const QWidget* owner = placementOwner(dialog);
    if (owner && owner->screen()) return owner->screen();
    return QGuiApplication::primaryScreen();
}

void centreDialog(QWidget& dialog) {
    const QWidget* owner = placementOwner(dialog);
    QScreen* screen = dialogScreen(dialog);
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const QRect area = owner ? owner->frameGeometry() : work;
    const QSize size = placedDialogFrame(dialog, {}).size();
    int left = (area.left() + area.left() + area.width()) / 2 - size.width() / 2;
    int top = (area.top() + area.top() + area.height()) / 2 - size.height() / 2;
    if (!work.isEmpty()) {
        // Kept on the work area; a dialog larger than it keeps its top-left corner inside.
        left = std::max(std::min(left, work.left() + work.width() - size.width()), work.left());
        top = std::max(std::min(top, work.top() + work.height() - size.height()), work.top());
    }
    moveDialogFrame(dialog, {left, top});
}

void restoreDialogPos(QWidget& dialog, const DialogDataList* store, int32_t templateId) {
    const QScreen* screen = dialogScreen(dialog);
    const DialogDataEntry* kept = store ? store->find(templateId) : nullptr;
    if (screen && kept && kept->x != kUnsetDialogPos) {
        // The stored corner is the frame's; the dialog comes back there only when its whole
        // frame lies on the screen it opens on.
        const QRect frame = placedDialogFrame(dialog, {kept->x, kept->y});
        if (screen->geometry().contains(frame)) {
            moveDialogFrame(dialog, frame.topLeft());
            return;
        }
    }
    centreDialog(dialog);
}
