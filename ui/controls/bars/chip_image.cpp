/*
 * Cuts one tool-button face out of a shared sheet bitmap. The label colour picks the column and
 * the pressed flag the row; composing the sheet at a negative offset then brings that face to the
 * origin of a new bitmap.
 */
#include "ui/controls/bars/chip_image.h"

#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/resource_images.h"
#include "ui/controls/bars/compose_at.h"

namespace {

// Loaded on first use and kept for the rest of the run; a failed load is tried again.
JQ::FBitmap* chipSheet() {
    static std::unique_ptr<JQ::FBitmap> sheet;
    if (!sheet) sheet.reset(JQ::loadResourceImage(JQ::kBuiltInImageId, false, true, false));
    return sheet.get();
}

}  // namespace

int chipColumnOf(JQ::ColorSpec colour) {
    const int32_t red = colour.red(), green = colour.green(), blue = colour.blue();
    for (int column = 0; column < JQ::kButtonFaceColumns; ++column) {
        const uint16_t* face = JQ::kButtonFaceColours[column];
        if (face[0] == red && face[1] == green && face[2] == blue) return column;
    }
    return 0;
}

std::unique_ptr<JQ::FBitmap> makeChipImage(JQ::ColorSpec colour, bool pressed) {
    JQ::FBitmap* sheet = chipSheet();
    if (!sheet) return nullptr;
    std::unique_ptr<JQ::FBitmap> chip = createRgbLayer(kChipSide, kChipSide, false, false, 8);
    if (!chip) return nullptr;
    // Column 3 pressed gives {-102, -34}: sheet pixel (102, 34) lands on (0, 0), and the 34 x 34
    // target keeps only that face.
    composeAt(*chip, *sheet, {-kChipSide * chipColumnOf(colour), pressed ? -kChipSide : 0}, false);
    return chip;
}
