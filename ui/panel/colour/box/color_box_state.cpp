/*
 * Converts the colour box's state to and from four 32-bit fields in the order mode, active swatch,
 * colour page, tone page. Reading checks each field by itself, so one bad value does not discard
 * the others. Both directions have to keep the same order.
 */
#include "ui/panel/colour/box/color_box_state.h"

namespace {

int32_t fieldAt(std::span<const uint8_t> block, size_t index) {
    const size_t at = index * 4;
    // Low byte first: bytes 76 0A 00 00 in hex give 0x0A76, which is 2678.
    return static_cast<int32_t>(uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 |
                                uint32_t(block[at + 2]) << 16 | uint32_t(block[at + 3]) << 24);
}

}  // namespace

ColorBoxState readColorBoxState(std::span<const uint8_t> block) {
    ColorBoxState state;
    // fieldAt does not check bounds, so the size is settled before the first read.
    if (block.size() != 16) return state;
    const ColorBoxState defaults;
    state.mode = fieldAt(block, 0);
    state.activeSwatch = fieldAt(block, 1);
    state.colorPage = fieldAt(block, 2);
    state.tonePage = fieldAt(block, 3);
    if (state.mode != 0 && state.mode != kColorModeColor && state.mode != kColorModeTone)
        state.mode = defaults.mode;
    if (state.activeSwatch != kSwatchA && state.activeSwatch != kSwatchB)
        state.activeSwatch = defaults.activeSwatch;
    if (state.colorPage < 0 || state.colorPage >= kColorPageCount)
        state.colorPage = defaults.colorPage;
    if (state.tonePage < 0 || state.tonePage >= kTonePageCount) state.tonePage = defaults.tonePage;
    return state;
}

std::vector<uint8_t> writeColorBoxState(const ColorBoxState& state) {
    std::vector<uint8_t> out;
    for (int32_t v : {state.mode, state.activeSwatch, state.colorPage, state.tonePage}) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(u >> shift));
    }
    return out;
}
