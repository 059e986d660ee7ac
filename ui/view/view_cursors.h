#pragma once
// Which cursor the view shows: the engine's cursor state first, else the current tool's own
// cursor by its id and the preferences that swap brush and selection cursors for the plain
// cross (664). Numbers are the program's cursor resources; our own pictures stand for them.

#include <QCursor>
#include <cstdint>

inline constexpr int32_t kCursorArrow = -1;
inline constexpr int32_t kCursorWait = -2;
inline constexpr int32_t kCursorCross = 664;

struct ViewCursorQuery {
    bool busy = false;
    bool active = true;
    int32_t engineState = 0;  // Engine::currentCursor
    int32_t toolId = 0;       // 0: no current tool
    int32_t subToolId = 0;    // of the path, text-path and filter-pen tools
    int32_t eraserOperation = 0;
    bool brushCursorPlain = false;      // the preference mouseBrushType
    bool selectionCursorPlain = false;  // the preference mouseSelectType
    // The engine's command is the image hose's and its patterns are built for the present
    // settings: the next press stamps rather than only building them.
    bool hosePatternsReady = false;
};

// The cursor resource number, kCursorArrow or kCursorWait.
int32_t viewCursorNumber(const ViewCursorQuery& q);
// Our picture of a cursor number.
QCursor viewCursorOf(int32_t number);
