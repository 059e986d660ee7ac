#include "ui/dialogs/dialog_placement.h"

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

}  // namespace

QMargins dialogFrameMargins(const QWidget& dialog) {
    if (const QWindow* own = dialog.windowHandle(); own && !own->frameMargins().isNull())
        return own->frameMargins();
    // Before its first showing the window manager has not framed the dialog yet; it frames it
    // as it framed the owner.
    const QWidget* owner = placementOwner(dialog);
    if (const QWindow* frame = owner ? owner->windowHandle() : nullptr)
        return frame->frameMargins();
    return {};
}

QRect placedDialogFrame(const QWidget& dialog, QPoint frameTopLeft) {
    const QMargins margins = dialogFrameMargins(dialog);
    return {frameTopLeft, dialog.size().grownBy(margins)};
}

void moveDialogFrame(QWidget& dialog, QPoint frameTopLeft) {
    if (!dialog.testAttribute(Qt::WA_WState_Created)) static_cast<void>(dialog.winId());
    // A window's position is its frame's once the platform knows the frame; before the window
    // manager has framed the dialog it is the client area's, so the owner's margins are added
    // for the frame, title bar included, to land where asked.
    const QWindow* own = dialog.windowHandle();
    QPoint at = frameTopLeft;
    if (!own || own->frameMargins().isNull()) {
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
