#pragma once
// The OK and Cancel buttons of the filter dialogs built without a field table.

class QDialog;

inline constexpr int kFilterOkId = 1;
inline constexpr int kFilterCancelId = 2;

// OK accepts and Cancel rejects, through the dialog's own accept() and reject().
void wireFilterOkCancel(QDialog& dialog);
