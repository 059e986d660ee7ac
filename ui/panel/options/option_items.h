#pragma once
// The option box's combo item lists (UTF-8) and the conversions between a record's value and
// what a control holds or shows.

#include <cstdint>
#include <span>

#include "ui/panel/options/option_groups.h"

namespace options {

using ItemList = std::span<const char* const>;

// Per tool; empty for a tool without items.
ItemList operationItems(int32_t toolId);
ItemList conditionItems(int32_t toolId);
ItemList blendModeItems();
ItemList functionItems();
ItemList jitterItems();
ItemList stepItems();
ItemList rangeItems();
ItemList lengthItems();
inline constexpr const char* kNoFileItem = "なし";
inline constexpr int kRangeFreeItem = 5;

// Opacity-like sliders (0..65535) show a percentage, truncated.
int32_t percentShown(int32_t value);
// Tolerance-like sliders show a 256th (the integer quotient).
int32_t by256Shown(int32_t value);
// The corner count slider holds the count less 2 (counts 1 and 2 are held as they are); it
// shows and applies 0 for 0, else slider + 2.
int32_t cornerCountSlider(int32_t count);
int32_t cornerCountOfSlider(int32_t slider);
// The size slider 0..4 shows 2, 4, 8, 16, 32 pixels.
int32_t sizePixels(int32_t slider);
int32_t clampSize(int32_t value);
// The length combo: 40960 or less is item 0, below 65280 item 1, else item 2; each item applies
// its own value.
int32_t lengthItemOf(int32_t value);
int32_t lengthOfItem(int32_t item);
int32_t clampStep(int32_t index);
int32_t clampRange(int32_t index);
int32_t clampRangeSide(int32_t value);
// A typed number: the leading signed integer (0 when the text is no number), saturated to
// int32 rather than wrapped.
int32_t typedValue(const char* text);

}  // namespace options

namespace options {
// The string-table name of a path, path-text or filter-pen sub-tool; null for other ids.
const char* subToolName(int32_t subToolId);
}  // namespace options
