#pragma once
// The program's one painting engine and its command panel: the model the views, the frame and
// the dialogs reach through getCommandPanel. While a panel window lives it answers the window's
// model; before one exists (views in tests, probes) a model of its own without boxes stands in,
// with the brush current.

#include "tools/params/panel/command_panel.h"

class CCommandPanelWnd;
class UZudPinsel;
namespace JQ {
class ColorSpec;
}

UZudPinsel& getPinsel();
// The panel's engine seam over getPinsel(), and its pen-option preferences over the settings.
JQ::CommandPanelEngine& programPanelEngine();
const JQ::CommandPanelPreferences& programPanelPreferences();

JQ::CCommandPanel& getCommandPanel();
// The window whose model getCommandPanel answers; null when none (the stand-in answers again,
// its tool installed anew).
void setProgramCommandPanel(CCommandPanelWnd* window);
CCommandPanelWnd* programCommandPanel();

// The eyedropper's colour becomes the drawing colour through the panel's colour box, which
// rebuilds the tool; without a panel window the stand-in's colour record takes it.
void setPanelDrawingColour(const JQ::ColorSpec& colour);
// A left press on an image keeps the colour picker's colour in its history when it changed.
void pushPanelColourHistory();
