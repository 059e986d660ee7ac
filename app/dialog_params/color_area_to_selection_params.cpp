/*
 * Reads and writes the colour-range settings at fixed offsets, since a stored colour sits between
 * the plain ints. Loading decodes the whole block into locals, tests them together and only then
 * assigns the members; saving writes to the same offsets without a range check.
 */
#include "app/dialog_params/color_area_to_selection_params.h"

#include "app/native/block_fields.h"

namespace {

constexpr size_t kColorAreaKindAt = 0;
// The colour takes bytes 4 to 47, so the tolerance follows at 4 + 44 = 48, and the mode at 52 ends
// the block at 56.
constexpr size_t kColorAreaSpotAt = 4;
constexpr size_t kColorAreaToleranceAt = 48;
constexpr size_t kColorAreaModeAt = 52;

// With unsetAllowed -1 passes as well, but -2 and 0x10000 fail either way.
bool colorAreaSampleFits(int32_t v, bool unsetAllowed) {
    return (v >= 0 && v <= 0xFFFF) || (unsetAllowed && v == -1);
}

// Red, green and blue must hold real values; each of the four inks may be unset on its own,
// whatever the others hold.
bool colorAreaSpotFits(const ColorSpec& c) {
    return colorAreaSampleFits(c.red, false) && colorAreaSampleFits(c.green, false) &&
           colorAreaSampleFits(c.blue, false) && colorAreaSampleFits(c.cyan, true) &&
           colorAreaSampleFits(c.magenta, true) && colorAreaSampleFits(c.yellow, true) &&
           colorAreaSampleFits(c.black, true);
}

}  // namespace

bool ColorAreaToSelectionParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    const int32_t readKind = loadBlockInt(block, kColorAreaKindAt);
    const ColorSpec readSpot = loadColorSpec(block.subspan(kColorAreaSpotAt));
    const int32_t readTolerance = loadBlockInt(block, kColorAreaToleranceAt);
    const int32_t readMode = loadBlockInt(block, kColorAreaModeAt);
    if (readKind < 0 || readKind > kLastKind || readTolerance < 0 ||
        readTolerance > kMaxTolerance || readMode < 0 || readMode > 2 ||
        !colorAreaSpotFits(readSpot))
        return false;
    kind = readKind;
    spot = readSpot;
    tolerance = readTolerance;
    mode = readMode;
    return true;
}

bool ColorAreaToSelectionParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kParamSize)) return false;
    storeBlockInt(block, kColorAreaKindAt, kind);
    storeColorSpec(block.subspan(kColorAreaSpotAt), spot);
    storeBlockInt(block, kColorAreaToleranceAt, tolerance);
    storeBlockInt(block, kColorAreaModeAt, mode);
    return true;
}
