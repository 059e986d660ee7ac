// The cursor the view picks: busy and inactive first, then the engine's state, then the tool's
// own cursor with the preferences that make brush and selection cursors the plain cross.
#include <gtest/gtest.h>

#include "ui/view/view_cursors.h"

namespace {

// Each row names only the query fields it is about; the rest keep the defaults of ViewCursorQuery.
// The rows rely on those defaults, for instance on active being true, since an inactive view would
// give the arrow.
struct CursorCase {
    ViewCursorQuery q;
    int32_t want;
    // Printed when the row fails, as the numbers alone would not tell which rule broke.
    const char* why;
};

TEST(ViewCursors, EngineStateToolIdAndPreferencesChooseTheCursor) {
    // Several rows set rival inputs to fix the order of the rules. Busy with engine state 2 and
    // tool 2600 gives the wait cursor, not 520 or 2600. Engine state 5 with tool 2600 gives the
    // arrow, so a state without a cursor of its own does not fall back to the tool's. Tool 2603
    // switches preference with its operation: 0 follows the brush setting, 1 the selection
    // setting.
    const CursorCase cases[] = {
        {{.busy = true, .engineState = 2, .toolId = 2600}, kCursorWait, "busy wins"},
        {{.active = false, .toolId = 2600}, kCursorArrow, "inactive: arrow"},
        {{.engineState = 2, .toolId = 2600}, 520, "engine state 2"},
        {{.engineState = 3}, 521, "engine state 3"},
        {{.engineState = 4, .toolId = 2600}, kCursorWait, "engine busy"},
        {{.engineState = 8}, 2614, "loupe state"},
        {{.engineState = 1029}, 1950, "state 1029"},
        {{.engineState = 5, .toolId = 2600}, kCursorArrow, "state 5: arrow"},
        {{.toolId = 0}, kCursorArrow, "no tool"},
        {{.toolId = 2615}, 2615, "hand: its own"},
        {{.toolId = 2614, .brushCursorPlain = true}, 2614, "loupe ignores the preference"},
        {{.toolId = 2600}, 2600, "brush"},
        {{.toolId = 2600, .brushCursorPlain = true}, kCursorCross, "brush, plain cursor"},
        {{.toolId = 2603}, 2603, "eraser painting"},
        {{.toolId = 2603, .eraserOperation = 0, .brushCursorPlain = true},
         kCursorCross,
         "eraser painting follows the brush preference"},
        {{.toolId = 2603, .eraserOperation = 1, .brushCursorPlain = true},
         2603,
         "eraser otherwise follows the selection preference"},
        {{.toolId = 2603, .eraserOperation = 1, .selectionCursorPlain = true},
         kCursorCross,
         "... which is on"},
        {{.toolId = 2587, .selectionCursorPlain = true}, kCursorCross, "rectangle selection"},
        {{.toolId = 2588}, 2588, "ellipse selection"},
        {{.toolId = 2613, .brushCursorPlain = true}, 2613, "eyedropper is selection-like"},
        {{.toolId = 2612}, 2767, "pattern pen whose next press builds its patterns"},
        {{.toolId = 2612, .hosePatternsReady = true}, 2612, "pattern pen ready to stamp"},
        {{.toolId = 2612, .brushCursorPlain = true, .hosePatternsReady = true},
         kCursorCross,
         "pattern pen, plain"},
        {{.toolId = 2616, .subToolId = 2630}, 2630, "path tool: its sub-tool"},
        {{.toolId = 2616, .subToolId = 0}, kCursorArrow, "sub-tool 0: arrow"},
        {{.toolId = 2760, .subToolId = 2762}, 2762, "filter pen's sub-tool"},
        {{.toolId = 2760, .subToolId = 2762, .brushCursorPlain = true},
         kCursorCross,
         "filter pen, plain"},
        {{.toolId = 9999}, kCursorArrow, "unknown tool"},
    };
    // EXPECT and not ASSERT, so one wrong row does not hide the rows after it.
    for (const CursorCase& c : cases) EXPECT_EQ(viewCursorNumber(c.q), c.want) << c.why;
}

}  // namespace
