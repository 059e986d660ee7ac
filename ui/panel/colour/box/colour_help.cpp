/*
 * Turns a point on a page into a help id by finding the control there and mapping its control id
 * to a topic.
 */
#include "ui/panel/colour/box/colour_help.h"

#include <QWidget>
#include <algorithm>

#include "platform/controls/control_id.h"

uint32_t colourHelpHitTest(const QWidget& page, const QPoint& point, int dialogId,
                           std::span<const colour_help::Alias> aliases,
                           std::span<const int> windowIds) {
    const uint32_t window = colour_help::kWindowBase + static_cast<uint32_t>(dialogId);
    // childAt returns the innermost widget, so the loop climbs to the page's direct child, whose
    // id counts.
    QWidget* child = page.childAt(point);
    while (child && child->parentWidget() != &page) child = child->parentWidget();
    const int id = child ? platform::controlIdOf(*child) : 0;
    if (id <= 0 || std::find(windowIds.begin(), windowIds.end(), id) != windowIds.end())
        return window;
    // The first alias whose range holds the id wins, both ends included.
    for (const colour_help::Alias& alias : aliases)
        if (id >= alias.first && id <= alias.last)
            return colour_help::kControlBase + static_cast<uint32_t>(alias.topic);
    return colour_help::kControlBase + static_cast<uint32_t>(id);
}
