#pragma once
// The command panel's state kept between runs (dialog-data block 858): the current tool, the
// window's place and height, and its docking. Stored as 20 little-endian bytes: int32 tool id,
// x, y, height; uint8 docked, docked at the left edge; two padding bytes.

#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

inline constexpr int32_t kPanelStateId = 858;
inline constexpr size_t kPanelStateBytes = 20;
inline constexpr int32_t kPanelDefaultTool = 2600;
// The top of the fifth slot: a panel holding the book box is never shorter.
inline constexpr int32_t kPanelMinimumHeight = 568;
inline constexpr int32_t kPanelClientWidth = 240;

struct CommandPanelState {
    int32_t toolId = kPanelDefaultTool;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
    bool docked = false;
    bool left = false;
};

// The defaults on a screen whose maximised area is `available`: the right edge on the area's
// right edge, the top below a main window's caption and menu (topInset), the height down to the
// area's bottom less bottomInset (the main window's status bar, which stays visible).
CommandPanelState defaultPanelState(const QRect& available, int32_t topInset,
                                    int32_t bottomInset = 0);

// The stored state over the defaults. A block of any length but 20 is ignored. A tool id that
// knownTool refuses gives the default tool, so a tool stays current; a height below the fifth
// slot or above the available height gives the default height.
CommandPanelState readPanelState(std::span<const uint8_t> block, const CommandPanelState& defaults,
                                 int32_t availableHeight,
                                 const std::function<bool(int32_t)>& knownTool);
std::array<uint8_t, kPanelStateBytes> writePanelState(const CommandPanelState& state);

// The stored position brought back onto a maximised area of the given size: a panel lying left
// of the area by more than 224 pixels goes to x 0, one whose left 16 pixels lie beyond the right
// goes to the right edge, one above the top or below the bottom goes to y 0.
QPoint clampPanelPosition(QPoint stored, QSize maximised);
