#pragma once
// The colour source a swatch paints for a drawing-colour or tone record: the record's kind as
// a solid colour, a gradient or a texture.

#include <memory>

#include "engine/bitmap/values/fcolor16.h"
#include "ui/panel/colour/kinds/color_base.h"

namespace JQ {
class DataColorParaBase;
class DataToneParaBase;
class ColorSpec;
}  // namespace JQ

// Solid, gradient or texture; with cmykDisplay the colours are shown through the inks, as a
// CMYK document prints them. Null for any other kind.
std::unique_ptr<CColorBase> sourceFromColorRecord(const JQ::DataColorParaBase& record,
                                                  bool cmykDisplay);
// A tone gradient (never through the inks) or a texture; null for any other kind.
std::unique_ptr<CColorBase> sourceFromToneRecord(const JQ::DataToneParaBase& record);
// The colour's red, green and blue with alpha 0xFFFF, through the inks with cmykDisplay.
JQ::FColor16 swatchColor(JQ::ColorSpec colour, bool cmykDisplay);
