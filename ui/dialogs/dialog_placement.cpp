#include "ui/dialogs/dialog_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/env/dialog_data.h"

void centreDialog(QWidget& dialog) {
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const QRect area = owner ? owner->frameGeometry() : work;
    const QSize size = dialog.frameGeometry().size();
    int left = (area.left() + area.left() + area.width()) / 2 - size.width() / 2;
    int top = (area.top() + area.top() + area.height()) / 2 - size.height() / 2;
    if (!work.isEmpty()) {
        // Kept on the work area; a dialog larger than it keeps its top-left corner inside.
        left = std::max(std::min(left, work.left() + work.width() - size.width()), work.left());
        top = std::max(std::min(top, work.top() + work.height() - size.height()), work.top());
    }
    dialog.move(left, top);
}

void restoreDialogPos(QWidget& dialog, const DialogDataList* store, int32_t templateId) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (store && primary) {
        const QSize screen = primary->geometry().size();
        const QSize size = dialog.frameGeometry().size();
        const DialogPlacement kept = restoreDialogPos(
            *store, templateId, size.width(), size.height(), screen.width(), screen.height());
        if (!kept.centred) {
            dialog.move(kept.x, kept.y);
            return;
        }
    }
    centreDialog(dialog);
}
