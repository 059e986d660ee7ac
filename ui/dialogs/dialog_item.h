#pragma once
// Dialog controls carry the id of their template entry, by which the dialog finds them.

class QWidget;

void setDialogItemId(QWidget& control, int id);
// 0 for a widget without an id.
int dialogItemId(const QWidget& control);
// The dialog's direct child with the id, or null.
QWidget* dialogItem(const QWidget& dialog, int id);
