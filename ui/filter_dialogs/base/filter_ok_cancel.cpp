/*
 * Connects the buttons to the dialog's virtual accept() and reject(), so a subclass's overrides
 * run; the dialog is the connection's context, which ends it with the dialog.
 */
#include "ui/filter_dialogs/base/filter_ok_cancel.h"

#include <QAbstractButton>
#include <QDialog>

#include "ui/dialogs/dialog_item.h"

void wireFilterOkCancel(QDialog& dialog) {
    QObject::connect(qobject_cast<QAbstractButton*>(dialogItem(dialog, kFilterOkId)),
                     &QAbstractButton::clicked, &dialog, [&dialog] { dialog.accept(); });
    QObject::connect(qobject_cast<QAbstractButton*>(dialogItem(dialog, kFilterCancelId)),
                     &QAbstractButton::clicked, &dialog, [&dialog] { dialog.reject(); });
}
