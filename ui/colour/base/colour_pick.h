#pragma once
// Where the colour windows' pick takes a colour from: the active view under a screen point.
// Tests install a source of their own.

#include <QPoint>
#include <functional>
#include <optional>

#include "tools/params/color_value.h"

struct PickedColour {
    uint32_t shown = 0;      // as the view shows it, 0x00BBGGRR
    JQ::ColorSpec document;  // the document's colour: RGB, or CMYK on an ink document
};

// None when no view is active (the pick then changes nothing).
using ColourPickSource = std::function<std::optional<PickedColour>(QPoint screen)>;

// An empty source goes back to the active view.
void setColourPickSource(ColourPickSource source);
std::optional<PickedColour> pickColourAt(QPoint screen);
