/*
 * Lays out stock icons, an optional tool icon and the user's icons in the cells of one layered
 * sheet, and cuts single icons out of it by cell index. The user icons live in their own tree,
 * userIcons_; adding or deleting one changes that tree and then calls rebuild, which draws the
 * whole sheet again. Spot colour and visibility are kept as members so that each new sheet gets
 * them back. Until rebuild has succeeded there is no sheet, and makeIcon gives null. Nothing
 * reaches the user file before saveUserIcons.
 */
#include "ui/custom_tools/custom_icon_sheet.h"

#include <string>
#include <utility>

#include "app/env/bitmap_tree_files.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "ui/controls/bars/compose_at.h"

namespace {

constexpr int32_t kSheetLayers = 3, kSpotLayer = 2;

// Cells run row by row: index kColumns + 1 is the second cell of the second row, at (32, 32).
IntPoint cellOrigin(int32_t index) {
    return {(index % CustomIconSheet::kColumns) * CustomIconSheet::kCellSide,
            (index / CustomIconSheet::kColumns) * CustomIconSheet::kCellSide};
}

// Only 32 x 32 icons are kept from the file: a larger one would paint over its neighbours.
std::unique_ptr<JQ::FBitmap> readUserIcons(const std::filesystem::path& file) {
    std::unique_ptr<JQ::FBitmap> root;
    std::error_code missing;
    // The overload with an error code reports a missing file as false instead of throwing.
    if (std::filesystem::is_regular_file(file, missing)) root = loadBitmapTreeFile(file);
    if (root && root->childCount() > 0) {
        JQ::FBitmap* group = root->child(0);
        // Runs backwards because removing a child shifts the ones after it.
        for (int32_t i = group->childCount() - 1; i >= 0; --i) {
            JQ::FBitmap* icon = group->child(i);
            if (icon->width == CustomIconSheet::kCellSide &&
                icon->height == CustomIconSheet::kCellSide)
                continue;
            // Removal only detaches the icon, so it is deleted separately.
            group->removeChild(i, false);
            delete icon;
        }
        return root;
    }
    // A file that is missing, can't be loaded or has no group gives a new tree, while a group
    // whose icons were all dropped is still used.
    return createRootTree(CustomIconSheet::kCellSide, CustomIconSheet::kCellSide);
}

}  // namespace

// The user icons are read through userFile_, since the parameter has been moved from; userFile_
// must be initialised first.
CustomIconSheet::CustomIconSheet(const std::filesystem::path& stockFile,
                                 std::filesystem::path userFile)
    : userFile_(std::move(userFile)), userIcons_(readUserIcons(userFile_)) {
    std::error_code missing;
    if (std::filesystem::is_regular_file(stockFile, missing))
        stock_ = loadBitmapTreeFile(stockFile);
    spotColour_.setRGB(0, 0, 0);
}

CustomIconSheet::~CustomIconSheet() = default;

// The group still belongs to userIcons_; callers must allow for null.
JQ::FBitmap* CustomIconSheet::userGroup() const {
    return userIcons_ && userIcons_->childCount() > 0 ? userIcons_->child(0) : nullptr;
}

int32_t CustomIconSheet::userIconCount() const {
    const JQ::FBitmap* group = userGroup();
    return group ? group->childCount() : 0;
}

int32_t CustomIconSheet::itemCount() const {
    return firstUserIndex() + userIconCount();
}

// The sheet gets its own copy, which appears only at the next rebuild. Null takes the tool icon
// away.
void CustomIconSheet::setToolIcon(JQ::FBitmap* icon) {
    toolIcon_ = icon ? copyTree(*icon) : nullptr;
}

// The colour is stored even without a sheet, and rebuild calls this again to paint the new spot
// layer.
void CustomIconSheet::setSpotColour(JQ::ColorSpec colour) {
    spotColour_ = colour;
    if (!sheet_ || sheet_->childCount() <= kSpotLayer) return;
    JQ::PixVec values;
    values.add(uint16_t(spotColour_.red()));
    values.add(uint16_t(spotColour_.green()));
    values.add(uint16_t(spotColour_.blue()));
    JQ::FBitmap& spots = *sheet_->child(kSpotLayer);
    for (int32_t y = 0; y < kSheetSide; ++y)
        spots.fillRowChecked({0, y}, kSheetSide, values, false);
}

void CustomIconSheet::showSpots(bool shown) {
    spotsShown_ = shown;
    if (sheet_ && sheet_->childCount() > kSpotLayer) sheet_->child(kSpotLayer)->setVisible(shown);
}

// The old sheet is dropped first, so a failure leaves none at all. The new one is built in a local
// and moved to sheet_ only when complete.
bool CustomIconSheet::rebuild() {
    sheet_.reset();
    try {
        std::unique_ptr<JQ::FBitmap> sheet = createGroup(kSheetSide, kSheetSide);
        if (!sheet) return false;
        JQ::FBitmap* stockGroup = stock_ && stock_->childCount() > 0 ? stock_->child(0) : nullptr;
        for (int32_t i = 0; i < kSheetLayers; ++i) {
            // The upper layers keep the stock image's coverage: only the spots take a colour.
            const bool covered = i > 0;
            std::unique_ptr<JQ::FBitmap> layer =
                createRgbLayer(kSheetSide, kSheetSide, covered, false, 8);
            if (!layer) return false;
            // Layer i takes child i of the stock image; a stock file with fewer layers, or none,
            // leaves the rest as created.
            if (stockGroup && i < stockGroup->childCount())
                composeAt(*layer, *stockGroup->child(i), {0, 0}, covered);
            sheet->appendChild(layer.release(), false);
        }
        // Tool and user icons are drawn into the bottom layer alone, so the spot colour fill
        // doesn't repaint them.
        JQ::FBitmap& pictures = *sheet->child(0);
        if (toolIcon_) composeAt(pictures, *toolIcon_, cellOrigin(kStockIcons), false);
        if (JQ::FBitmap* group = userGroup())
            for (int32_t k = 0; k < group->childCount(); ++k)
                composeAt(pictures, *group->child(k), cellOrigin(firstUserIndex() + k), false);
        sheet_ = std::move(sheet);
    } catch (...) {
        sheet_.reset();
        return false;
    }
    // These act on sheet_, so they must follow the move above; they carry the stored colour and
    // visibility over to the new spot layer.
    setSpotColour(spotColour_);
    showSpots(spotsShown_);
    return true;
}

std::unique_ptr<JQ::FBitmap> CustomIconSheet::makeIcon(int32_t index) const {
    if (!sheet_ || index < 0 || index >= itemCount()) return nullptr;
    std::unique_ptr<JQ::FBitmap> icon = createRgbLayer(kCellSide, kCellSide, false, false, 8);
    if (!icon) return nullptr;
    const IntPoint origin = cellOrigin(index);
    // The whole sheet is drawn shifted so that the wanted cell lands on the icon: for a cell at
    // (32, 32) the offset is (-32, -32), and the other cells fall outside.
    composeAt(*icon, *sheet_, {-origin.x, -origin.y}, false);
    // A stock icon is named after its index, so index 7 becomes "7"; tool and user icons get no
    // name here.
    if (index < kStockIcons) icon->setName(JQ::String(std::to_string(index).c_str()));
    return icon;
}

// The image is drawn from its top left corner into a new 32 x 32 icon, so whatever lies beyond
// that is cut off. This keeps the size that readUserIcons demands when the file is loaded again.
bool CustomIconSheet::addUserIcon(JQ::FBitmap& image) {
    JQ::FBitmap* group = userGroup();
    if (!group) return false;
    std::unique_ptr<JQ::FBitmap> icon = createRgbLayer(kCellSide, kCellSide, false, false, 8);
    if (!icon) return false;
    composeAt(*icon, image, {0, 0}, false);
    group->appendChild(icon.release(), false);
    return rebuild();
}

// An image that fits is returned untouched, as is null. If either side is too long, both are set
// to 32: a 64 x 32 image is squeezed to half its width. It is first flattened to a single layer
// for the resize.
std::unique_ptr<JQ::FBitmap> CustomIconSheet::fitIcon(std::unique_ptr<JQ::FBitmap> image) {
    if (!image || (image->width <= kCellSide && image->height <= kCellSide)) return image;
    std::unique_ptr<JQ::FBitmap> flat =
        createRgbLayer(image->width, image->height, false, false, 8);
    if (!flat) return nullptr;
    composeAt(*flat, *image, {0, 0}, false);
    return std::unique_ptr<JQ::FBitmap>(
        JQ::createResized(*flat, kCellSide, kCellSide, false, JQ::resizeInterpolate, nullptr));
}

bool CustomIconSheet::deleteUserIcon(int32_t index) {
    JQ::FBitmap* group = userGroup();
    // With the first user icon at 10, index 12 is child 2; stock and tool cells come out negative
    // and are refused.
    const int32_t k = index - firstUserIndex();
    if (!group || k < 0 || k >= group->childCount()) return false;
    // Takes ownership before the child is detached, so the icon is freed on return.
    std::unique_ptr<JQ::FBitmap> gone(group->child(k));
    group->removeChild(k, false);
    return rebuild();
}

// The save call reports success as 1; any other result counts as failure.
bool CustomIconSheet::saveUserIcons() const {
    return userIcons_ && saveBitmapTreeFile(userFile_, *userIcons_) == 1;
}
