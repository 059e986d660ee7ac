#pragma once
// A caption's box may reach under the control it names (the places are given in the units of a
// smaller font); its right edge is drawn back to end before that control, so none lies over the
// other. Its text and place are kept.

class QWidget;

// For every label among page's direct children: ends it before each sibling control that starts
// right of the label's left edge and lies partly under it.
void trimCaptionsBeforeControls(QWidget& page);
