/*
 * Turns the tool box's arrangement into a fixed 68-byte block and back. The block holds its own
 * size, the pressed index, the button tools and the combo items, each as a 32-bit integer with the
 * low byte first. Reading starts from the defaults and replaces a field only when its stored value
 * passes, so one bad entry costs only itself. Reader and writer share the offsets as plain
 * numbers, which must change together.
 */
#include "ui/panel/toolbox/tool_box_state.h"

#include "ui/panel/toolbox/tool_box_items.h"

namespace {

constexpr std::array<int32_t, kToolBoxButtonCount> kDefaultTools = {
    2600, 2586, 2613, 2601, 2602, 2614, 2603, 2604, 2615, 2587, 2597, 2612};
constexpr std::array<int32_t, kToolBoxComboCount> kDefaultComboItems = {1, 6, 7};

// Needs four bytes from offset on and checks nothing itself. The bytes 68, 0, 0, 0 give 68.
int32_t readStateInt(std::span<const uint8_t> block, size_t offset) {
    return static_cast<int32_t>(uint32_t(block[offset]) | uint32_t(block[offset + 1]) << 8 |
                                uint32_t(block[offset + 2]) << 16 |
                                uint32_t(block[offset + 3]) << 24);
}

void writeStateInt(std::vector<uint8_t>& out, size_t offset, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool isRealItem(int combo, int32_t item) {
    const auto items = toolBoxItems(combo);
    return item >= 0 && item < static_cast<int32_t>(items.size()) &&
           items[size_t(item)].toolId != 0;
}

}  // namespace

ToolBoxState defaultToolBoxState() {
    ToolBoxState state;
    state.pressedIndex = 0;
    state.tools = kDefaultTools;
    state.comboItems = kDefaultComboItems;
    return state;
}

bool isToolBoxToolId(int32_t toolId) {
    return !toolDisplayName(toolId).isEmpty();
}

ToolBoxState readToolBoxState(std::span<const uint8_t> block) {
    ToolBoxState state = defaultToolBoxState();
    // The length is tested first, so the size word is not read from a block too short to hold it.
    if (block.size() != size_t(kToolBoxStateBytes) || readStateInt(block, 0) != kToolBoxStateBytes)
        return state;
    const int32_t pressed = readStateInt(block, 4);
    if (pressed >= 0 && pressed < kToolBoxButtonCount) state.pressedIndex = pressed;
    for (size_t i = 0; i < size_t(kToolBoxButtonCount); ++i) {
        const int32_t tool = readStateInt(block, 8 + 4 * i);
        if (isToolBoxToolId(tool)) state.tools[i] = tool;
    }
    for (int c = 0; c < kToolBoxComboCount; ++c) {
        // The combos start behind the two leading integers and twelve tools: 8 + 4 * 12 = 56, and
        // three more integers end at 68.
        const int32_t item = readStateInt(block, 56 + 4 * size_t(c));
        if (isRealItem(c, item)) state.comboItems[size_t(c)] = item;
    }
    return state;
}

std::vector<uint8_t> writeToolBoxState(const ToolBoxState& state) {
    std::vector<uint8_t> out(size_t(kToolBoxStateBytes), 0);
    writeStateInt(out, 0, kToolBoxStateBytes);
    writeStateInt(out, 4, state.pressedIndex);
    for (size_t i = 0; i < size_t(kToolBoxButtonCount); ++i)
        writeStateInt(out, 8 + 4 * i, state.tools[i]);
    for (size_t c = 0; c < size_t(kToolBoxComboCount); ++c)
        writeStateInt(out, 56 + 4 * c, state.comboItems[c]);
    return out;
}
