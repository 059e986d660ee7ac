#pragma once
// The document converted to another depth (8 or 16 bits per channel) or colour model (RGB or
// CMYK): a converted copy of the whole tree replaces it as one undo step.

#include <cstdint>

class CZudDoc;

int runConvertDepth(CZudDoc& doc, int32_t bits);
int runConvertColor(CZudDoc& doc, bool cmyk);
