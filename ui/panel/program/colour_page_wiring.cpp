#include "ui/panel/program/colour_page_wiring.h"

#include "ui/panel/colour/box/color_box_pages.h"
#include "ui/panel/colour/pages/colour_pages.h"

void installColourPages() {
    for (int index = 0; index < kColorBoxPageCount; ++index) {
        ColourPageMaker make = colourPageMaker(index);
        if (!make) continue;  // the picker is the box's own page
        // The pages write the panel's records and rebuild the tool themselves.
        setColorBoxPageMaker(index, [make](JQ::CCommandPanel& panel, QWidget* parent) {
            return ColorBoxPage{make(panel, parent), {}};
        });
    }
}
