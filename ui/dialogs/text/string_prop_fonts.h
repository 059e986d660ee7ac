#pragma once
// The faces the text dialog offers (until the shared font-list filler lands) and how the text
// tool's face and size become a glyph font for measuring and drawing.

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filters/text/text_raster.h"
#include "ui/dialogs/text/text_tool_settings.h"

namespace JQ {
class FBitmap;
class GlyphFont;
}  // namespace JQ

// The character set the list gives the face (CP932 bytes); 0 when the face is not listed.
uint8_t stringPropCharSet(const std::string& face);

// The face the rasteriser asks for: "@" in front for a vertical alignment of a Shift-JIS face.
std::string stringPropRasterFace(const TextToolSettings& s, uint8_t charSet);

// Measures (and with a layer, draws into its opacity plane) the committed text laid out from the
// anchor; false when the font cannot be made or the text does not measure.
bool stringPropMeasure(const TextToolSettings& s, uint8_t charSet, const TextRasterRect& anchor,
                       TextRasterRect& box);
bool stringPropRender(const TextToolSettings& s, uint8_t charSet, const TextRasterRect& anchor,
                      JQ::FBitmap& layer, TextRasterRect& box);
