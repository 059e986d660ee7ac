#pragma once
// A static text's "(&X)" mark names the key that moves the focus to the control after it, as in
// a dialog template. Qt honours and underlines the mark only on a label with a buddy and shows
// the bare "&" otherwise, so the dialog bases pass their windows through here once.

class QWidget;

// Every label below the window that shows a "(&X)" mark and has no buddy gets as buddy the next
// control after it (creation order among its siblings) that takes the focus; a label with no
// such control shows its text without the mark.
void bindLabelMnemonics(QWidget& window);
