#pragma once
// A colour of the document's settings as a layer's fill, in the layer's model.

#include "app/native/doc_file_info.h"
#include "engine/bitmap/values/pix_vec.h"

// Red, green and blue for an RGB layer; for a CMYK layer the colour's inks, or, when the colour
// was chosen in RGB and carries none, its RGB converted to CMYK. Values are 16-bit.
JQ::PixVec layerFillOf(const ColorSpec& colour, bool cmyk);
