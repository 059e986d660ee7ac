#pragma once
// Where a dialog opens: at the position the store keeps for its template id when the dialog
// then lies wholly on the primary screen, otherwise centred on its owner.

#include <cstdint>

class DialogDataList;
class QWidget;

// Moves the top-level dialog; a null store places it as if nothing were kept.
void restoreDialogPos(QWidget& dialog, const DialogDataList* store, int32_t templateId);
// Centres the dialog on its owner's window (on the screen's work area without an owner), kept
// inside the work area.
void centreDialog(QWidget& dialog);
