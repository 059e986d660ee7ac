#pragma once
// The channel book's rows, free of any window: row 0 is the layer itself, then its colour planes
// (three for RGB, four for CMYK), then the display mask when the layer has one. Any other kind
// of layer, or none, has no rows.

#include <cstdint>

namespace JQ {
class FBitmap;
}

namespace channelrows {

inline constexpr int32_t kRowHeight = 37;
// The scroll bar's test divides the list height by 39, the row height with its frame pixels.
inline constexpr int32_t kScrollRowHeight = 39;

bool isPixelLayer(const JQ::FBitmap* layer);
int32_t colourPlaneCount(const JQ::FBitmap* layer);
int32_t channelCount(const JQ::FBitmap* layer);
// The bitmap a row shows (the layer for row 0), or null for a row the layer does not have.
JQ::FBitmap* channelAt(JQ::FBitmap* layer, int32_t row);
// The row's name as the book writes it (UTF-8), or null.
const char* channelName(const JQ::FBitmap* layer, int32_t row);
// Whether the row is the display mask's.
bool isMaskRow(const JQ::FBitmap* layer, int32_t row);

// What a channel row going away does to the current row and to the engine's drawing target.
struct DetachOutcome {
    enum class Target { unchanged, wholeLayer, channel1 };
    int32_t current = 0;
    Target target = Target::unchanged;
};
DetachOutcome currentAfterDetach(int32_t row, int32_t current);

struct ScrollState {
    bool enabled = false;
    int32_t maximum = 0;
    int32_t position = 0;
};
ScrollState scrollStateFor(int32_t count, int32_t top, int32_t listHeight);

// The menu's enabling conditions, by what the book shows.
struct MenuState {
    bool newMask = false;  // 34201
    bool cut = false;      // 34202, and 34205 delete
    bool copy = false;     // 34203
    bool paste = false;    // 34204
    bool up = false;       // 35107
    bool down = false;     // 35108
    bool show = false;     // 35110
};
MenuState menuStateFor(const JQ::FBitmap* layer, int32_t current, bool clipHeld);

}  // namespace channelrows
