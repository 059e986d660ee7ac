#pragma once
// For dialogs whose reset keeps part of the record: the reset button runs the dialog's own
// handler in place of the common one.

#include <QAbstractButton>
#include <utility>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <class Handler>
void replaceFilterReset(FilterParamDialog& dialog, Handler&& handler) {
    auto* reset = qobject_cast<QAbstractButton*>(dialogItem(dialog, FilterParamDialog::kResetId));
    if (!reset) return;
    QObject::disconnect(reset, &QAbstractButton::clicked, &dialog, nullptr);
    QObject::connect(reset, &QAbstractButton::clicked, &dialog, std::forward<Handler>(handler));
}
