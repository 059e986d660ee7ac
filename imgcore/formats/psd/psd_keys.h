// The four-character keys of PSD layer records: blend modes and adjustment layers.
#pragma once

namespace PSD_FILE {

// The blend mode code of a key ("norm" 1 .. "idiv" 17); any other key gives 0. Keys are
// compared whole, case and trailing blanks included.
int blendCode(const char key[4]);
// Whether an additional-information key makes the layer an adjustment layer.
bool isAdjustmentKey(const char key[4]);

}  // namespace PSD_FILE
