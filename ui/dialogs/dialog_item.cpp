#include "ui/dialogs/dialog_item.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char kDialogItemIdProperty[] = "dialogItemId";

}  // namespace

void setDialogItemId(QWidget& control, int id) {
    control.setProperty(kDialogItemIdProperty, id);
}

int dialogItemId(const QWidget& control) {
    return control.property(kDialogItemIdProperty).toInt();
}

QWidget* dialogItem(const QWidget& dialog, int id) {
    if (id == 0) return nullptr;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (dialogItemId(*child) == id) return child;
    return nullptr;
}
