#pragma once
// Editable combo boxes keep what the user types, as the host's drop-down boxes do. Qt's own
// editable box completes the typed text inline to the first row that starts with it ("40"
// becomes "400"), matches typed text to rows whatever its case, and adds the typed text as a
// new row on Return; none of that belongs to these boxes.

class QComboBox;

// Makes the box editable without completion, case-blind matching or rows added by Return. Call
// it in place of setEditable(true): making the box editable again brings Qt's completer back.
void makeTypedTextCombo(QComboBox& box);
