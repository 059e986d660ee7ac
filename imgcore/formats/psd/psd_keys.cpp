/*
 * Turns a four-byte key into a blend code or an adjustment-layer answer by searching two fixed
 * tables.
 */
#include "imgcore/formats/psd/psd_keys.h"

#include <cstring>
#include <iterator>

namespace PSD_FILE {

namespace {

// Index + 1 is the code.
const char kBlendKeys[][5] = {"norm", "dark", "lite", "hue ", "sat ", "colr",
                              "lum ", "mul ", "scrn", "diss", "over", "hLit",
                              "sLit", "diff", "smud", "div ", "idiv"};
// "hue " stands in both tables, so the caller must know which field the key came from.
const char kAdjustmentKeys[][5] = {"levl", "curv", "brit", "blnc", "hue ",
                                   "selc", "thrs", "nvrt", "post"};

}  // namespace

int blendCode(const char key[4]) {
    // Four bytes are compared, so the key needs no terminator; "mul " at index 7 gives 8.
    for (size_t i = 0; i < std::size(kBlendKeys); ++i)
        if (std::memcmp(key, kBlendKeys[i], 4) == 0) return static_cast<int>(i) + 1;
    return 0;
}

bool isAdjustmentKey(const char key[4]) {
    for (const auto& k : kAdjustmentKeys)
        if (std::memcmp(key, k, 4) == 0) return true;
    return false;
}

}  // namespace PSD_FILE
