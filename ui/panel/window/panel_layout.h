#pragma once
// Where the command panel's boxes lie: the order they are stacked in, their tops, the caption
// buttons, and the steps of the slide that hides a docked panel at a screen edge.

#include <QColor>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Box indices: 0 tool box, 1 option box, 2 pen box, 3 colour box, 4 book box.
inline constexpr std::array<int32_t, 5> kPanelBoxIds = {830, 833, 832, 831, 834};
inline constexpr std::array<int32_t, 4> kPanelBoxHeights = {74, 112, 138, 214};
// The slot tops before any order is applied; the fifth is the book box's.
inline constexpr std::array<int32_t, 5> kPanelSlotTops = {18, 95, 210, 351, 568};
inline constexpr int32_t kPanelBookSlotTop = 568;
// Book box outside the panel: the fifth entry of an order.
inline constexpr int32_t kBooksInBar = -1;
inline constexpr int32_t kPanelCaptionHeight = 16;

// The five box indices of an order, the first four stacked from the top, the fifth 4 for the
// book box inside the panel or -1 for the books bar.
using PanelBoxOrder = std::array<int32_t, 5>;
inline constexpr PanelBoxOrder kDefaultPanelBoxOrder = {0, 1, 2, 3, 4};

// The order a list of box ids asks for: a count other than 5 is refused, and so is a list whose
// first four are not the four boxes once each (a box stacked twice would cover another, and one
// left out would lie under them). The fifth is 834 (book box inside), -1 (in the books bar), or
// anything else for where the book box lies now.
std::optional<PanelBoxOrder> mapPanelBoxOrder(std::span<const int32_t> ids,
                                              const PanelBoxOrder& current);
// The tops of the boxes 0-3 when stacked in the order: each 3 pixels below the one above.
std::array<int32_t, 4> stackedBoxTops(const PanelBoxOrder& order);

struct PanelCaptionButton {
    int32_t id;
    int32_t iconId;
    QRect rect;
};
// Dock at the left, undock, dock at the right, hide.
inline constexpr std::array<PanelCaptionButton, 4> kPanelCaptionButtons = {{
    {1807, 407, QRect(QPoint(176, 2), QPoint(188, 14))},
    {1808, 408, QRect(QPoint(190, 2), QPoint(202, 14))},
    {1809, 409, QRect(QPoint(204, 2), QPoint(216, 14))},
    {1810, 410, QRect(QPoint(222, 2), QPoint(234, 14))},
}};

// One step of the slide: the window's new x after moving by half the milliseconds elapsed
// (toward the edge it is docked at), and whether only 3 pixels remain visible.
struct PanelSlideStep {
    int32_t x;
    bool done;
};
PanelSlideStep panelSlideStep(int32_t x, int32_t width, bool left, int32_t desktopRight,
                              int64_t elapsedMs);

// A caption strip: a left-to-right ramp from one colour to the other, width x 16.
QImage captionStrip(int32_t width, const QColor& from, const QColor& to);
