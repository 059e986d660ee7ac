#pragma once
// The tone-curve editor's cursors, drawn here: 32 x 32 pictures with the hot spot at (15, 15).

#include <QCursor>

// Over a control point and while one is dragged: arrows pointing four ways.
inline constexpr int kFourWayArrowCursorId = 390;
// Over the plot away from every point: a thin cross.
inline constexpr int kThinCrossCursorId = 391;

// The cursor of one of those ids; the standard arrow for any other.
QCursor curveEditorCursor(int id);
