/*
 * Keeps one replaceable page maker per index and builds pages from them, falling back to a bare
 * widget when no page widget results.
 */
#include "ui/panel/colour/box/color_box_pages.h"

#include <array>

#include "platform/controls/control_id.h"

namespace {

std::array<ColorBoxPageMaker, kColorBoxPageCount>& pageMakers() {
    // Built on first use, so a maker can be installed even during another file's static
    // initialisation.
    static std::array<ColorBoxPageMaker, kColorBoxPageCount> makers;
    return makers;
}

}  // namespace

void setColorBoxPageMaker(int index, ColorBoxPageMaker maker) {
    if (index < 0 || index >= kColorBoxPageCount) return;
    pageMakers()[size_t(index)] = std::move(maker);
}

bool colorBoxPageMakerSet(int index) {
    return index >= 0 && index < kColorBoxPageCount && pageMakers()[size_t(index)] != nullptr;
}

ColorBoxPage makeColorBoxPage(int index, JQ::CCommandPanel& panel, QWidget* parent) {
    ColorBoxPage page;
    if (index >= 0 && index < kColorBoxPageCount && pageMakers()[size_t(index)])
        page = pageMakers()[size_t(index)](panel, parent);
    if (!page.widget) {
        page.widget = new QWidget(parent);
        // Index 4 gets id 839.
        platform::setControlId(*page.widget, kFirstColorPageId + index);
    }
    return page;
}
