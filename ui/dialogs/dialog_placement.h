#pragma once
// Where a dialog opens: at the position the store keeps for its template id when the dialog's
// whole frame then lies on the screen it opens on, otherwise centred on its owner. Positions are
// those of the window manager's frame, title bar included, as they are stored.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <cstdint>

class DialogDataList;
class QScreen;
class QWidget;

// Moves the top-level dialog; a null store places it as if nothing were kept.
void restoreDialogPos(QWidget& dialog, const DialogDataList* store, int32_t templateId);
// Centres the dialog's frame on its owner's window (on the screen's work area without an owner),
// kept inside the work area.
void centreDialog(QWidget& dialog);

// The frame the window manager puts around the dialog: its own once shown; before that the one
// kept from a dialog shown earlier, else that of its nearest framed owner (past frameless tool
// windows) or of another framed window of the program; none without any (offscreen).
QMargins dialogFrameMargins(const QWidget& dialog);
// Keeps the frame the window manager gave the shown dialog for the dialogs placed after it.
void keepDialogFrameMargins(const QWidget& dialog);
// The dialog's frame rectangle if its frame's top-left corner were at frameTopLeft.
QRect placedDialogFrame(const QWidget& dialog, QPoint frameTopLeft);
// Moves the dialog so that its frame's top-left corner is at frameTopLeft.
void moveDialogFrame(QWidget& dialog, QPoint frameTopLeft);
// The screen the dialog opens on: its owner's, else the primary screen.
QScreen* dialogScreen(const QWidget& dialog);
