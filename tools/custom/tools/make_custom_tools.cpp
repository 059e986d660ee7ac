// Writes the program's stock custom-tool icons and its default custom tools, our own simple
// pictures: make_custom_tools ICONS.dat TOOLS.ini. The icons are 45 plain shapes on a sheet of
// 32 x 32 cells (layer 0 the pictures, layer 1 empty, layer 2 the spot that takes the drawing
// colour); the default set is the brush and the eraser, each with a button on one panel.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/env/bitmap_tree_files.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tools/custom/custom_tool_file.h"

namespace {

// 512 / 32 gives 16 cells per row, so the 45 icons fill two rows and 13 cells of the third.
constexpr int32_t kSheet = 512, kCell = 32, kCellsPerRow = kSheet / kCell, kStockIcons = 45;
constexpr int32_t kBrushTool = 2600, kEraserTool = 2603;
constexpr int32_t kDefaultPanelId = 1, kButtonSide = 34;

// Samples are 16 bits wide; 0xFFFF in all three is the white of the sheet's ground.
struct Rgb {
    uint16_t r, g, b;
};

// Nine outlines in five colours: shape = index mod 9, colour = index div 9.
bool insideShape(int32_t shape, double x, double y) {
    // 15.5 is the middle of the pixel indexes 0 to 31, so centred shapes come out symmetric.
    // Offsets are always halves: the square's limit of 10 admits -9.5 to 9.5, which is x from 6 to
    // 25, 20 pixels.
    const double cx = x - 15.5, cy = y - 15.5, r = std::hypot(cx, cy);
    switch (shape) {
        case 0:
            return r < 11;  // disc
        case 1:
            return std::abs(cx) < 10 && std::abs(cy) < 10;  // square
        case 2:
            // The half width grows by half a pixel per row, point upwards: at y = 6 it is 0.75 and
            // admits 2 pixels, at y = 25 it is 10.25 and admits 20.
            return cy < 10 && cy > -11 && std::abs(cx) < (cy + 11) / 2;  // triangle
        case 3:
            return std::abs(cx) + std::abs(cy) < 12;  // diamond
        case 4:
            return r < 12 && r > 7;  // ring
        case 5:
            // No outer limit, so both 6-pixel arms run to the edges of the cell.
            return std::abs(cx) < 3 || std::abs(cy) < 3;  // cross
        case 6:
            return std::abs(cx - cy) < 3 && r < 13;  // slash
        case 7:
            // The lower limit on the row offset cuts out the middle and leaves two bars of 5 rows,
            // y from 7 to 11 and from 20 to 24.
            return std::abs(cy) < 9 && std::abs(cx) < 13 && std::abs(cy) > 4;  // bars
        default:
            // Also takes index 8, the last of the nine shapes: squares of 8 pixels, clipped to a
            // disc.
            return (int32_t(x) / 8 + int32_t(y) / 8) % 2 == 0 && r < 13;  // checks
    }
}

// Indexed by icon number div 9, so 45 icons use entries 0 to 4. More icons need more inks here.
constexpr Rgb kInk[5] = {{0x2000, 0x2000, 0x2000},
                         {0xC000, 0x2000, 0x2000},
                         {0x2000, 0x8000, 0x2000},
                         {0x2000, 0x3000, 0xC000},
                         {0xA000, 0x6000, 0x0000}};

void setRgb(JQ::FBitmap& layer, int32_t x, int32_t y, Rgb c) {
    layer.plane(0)->setPixel({x, y}, c.r, false);
    layer.plane(1)->setPixel({x, y}, c.g, false);
    layer.plane(2)->setPixel({x, y}, c.b, false);
}

std::unique_ptr<JQ::FBitmapRoot> makeIconSheet() {
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(kSheet, kSheet);
    std::unique_ptr<JQ::FBitmap> pictures = createRgbLayer(kSheet, kSheet, false, false, 8);
    std::unique_ptr<JQ::FBitmap> empty = createRgbLayer(kSheet, kSheet, true, false, 8);
    std::unique_ptr<JQ::FBitmap> colourSpot = createRgbLayer(kSheet, kSheet, true, false, 8);
    // The drawing-colour spot is written straight into the opacity plane, so a layer without that
    // plane counts as a failure too.
    if (!root || !pictures || !empty || !colourSpot || !colourSpot->opequePlane) return nullptr;
    // The white ground goes down first because the icon loop paints only the pixels inside a
    // shape.
    for (int32_t y = 0; y < kSheet; ++y)
        for (int32_t x = 0; x < kSheet; ++x) setRgb(*pictures, x, y, {0xFFFF, 0xFFFF, 0xFFFF});
    for (int32_t i = 0; i < kStockIcons; ++i) {
        // Icon 20 lands in column 4 of row 1, at left 128 and top 32; it is shape 2, the triangle,
        // in ink 2.
        const int32_t left = (i % kCellsPerRow) * kCell, top = (i / kCellsPerRow) * kCell;
        for (int32_t y = 0; y < kCell; ++y) {
            for (int32_t x = 0; x < kCell; ++x) {
                if (insideShape(i % 9, x, y)) setRgb(*pictures, left + x, top + y, kInk[i / 9]);
                // A corner spot in the drawing colour on every icon.
                if (x >= 24 && y >= 24 && x < 30 && y < 30)
                    colourSpot->opequePlane->setPixel({left + x, top + y}, 0xFFFF, false);
            }
        }
    }
    JQ::FBitmap* data = dataGroupOf(*root);
    // The order of these calls fixes the layer numbers, and stockIcon() relies on the pictures
    // being child 0. release() gives each layer up, so the unique_ptrs no longer delete it.
    data->appendChild(pictures.release(), false);
    data->appendChild(empty.release(), false);
    data->appendChild(colourSpot.release(), false);
    return root;
}

// A 32 x 32 copy of stock icon `index`, named by its number as the dialogs name stock icons.
std::unique_ptr<JQ::FBitmap> stockIcon(JQ::FBitmap& sheet, int32_t index) {
    std::unique_ptr<JQ::FBitmap> icon = createRgbLayer(kCell, kCell, false, false, 8);
    // Only the picture layer is copied; the drawing-colour spot lives on another layer and does
    // not reach the button.
    JQ::FBitmap* pictures = dataGroupOf(sheet)->child(0);
    const int32_t left = (index % kCellsPerRow) * kCell, top = (index / kCellsPerRow) * kCell;
    for (int32_t y = 0; y < kCell; ++y)
        for (int32_t x = 0; x < kCell; ++x)
            for (int32_t c = 0; c < 3; ++c)
                icon->plane(c)->setPixel({x, y}, pictures->plane(c)->getPixel({left + x, top + y}),
                                         false);
    icon->setName(JQ::String(std::to_string(index).c_str()));
    return icon;
}

bool writeDefaultTools(const std::filesystem::path& path, JQ::FBitmap& sheet) {
    CustomToolList tools;
    // Icon numbers below 9 use the first ink: 6 is the slash and 1 the square.
    const struct {
        int32_t toolId;
        const char* name;  // CP932
        int32_t icon;
    } defaults[] = {
        {kBrushTool, "\xCD\xDF\xDD\xC2\xB0\xD9\x81\x46\xCC\xDE\xD7\xBC", 6},
        {kEraserTool, "\xCD\xDF\xDD\xC2\xB0\xD9\x81\x46\x8F\xC1\x82\xB5\xBA\xDE\xD1", 1}};
    int32_t x = 0;
    for (const auto& entry : defaults) {
        // Only the id, name and button are filled in, so these tools carry no parameter, brush,
        // colour or tone block.
        auto tool = std::make_unique<CCustomToolChipCommand>();
        tool->setToolId(entry.toolId);
        tool->name = entry.name;
        tool->icon = stockIcon(sheet, entry.icon);
        if (!tool->icon) return false;
        tool->panelId = kDefaultPanelId;
        tool->x = x;
        x += kButtonSide;
        tools.push_back(std::move(tool));
    }
    // By now x is 2 * 34 = 68, the width of the button row, so the panel spans 200 to 268 across
    // and 120 to 154 down, right and bottom exclusive.
    const CustomToolPanelRecord panel{kDefaultPanelId, 200, 120, 200 + x, 120 + kButtonSide};
    return writeCustomToolFile(path, tools, {&panel, 1});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_custom_tools ICONS.dat TOOLS.ini\n");
        return 1;
    }
    ensureEngineServices();
    try {
        std::unique_ptr<JQ::FBitmapRoot> sheet = makeIconSheet();
        std::error_code ignored;
        // Makes the folder of the icon file only. The error is dropped because a bare file name
        // has no folder to make, and a real failure shows up when the sheet is saved.
        std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path(), ignored);
        // The steps run left to right and stop at the first failure, so the tools are written only
        // once the icon sheet is saved. A failure in the last step leaves the new icon file in
        // place.
        if (sheet && saveBitmapTreeFile(argv[1], *sheet) == 1 && writeDefaultTools(argv[2], *sheet))
            return 0;
    } catch (const std::exception&) {
    } catch (...) {
    }
    // Reached after a failed step as well as after an exception, so both end with the same message
    // and exit code.
    std::fprintf(stderr, "make_custom_tools: cannot write\n");
    return 1;
}
