#pragma once
// Context help of the colour box and its pages: the help id a point answers, found from the
// page's own control under the point (its direct child, whatever inner widget the point lies on).

#include <QPoint>
#include <cstdint>
#include <span>

class QWidget;

namespace colour_help {
// A control's topic and a window's topic lie at these offsets from their ids.
constexpr uint32_t kControlBase = 0x10000, kWindowBase = 0x20000;

// The controls first..last answer with the topic of the control `topic` (an edit with its label).
struct Alias {
    int first, last, topic;
};
}  // namespace colour_help

// A page that answers the colour box's help hit test for the points over it.
class ColourHelpPage {
  public:
    virtual ~ColourHelpPage() = default;
    // The point in the page's coordinates.
    virtual uint32_t helpHitTest(const QPoint& point) const = 0;
};

// The page's control under the point gives the id: its alias's topic; the window's topic
// (kWindowBase + dialogId) for no control or one of windowIds; else kControlBase + its id.
uint32_t colourHelpHitTest(const QWidget& page, const QPoint& point, int dialogId,
                           std::span<const colour_help::Alias> aliases,
                           std::span<const int> windowIds = {});
