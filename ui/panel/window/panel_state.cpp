/*
 * Converts the panel's state to and from its stored block and supplies a usable place when the
 * stored one does not fit. Reading checks the block's length, tool and height but takes x and y as
 * they are; clampPanelPosition corrects those separately, from the size of the maximised area.
 */
#include "ui/panel/window/panel_state.h"

namespace {

int32_t panelStateInt(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened to unsigned before its shift, so a high top byte never shifts into a
    // sign bit. The caller guarantees four bytes from at.
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 |
                                uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

void putPanelStateInt(uint8_t* out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace

CommandPanelState defaultPanelState(const QRect& available, int32_t topInset, int32_t bottomInset) {
    CommandPanelState state;
    // An area starting at 0 and 1920 wide gives x 1678.
    state.x = available.x() + available.width() - 4 - 238;
    state.y = available.y() + topInset;
    state.height = available.height() - topInset - 2 - bottomInset;
    return state;
}

CommandPanelState readPanelState(std::span<const uint8_t> block, const CommandPanelState& defaults,
                                 int32_t availableHeight,
                                 const std::function<bool(int32_t)>& knownTool) {
    // This check also keeps the fixed offsets below inside the block.
    if (block.size() != kPanelStateBytes) return defaults;
    CommandPanelState state;
    state.toolId = panelStateInt(block, 0);
    state.x = panelStateInt(block, 4);
    state.y = panelStateInt(block, 8);
    state.height = panelStateInt(block, 12);
    state.docked = block[16] != 0;
    state.left = block[17] != 0;
    // An empty knownTool accepts whatever id was stored.
    if (knownTool && !knownTool(state.toolId)) state.toolId = kPanelDefaultTool;
    if (state.height < kPanelMinimumHeight || state.height > availableHeight)
        state.height = defaults.height;
    return state;
}

// The block starts zeroed, so the two padding bytes are written as 0.
std::array<uint8_t, kPanelStateBytes> writePanelState(const CommandPanelState& state) {
    std::array<uint8_t, kPanelStateBytes> block{};
    putPanelStateInt(block.data(), state.toolId);
    putPanelStateInt(block.data() + 4, state.x);
    putPanelStateInt(block.data() + 8, state.y);
    putPanelStateInt(block.data() + 12, state.height);
    block[16] = state.docked ? 1 : 0;
    block[17] = state.left ? 1 : 0;
    return block;
}

QPoint clampPanelPosition(QPoint stored, QSize maximised) {
    // The frame is one pixel wide here, so the window is as wide as its client.
    constexpr int frame = 1;
    int x = stored.x();
    int y = stored.y();
    // An x of -224 stays, while -225 becomes 0.
    if (x + 224 < 0) x = 0;
    // In a width of 1920, x 1902 stays and 1903 becomes 1918 - 240 = 1678.
    if (x + 16 > maximised.width() - 2 * frame)
        x = maximised.width() - 2 * frame - (kPanelClientWidth + 2 * (frame - 1));
    // In a height of 1040, y 1022 stays and 1023 becomes 0, which brings the caption band back
    // into reach.
    if (y < 0 || y + 16 > maximised.height() - 2 * frame) y = 0;
    return {x, y};
}
