#pragma once
// What the canvas and resolution dialogs' controls can hold; a stored or recorded block outside
// these did not come from the dialog and is refused.

#include <climits>
#include <cstdint>

namespace editsizelimits {

inline constexpr int32_t kMaxPixels = 15000;
inline constexpr int32_t kMaxResolution = 2880;
// A block that carries the document's resolution rather than a typed one takes whatever a
// document can have: its file may name any resolution above the fields' 2880.
inline constexpr int32_t kMaxDocumentResolution = INT32_MAX;

constexpr bool inRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

}  // namespace editsizelimits
