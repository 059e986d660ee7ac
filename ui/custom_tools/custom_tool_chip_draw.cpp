/*
 * Builds a tool's button off screen, the icon on a layer of its own and that layer on the coloured
 * face, then draws the finished face to the display in one call.
 */
#include "ui/custom_tools/custom_tool_chip_draw.h"

#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/wdc/wdc.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "ui/controls/bars/chip_image.h"
#include "ui/controls/bars/compose_at.h"

void drawCustomToolChip(JQ::WDC& dc, const CCustomToolChipCommand& tool, bool pressed,
                        bool atOwnPosition) {
    if (!tool.icon) return;
    try {
        const int32_t side = pressed ? 31 : 32;
        std::unique_ptr<JQ::FBitmap> picture = createRgbLayer(side, side, false, false, 8);
        std::unique_ptr<JQ::FBitmap> face = makeChipImage(tool.labelColor, pressed);
        if (!picture || !face) return;
        composeAt(*picture, *tool.icon, {0, 0}, false);
        // The pressed icon covers pixels 2 to 32 of the face and the unpressed one 1 to 32: it
        // moves right and down by one pixel, yet ends at the same edge.
        const int32_t inset = pressed ? 2 : 1;
        composeAt(*face, *picture, {inset, inset}, false);
        JQ::RgbTiles white;
        white.reset(0xFFFF, 0xFFFF, 0xFFFF);
        const IntPoint at = atOwnPosition ? IntPoint{tool.x, tool.y} : IntPoint{0, 0};
        dc.drawBitmapRegion(at, *face, white, kChipSide, kChipSide, false, 0, false, 0);
    } catch (JQ::Err) {
        // Out of memory while drawing: the button stays as it was.
    }
}
