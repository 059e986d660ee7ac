#pragma once
// What the text tool does after its dialog's OK: the text measured from the clicked point,
// drawn into a layer of its box, cut to the drawn pixels and placed as the only float over the
// current layer or over a new layer above it (one undo step with that layer). The view and
// app_probe place text through this one function.

#include <array>
#include <cstdint>
#include <functional>

#include "filters/text/text_raster.h"
#include "ui/dialogs/text/text_tool_settings.h"

class DocImageState;
class UZudPinsel;

enum class TextPlaceOutcome {
    placed,
    nothing,   // the text does not measure or draws no pixel: no undo step
    noMemory,  // the box is too large for a layer: nothing placed
};

struct TextPlaceResult {
    TextPlaceOutcome outcome = TextPlaceOutcome::nothing;
    TextRasterRect box;  // the measured box (document pixels, right and bottom exclusive)
};

// Drawing colours, 16-bit RGB.
using TextColour = std::array<uint16_t, 3>;

// The largest text layer in pixels: 64 Mi pixels (512 MB at four 16-bit samples) keeps a long
// text at a large size from exhausting memory while it is drawn.
inline constexpr int64_t kTextLayerMaxPixels = int64_t{1} << 26;

// Places the committed settings' text with its top-left anchor at (x, y) onto the engine's
// target in the colour given.
TextPlaceResult placeToolText(UZudPinsel& engine, DocImageState* doc, const TextToolSettings& s,
                              uint8_t charSet, int32_t x, int32_t y, const TextColour& colour);

// The colour of the settings' choice (0 colour 1, 1 colour 2, 2 background). The command panel
// installs its colour record; until then every choice is its drawing colour.
TextColour textColourOfChoice(int32_t choice);
void setTextColourSource(std::function<TextColour(int32_t choice)> source);
bool textColourSourceInstalled();
