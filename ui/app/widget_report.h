#pragma once
// The test-only switch LUMICRAFT_REPORT_WIDGETS=FILE: while it is set, FILE lists where every
// visible control with an id is on the screen, so a check from outside (xdotool under Xvfb) can
// find a control by its id and click it. One line per control, "ID X Y W H" (screen pixels: the
// global top-left corner, width and height), then "MENU ID X Y W H" for each item of an open
// menu. FILE is rewritten whenever a window is shown, moved, resized or hidden or a menu pops
// up, always whole: a reader sees the previous list or the new one.

#include <QString>

// Starts the reporting when the variable names a file; ends an earlier one when it does not.
void installWidgetReport();
// The list as it stands now (what the next rewrite would write).
QString widgetReportText();
