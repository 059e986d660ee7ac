#include "ui/books/channel/channel_rows.h"

#include <array>

#include "engine/bitmap/node/fbitmap.h"

namespace channelrows {

namespace {

constexpr std::array<const char*, 4> kRgbChannelNames{"RGB", "Rﾁｬﾈﾙ", "Gﾁｬﾈﾙ", "Bﾁｬﾈﾙ"};
constexpr std::array<const char*, 5> kCmykChannelNames{"CMYK", "Cﾁｬﾈﾙ", "Mﾁｬﾈﾙ", "Yﾁｬﾈﾙ", "Kﾁｬﾈﾙ"};
constexpr char kMaskChannelName[] = "表示ﾏｽｸﾁｬﾈﾙ";

}  // namespace

bool isPixelLayer(const JQ::FBitmap* layer) {
    return layer && (layer->kind() == JQ::kindRGB || layer->kind() == JQ::kindCMYK);
}

int32_t colourPlaneCount(const JQ::FBitmap* layer) {
    if (!isPixelLayer(layer)) return 0;
    return layer->kind() == JQ::kindCMYK ? 4 : 3;
}

int32_t channelCount(const JQ::FBitmap* layer) {
    if (!isPixelLayer(layer)) return 0;
    return 1 + colourPlaneCount(layer) + (layer->mask ? 1 : 0);
}

bool isMaskRow(const JQ::FBitmap* layer, int32_t row) {
    return isPixelLayer(layer) && layer->mask && row == colourPlaneCount(layer) + 1;
}

JQ::FBitmap* channelAt(JQ::FBitmap* layer, int32_t row) {
    if (!isPixelLayer(layer) || row < 0 || row >= channelCount(layer)) return nullptr;
    if (row == 0) return layer;
    if (isMaskRow(layer, row)) return layer->mask;
    return layer->plane(row - 1);
}

const char* channelName(const JQ::FBitmap* layer, int32_t row) {
    if (!isPixelLayer(layer) || row < 0 || row >= channelCount(layer)) return nullptr;
    if (isMaskRow(layer, row)) return kMaskChannelName;
    if (layer->kind() == JQ::kindCMYK) return kCmykChannelNames[static_cast<size_t>(row)];
    return kRgbChannelNames[static_cast<size_t>(row)];
}

DetachOutcome currentAfterDetach(int32_t row, int32_t current) {
    if (row > 0) {
        if (current < row) return {current, DetachOutcome::Target::unchanged};
        if (current == row) return {0, DetachOutcome::Target::wholeLayer};
        return {current - 1, DetachOutcome::Target::unchanged};
    }
    if (current > 0) return {current - 1, DetachOutcome::Target::unchanged};
    return {0, DetachOutcome::Target::channel1};
}

ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight) {
    ScrollState s;
    if (count > 0 && (top != 0 || listHeight / kScrollRowHeight < count)) {
        s.enabled = true;
        s.maximum = count - 1;
        s.position = top;
    }
    return s;
}

MenuState menuStateFor(const JQ::FBitmap* layer, int32_t current, bool clipHeld) {
    MenuState m;
    const int32_t n = channelCount(layer);
    const bool pixel = isPixelLayer(layer);
    const bool plane = pixel && current >= 0 && current < n;
    m.newMask = pixel && !layer->mask;
    m.cut = pixel && layer->mask && current == n - 1;
    m.copy = plane;
    m.paste = pixel && clipHeld;
    m.up = n > 0 && current > 0;
    m.down = n > 0 && current != n - 1;
    m.show = n > 0 && plane;
    return m;
}

}  // namespace channelrows
