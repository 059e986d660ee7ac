/*
 * Translates between the dialog's fixed-size block and the settings object it refers to. Loading
 * decodes the integers into a copy, range-checks them and only then commits, so a refused block
 * changes nothing; saving checks the block's size but not the values. Both directions walk one
 * pointer table, which keeps their offsets in step.
 */
#include "document/new_doc_params.h"

#include <algorithm>

#include "app/native/block_fields.h"

namespace {

constexpr size_t kNewDocWhiteAt = 32;
constexpr size_t kNewDocPaddingAt = 33;
constexpr size_t kNewDocColourAt = 36;

// The int32 fields at 0, 4, ..., 28, in block order.
std::array<int32_t*, 8> newDocIntFields(NewDocSettings& s) {
    // The order here is the stored format: entry i lives at byte 4 * i, so resolution, entry 4, is
    // at 16.
    return {&s.width,      &s.height,    &s.widthUnit,  &s.heightUnit,
            &s.resolution, &s.imageType, &s.sizePreset, &s.backgroundKind};
}

// What the dialog's own controls can hold; a stored block outside them did not come from it.
constexpr int32_t kNewDocMaxPixels = 15000;
constexpr int32_t kNewDocMaxResolution = 2880;
constexpr int32_t kNewDocLastPreset = 16;
constexpr int32_t kNewDocLastType = 4;
constexpr int32_t kNewDocLastBackground = 2;

bool newDocFieldsInRange(const NewDocSettings& s) {
    const auto in = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    return in(s.width, 1, kNewDocMaxPixels) && in(s.height, 1, kNewDocMaxPixels) &&
           in(s.widthUnit, 0, 1) && in(s.heightUnit, 0, 1) &&
           in(s.resolution, 1, kNewDocMaxResolution) && in(s.imageType, 0, kNewDocLastType) &&
           in(s.sizePreset, 0, kNewDocLastPreset) && in(s.backgroundKind, 0, kNewDocLastBackground);
}

}  // namespace

bool NewDocDialogParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kNewDocParamSize)) return false;
    NewDocSettings read = settings_;
    std::array<int32_t*, 8> fields = newDocIntFields(read);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = loadBlockInt(block, 4 * i);
    if (!newDocFieldsInRange(read)) return false;
    settings_ = read;
    // The copy still carried the old flag and colour, so both are set after the commit; any
    // nonzero byte reads as white.
    settings_.white = block[kNewDocWhiteAt] != 0;
    settings_.background = loadColorSpec(block.subspan(kNewDocColourAt));
    return true;
}

bool NewDocDialogParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kNewDocParamSize)) return false;
    // Const does not reach through the reference member, so this mutable table can be built here;
    // its fields are only read.
    const std::array<int32_t*, 8> fields = newDocIntFields(settings_);
    for (size_t i = 0; i < fields.size(); ++i) storeBlockInt(block, 4 * i, *fields[i]);
    block[kNewDocWhiteAt] = settings_.white ? 1 : 0;
    // Clears bytes 33 to 35, which would otherwise keep whatever the caller's buffer held.
    std::fill(block.begin() + kNewDocPaddingAt, block.begin() + kNewDocColourAt, uint8_t{0});
    storeColorSpec(block.subspan(kNewDocColourAt), settings_.background);
    return true;
}
