#pragma once
// The program's own cursors by their resource ids (the tone-curve editor's are drawn in
// curve_cursors.cpp), and the call that makes one current for a widget.

#include <QCursor>

class QWidget;

// Vertical drag: two arrows pointing at a bar; shown over a spin's grip.
inline constexpr int kVerticalDragCursorId = 392;

// The cursor of that id; the standard arrow for an id the program has no cursor for.
QCursor cursorResource(int id);
// Makes the cursor of that id the widget's cursor unless it is current already.
void setCursorResource(QWidget& widget, int id);
// Gives the widget the standard arrow.
void setArrowCursor(QWidget& widget);
