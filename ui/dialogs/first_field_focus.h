#pragma once
// Where a dialog opens the keyboard: the control it gave the focus itself, else its first field
// a user can type into (a desktop dialog opens where the numbers are typed, past a list of units
// or a choice before them), else the first control Tab reaches. A field that opens with the
// focus has its text selected, so that what is typed replaces it.

class QWidget;

// Called once, before the window is first shown, with its controls made.
void openOnFirstField(QWidget& window);
