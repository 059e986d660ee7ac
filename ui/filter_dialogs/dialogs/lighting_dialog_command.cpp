/*
 * Ties the lighting filter to its modal dialog. The dialog opens with the target's size and a
 * reduced copy of the document picture, and its previews come back through apply, which builds an
 * engine from the given record and starts it. Stored parameter blocks pass through a working copy
 * and a range check before they replace the static record. Registration supplies a maker that
 * builds a fresh command object per call.
 */
#include "ui/filter_dialogs/dialogs/lighting_dialog_command.h"

#include <QImage>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/render/flatten.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_lamps.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {

// The picture reduced for the thumbnail; a picture that cannot be flattened leaves it black
// rather than the dialog unopened.
QImage lightingPictureOf(JQ::FBitmapRoot* root) {
    if (!root || root->width <= 0 || root->height <= 0) return {};
    try {
        std::unique_ptr<JQ::FBitmap> flat = JQ::flattenToRGBFitting(*root, 400, 400, nullptr);
        return flat ? textureToImage(*flat) : QImage();
    } catch (const JQ::Err&) {
        return {};
    }
}

}  // namespace

LightingDialogCommand::LightingDialogCommand() : CFilterDialog(FilterLightingDlg::kTemplate) {}

void LightingDialogCommand::setTarget(UZudPinsel* pinsel) {
    // With no pinsel the document's size replaces the target size afterwards, so the base call has
    // to run first. With no document either, the size stays as the base call left it.
    CFilterLighting::setTarget(pinsel);
    if (pinsel) return;
    if (const JQ::FBitmapRoot* root = engineContext.documentRoot) {
        targetWidth = root->width;
        targetHeight = root->height;
    }
}

int LightingDialogCommand::runModal() {
    FilterLightingDlg dialog(*this, filterDialogOwner());
    dialog.setWorkArea(targetWidth, targetHeight, lightingPictureOf(engineContext.documentRoot));
    return dialog.runDialog();
}

void LightingDialogCommand::apply(const void* record) {
    if (!record) {
        startPreview(nullptr);
        return;
    }
    auto engine = CFilterLighting::apply(*static_cast<const LightingParams*>(record));
    if (engine) engine->progressShown = 1;
    startPreview(std::move(engine));
}

bool loadLightingDialogBlock(LightingParams& record, std::span<const uint8_t> blob) {
    // Loading into a copy means a block that fails halfway, or holds a lamp out of range, leaves
    // the caller's record alone.
    LightingParams loaded = record;
    if (!loaded.load(blob) || !lightingRecordInRanges(loaded)) return false;
    record = std::move(loaded);
    return true;
}

bool LightingDialogCommand::loadParams(const uint8_t* blob, int32_t size) {
    // The sign test must precede the cast: a size of -1 would turn into a huge span length.
    if (!blob || size < 0) return false;
    return loadParams(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
}

bool LightingDialogCommand::loadParams(std::span<const uint8_t> blob) {
    return loadLightingDialogBlock(staticRecord(), blob);
}

bool LightingDialogCommand::saveParams(uint8_t* blob, int32_t size) {
    if (!blob || size != CFilterLighting::paramSize()) return false;
    CFilterLighting::saveParams(std::span<uint8_t>(blob, static_cast<size_t>(size)));
    return true;
}

namespace {
std::unique_ptr<CFilterBase> makeLightingDialogCommand() {
    return std::make_unique<LightingDialogCommand>();
}
}  // namespace

void registerLightingDialogCommand() {
    registerFilterMaker(CFilterLighting::kCommandId, &makeLightingDialogCommand);
}
