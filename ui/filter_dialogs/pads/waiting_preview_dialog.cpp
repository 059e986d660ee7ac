/*
 * Routes the OK button and the preview box of a dialog through its TimedPreview, which must live
 * as long as the dialog.
 */
#include "ui/filter_dialogs/pads/waiting_preview_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>

#include "ui/dialogs/dialog_item.h"

void wireWaitingPreview(FilterParamDialog& dialog, TimedPreview& waiting) {
    if (auto* ok = qobject_cast<QAbstractButton*>(dialogItem(dialog, 1))) {
        // In place of the base's own OK connection, so the newest values are applied first.
        QObject::disconnect(ok, &QAbstractButton::clicked, &dialog, nullptr);
        QObject::connect(ok, &QAbstractButton::clicked, &dialog, [&dialog, &waiting] {
            // Has to precede accept(): that ends in done(), where WaitingPreviewDialog stops the
            // wait and the newest values would go unpreviewed.
            waiting.flush();
            dialog.accept();
        });
    }
    if (auto* preview = qobject_cast<QCheckBox*>(dialogItem(dialog, FilterParamDialog::kPreviewId)))
        QObject::connect(preview, &QCheckBox::clicked, &dialog, [&waiting](bool on) {
            if (!on) waiting.stop();
        });
}
