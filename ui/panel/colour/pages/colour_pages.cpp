/*
 * Looks up a page's maker in a fixed table by page order; slot 1 is null like an index out of
 * range, so the result must be tested before it is called.
 */
#include "ui/panel/colour/pages/colour_pages.h"

ColourPageMaker colourPageMaker(int page) {
    static constexpr ColourPageMaker kMakers[8] = {makeColorSamplePage,   nullptr,
                                                   makeColorGrPickPage,   makeColorGradationPage,
                                                   makeColorTexturePage,  makeToneSamplePage,
                                                   makeToneGradationPage, makeToneTexturePage};
    return page >= 0 && page < 8 ? kMakers[page] : nullptr;
}
