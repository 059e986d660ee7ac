#pragma once
// Dialog controls carry the id of their template entry, by which the dialog finds them; the id
// is the control's name and its text its accessible name (platform/controls/control_id.h).

class QWidget;

// Names the control by the id (0 or less: a static item, left unnamed).
void setDialogItemId(QWidget& control, int id);
// 0 for a widget without an id.
int dialogItemId(const QWidget& control);
// The dialog's direct child with the id, or null.
QWidget* dialogItem(const QWidget& dialog, int id);
