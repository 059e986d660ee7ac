// A plug-in run: the mode test, the filter case, the working image, the record, the selectors
// and the commit into the layer.

#include <algorithm>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/plugin_pixels.h"
#include "engine/filter/plugin/plugin_run_state.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/ops/selection_bounds.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/selection_planes.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

constexpr const char* kRunUnsupportedModel = "この色モデルには対応していません。";
constexpr const char* kRunRefusesFloat = "フロートに対応してないフィルタです。";
constexpr uint8_t kCaseNoPrefill = 0x01;
constexpr uint8_t kCaseFiltersLayerMask = 0x04;
constexpr uint8_t kCaseWritesOutside = 0x08;
constexpr uint8_t kHandlingNone = 1;
constexpr uint8_t kHandlingWhiteMatte = 4;
constexpr int32_t kRunTileSize = 128;
// About 72 dpi as 16.16, for a document without a resolution.
constexpr int32_t kRunDefaultResolution = 0x47FFB4;

// Set by a claim and cleared by the claim's destructor; callbacks, which get no context, reach the
// run through it. It is atomic so that two runs starting together cannot both win the exchange.
std::atomic<PluginRunState*> runActiveState{nullptr};

// Two channels, or five and more, count as multichannel, since just 1, 3 and 4 match a model here.
int32_t runImageModeOf(int32_t channels) {
    switch (channels) {
        case 0:
            return L8BF_IMAGE_NONE;
        case 1:
            return L8BF_IMAGE_GRAY;
        case 3:
            return L8BF_IMAGE_RGB;
        case 4:
            return L8BF_IMAGE_CMYK;
        default:
            return L8BF_IMAGE_MULTICHANNEL;
    }
}

// The first values of a colour in the layer's model, high bytes.
void runColourBytes(const FColorValue& colour, int32_t channels, uint8_t out[4]) {
    std::fill(out, out + 4, uint8_t{0});
    const int32_t model = channels == 1   ? FColorValue::modelGrey
                          : channels == 3 ? FColorValue::modelRgb
                          : channels == 4 ? FColorValue::modelCmyk
                                          : 0;
    // Other channel counts have no model to convert to, so the first plane gets full value and the
    // rest stay zero.
    if (model == 0) {
        out[0] = 0xFF;  // the spot-colour models
        return;
    }
    const FColorValue converted = FColorValue::converted(colour, model);
    const uint16_t* values = converted.channels();
    // The high byte of each 16-bit value is kept, so 0xABCD becomes 0xAB. Null values leave the
    // zeros written above, and a model with fewer than four channels leaves zeros at the end.
    for (int32_t i = 0; values && i < converted.channelCount() && i < 4; ++i)
        out[i] = static_cast<uint8_t>(values[i] >> 8);
}

L8bfRGBColor runRgbOf(const FColorValue& colour) {
    return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

FColorValue runPaintColour(const Paint& paint) {
    return FColorValue(FColor16(paint.color[0], paint.color[1], paint.color[2], 0xFFFF));
}

// Reads the area, planes, case flags and working-image flags from the state, so the run must have
// settled all of these first. The plug-in is told of the filtered area as if it were the whole
// image: its rectangles start at 0, 0, and only the state's origin ties them to the layer.
void runFillRecord(PluginRunState& s, FilterPSPlugin& plugin, int32_t filterCase, bool haveMask,
                   IntPoint floatCoord) {
    FilterRecord& r = s.record;
    FBitmap& layer = *s.target;
    r.size = sizeof(FilterRecord);
    r.interfaceVersion = L8BF_INTERFACE_VERSION;
    r.serialNumber = 0;
    r.imageSize = {s.areaHeight, s.areaWidth};
    r.filterRect = {0, 0, s.areaHeight, s.areaWidth};
    r.planes = s.planes;
    r.foreground = runRgbOf(plugin.foregroundColour);
    r.background = runRgbOf(plugin.backgroundColour);
    runColourBytes(plugin.foregroundColour, s.colourPlanes, r.foreColor);
    runColourBytes(plugin.backgroundColour, s.colourPlanes, r.backColor);
    r.maxSpace = kPluginMaxSpace;
    r.haveMask = haveMask ? 1 : 0;
    r.autoMask = (s.caseInfo.flags1 & kCaseWritesOutside) ? 0 : 1;
    r.hostSig = L8BF_CODE('8', 'B', 'I', 'M');
    r.imageMode = runImageModeOf(s.colourPlanes);
    // 16.16 dots per inch; beyond 32767 dpi the value would not fit, so none is told.
    const int32_t dpi = plugin.resolution;
    // The shift makes 16.16 of whole dots, so 300 dpi becomes 300 x 65536 = 19660800.
    r.imageHRes = dpi > 0 && dpi <= 0x7FFF ? dpi << 16 : kRunDefaultResolution;
    r.imageVRes = r.imageHRes;
    r.floatCoord = {floatCoord.y, floatCoord.x};
    r.wholeSize = {layer.height, layer.width};
    r.monitor = {0x23333, 0xA3D7, 0x547A, 0x4CCC, 0x9999, 0x2666, 0xF5C, 0x4FC7, 0x5439, 0x10000};
    s.platformData.windowId = plugin.platformWindow;
    r.platformData = &s.platformData;
    fillPluginCallbacks(r);
    r.supportsDummyChannels = 1;
    r.supportsAlternateLayouts = 1;
    r.supportsAbsolute = 1;
    r.supportsPadding = 1;
    r.filterCase = filterCase;
    r.dummyPlaneValue = -1;
    r.inputPadding = r.outputPadding = r.maskPadding = -3;
    r.samplingSupport = 2;
    r.inputRate = r.maskRate = 0x10000;
    // With a transparency plane the colour planes are announced as layer planes, without one as
    // non-layer planes. RGB thus gives 3 layer planes, 1 transparency and 0 non-layer planes, or
    // 0, 0 and 3. The sums must agree with the planes count the run works out.
    const int32_t transparency = s.workingHasTransparency ? 1 : 0;
    const int32_t layerPlanes = transparency ? s.colourPlanes : 0;
    const int32_t nonLayerPlanes = transparency ? 0 : s.colourPlanes;
    const int32_t layerMasks = s.workingHasLayerMask ? 1 : 0;
    r.inLayerPlanes = r.outLayerPlanes = r.absLayerPlanes = layerPlanes;
    r.inTransparencyMask = r.outTransparencyMask = r.absTransparencyMask = transparency;
    r.inLayerMasks = r.outLayerMasks = r.absLayerMasks = layerMasks;
    r.inNonLayerPlanes = r.outNonLayerPlanes = r.absNonLayerPlanes = nonLayerPlanes;
    r.inTileHeight = r.inTileWidth = r.outTileHeight = r.outTileWidth = kRunTileSize;
    r.absTileHeight = r.absTileWidth = r.maskTileHeight = r.maskTileWidth = kRunTileSize;
    r.depth = 8;
}

// Copies the area's pixels into the working image (and the old mask into its copy).
void runPrefillWorking(PluginRunState& s) {
    FBitmap& layer = *s.target;
    std::vector<uint16_t> row(static_cast<size_t>(s.areaWidth));
    for (int32_t y = 0; y < s.areaHeight; ++y) {
        const IntPoint from{s.origin.x, s.origin.y + y};
        for (int32_t c = 0; c < s.colourPlanes; ++c) {
            FBitmap* src = pluginChannelPlane(layer, c);
            FBitmap* dst = pluginChannelPlane(*s.working, c);
            if (!src || !dst) continue;
            // The row buffer is shared by all planes; clearing it keeps one plane's samples from
            // showing up in the next wherever the checked read leaves a sample alone.
            std::fill(row.begin(), row.end(), uint16_t{0});
            uint16_t* rows[1] = {row.data()};
            src->getRowChecked(from, s.areaWidth, rows);
            dst->putRow({0, y}, s.areaWidth, rows, false);
        }
        if (s.workingHasTransparency && s.working->opequePlane) {
            layer.getOpequeRow(from, s.areaWidth, row.data());
            uint16_t* rows[1] = {row.data()};
            s.working->opequePlane->putRow({0, y}, s.areaWidth, rows, false);
        }
        // The copy exists only when the filter case writes the layer mask, so for other cases the
        // mask is not read at all.
        if (s.maskCopy && layer.mask) {
            std::fill(row.begin(), row.end(), uint16_t{0});
            uint16_t* rows[1] = {row.data()};
            layer.mask->getRowChecked(from, s.areaWidth, rows);
            s.maskCopy->putRow({0, y}, s.areaWidth, rows, false);
        }
    }
}

// The filtered mask copy enters the layer's mask, recorded for undo.
void runCommitMaskCopy(PluginRunState& s) {
    FBitmap* mask = s.target->mask;
    if (!mask || !s.maskCopy) return;
    // The undo record must be the mask's recorder before the first row is written, or the old
    // samples would go unrecorded. The previous recorder is put back before the engine is given
    // the record.
    auto* record = new FBitmap::Undo(mask, false);
    FBitmap::UndoBase* const previous = mask->recorder;
    mask->recorder = record;
    std::vector<uint16_t> row(static_cast<size_t>(s.areaWidth));
    for (int32_t y = 0; y < s.areaHeight; ++y) {
        uint16_t* rows[1] = {row.data()};
        s.maskCopy->getRow({0, y}, s.areaWidth, rows);
        mask->putRowChecked({s.origin.x, s.origin.y + y}, s.areaWidth, rows, true);
    }
    mask->recorder = previous;
    s.engine->addUndo(record);
}

// The data value is passed by reference and is the same variable for every selector of a run, so
// what the plug-in stores there in one call is there in the next.
int16_t runCallSelector(PluginRunState& s, const std::string& entryName, int16_t selector,
                        intptr_t& data) {
    return s.module->callFilter(entryName, selector, s.record, data);
}

}  // namespace

PluginRunState* activePluginRun() {
    return runActiveState.load();
}

// The state is built first and then published in one exchange. If another run is already
// published, the new state is dropped, state_ stays null and owns() is false; state() must not be
// called then.
PluginRunClaim::PluginRunClaim() {
    auto fresh = std::make_unique<PluginRunState>();
    PluginRunState* expected = nullptr;
    if (runActiveState.compare_exchange_strong(expected, fresh.get())) state_ = std::move(fresh);
}

// A refused claim must leave the pointer alone, as it belongs to the other run. The pointer is
// cleared in the body, before the member that owns the state is destroyed.
PluginRunClaim::~PluginRunClaim() {
    if (state_) runActiveState.store(nullptr);
}

// Works on a separate image and touches the layer's pixels only at the end, after the plug-in has
// finished without an error. The early returns leave lastResult at 0, so 0 alone does not tell
// that the filter ran.
void FilterPSPlugin::run(Engine& engine, std::span<FBitmap* const> runMasks) {
    lastResult = 0;
    const PluginFilterEntry* entry = current();
    if (!loaded || !entry || !module_) return;
    FBitmap* layer = target ? target : engine.target;
    if (!layer) return;
    // Held until the function returns, so each return below also ends the claim and frees the
    // working image, the buffers and the handles.
    PluginRunClaim claim;
    if (!claim.owns()) return;  // the record and the callbacks' state exist once
    PluginRunState& s = claim.state();
    s.engine = &engine;
    s.target = layer;
    s.masks = runMasks;
    s.module = module_.get();
    s.plugin = this;

    const int32_t channels = layer->getChannelColors().size();
    if (layoutUnsupported(engine, *layer)) {
        JQGlobal::showInfo(kRunUnsupportedModel);
        return;
    }
    s.colourPlanes = channels;

    // Stored in the plug-in object because the record takes its colours from there; this has to
    // come before the record is filled.
    foregroundColour = runPaintColour(engine.paint);
    backgroundColour = runPaintColour(engine.subPaint);

    FBitmapRoot* root = engine.root();
    const bool floating = root && isFloat(root, layer);
    const bool haveMask = root && anySelectionContent(*root);
    const IntPoint floatCoord = floating ? layer->offset : IntPoint{0, 0};

    int32_t filterCase = currentFilterCase(engine, true);
    // Filter cases count from 1 and the table from 0. The entry is copied, so the handlings
    // changed below hold for this run only.
    L8bfFilterCaseInfo info = entry->caseInfo[static_cast<size_t>(filterCase - 1)];
    bool useTransparency = filterCase >= 4;
    // A handling of 0 marks a case the plug-in does not take. A float is refused with a message,
    // while a case from 4 up falls back to 2 with a selection or 1 without, for example 5 to 2.
    if (info.inputHandling == 0 || info.outputHandling == 0) {
        if (filterCase == 3) {
            JQGlobal::showInfo(kRunRefusesFloat);
            return;
        }
        if (filterCase >= 4) {
            filterCase = haveMask ? 2 : 1;
            info = entry->caseInfo[static_cast<size_t>(filterCase - 1)];
            if (info.inputHandling == 0 || info.outputHandling == 0) return;
            // The fallback case does not hand transparency to the plug-in, so colours that would
            // go unmatted are shown over white instead.
            if (info.inputHandling == kHandlingNone) info.inputHandling = kHandlingWhiteMatte;
            if (info.outputHandling == kHandlingNone) info.outputHandling = kHandlingWhiteMatte;
            useTransparency = false;
        }
    }
    s.caseInfo = info;

    BoundRect area;
    // Bounds are inclusive here: a layer 100 wide spans 0 to 99.
    area.set(0, 0, layer->width - 1, layer->height - 1, false);
    if (!(info.flags1 & kCaseWritesOutside)) {
        BoundRect pixels, tiles;
        // Without selection bounds the whole layer is filtered. With them the area shrinks to
        // their overlap with the layer, and no overlap ends the run before the plug-in is called.
        if (selectionTileBounds(pixels, tiles, *layer, runMasks)) {
            if (!pixels.valid() || !area.intersectWith(pixels)) return;
        }
    }
    if (!area.valid() || area.width() <= 0 || area.height() <= 0) return;
    s.origin = {area.left, area.top};
    s.areaWidth = area.width();
    s.areaHeight = area.height();

    s.working.reset(layer->createEmpty(s.areaWidth, s.areaHeight, layer->tag));
    if (!s.working) return;
    // Transparency becomes a plane of its own only if neither input nor output is matted.
    s.workingHasTransparency = useTransparency && layer->opequePlane &&
                               info.inputHandling == kHandlingNone &&
                               info.outputHandling == kHandlingNone;
    if (s.workingHasTransparency) s.working->newOpeque(0, layer->opequePlane->sampleBits(8));
    if ((info.flags1 & kCaseFiltersLayerMask) && layer->mask) {
        s.maskCopy.reset(FBitmap::createPlane(s.areaWidth, s.areaHeight, layer->mask->tag,
                                              layer->mask->sampleBits(8), nullptr));
        // If the copy could not be made, the flag stays false and no mask plane is announced.
        s.workingHasLayerMask = s.maskCopy != nullptr;
    }
    if (!(info.flags1 & kCaseNoPrefill)) runPrefillWorking(s);
    // An RGB layer with both transparency and a filtered mask gives 3 + 1 + 1 = 5.
    s.planes = channels + (s.workingHasTransparency ? 1 : 0) + (s.workingHasLayerMask ? 1 : 0);

    runFillRecord(s, *this, filterCase, haveMask, floatCoord);
    int32_t savedSize = 0;
    if (const uint8_t* saved = getParams(&savedSize); saved && savedSize > 0)
        s.record.parameters = s.handles.allocateCopy(saved, savedSize);

    s.recordCopy = s.record;
    const std::string& entryName = entry->entryPointName;
    intptr_t data = 0;
    bool success = false;
    int16_t result = runCallSelector(s, entryName, L8BF_SELECTOR_PARAMETERS, data);
    // Each selector is called only if the one before it returned 0, so a cancelled parameter
    // dialog goes straight to the finish call.
    if (result == 0) result = runCallSelector(s, entryName, L8BF_SELECTOR_PREPARE, data);
    if (result == 0) {
        engine.begin(1000, entryString(currentEntry, 0).c_str());
        s.progressBegun = true;
        s.progressPosition = 0;
        s.abortRequested = false;
        result = runCallSelector(s, entryName, L8BF_SELECTOR_START, data);
        while (result == 0) {
            if (s.abortRequested) {
                // The user cancelled: no further continue call, the run ends as a cancel.
                result = L8BF_ERR_USER_CANCELED;
                break;
            }
            // Two empty rectangles are the plug-in's sign that it is done. The output of its last
            // continue call is still only kept in the buffer, so it is written back here;
            // otherwise the last piece would be lost.
            if (pluginRectEmpty(s.record.inRect) && pluginRectEmpty(s.record.outRect)) {
                pluginWriteBack(s);
                success = true;
                break;
            }
            // Writes back the piece the plug-in has just produced before loading the buffers for
            // the next one, so it must come between two calls of the plug-in.
            result = pluginAdvanceState();
            if (result != 0) break;
            result = runCallSelector(s, entryName, L8BF_SELECTOR_CONTINUE, data);
        }
    }
    // Called even after an error or a cancel. An error here also stops the commit, but lastResult
    // keeps the earlier error if there was one.
    const int16_t finish = runCallSelector(s, entryName, L8BF_SELECTOR_FINISH, data);
    if (finish != 0) success = false;
    lastResult = result != 0 ? result : finish;

    if (s.progressBegun) engine.end();
    // Read only after the finish call, and whether or not the run succeeded, so settings survive a
    // cancelled run too. They are copied out before the handle is released.
    if (const int64_t size = s.handles.size(s.record.parameters); size >= 0) {
        setParams(s.handles.data(s.record.parameters), static_cast<int32_t>(size));
        s.handles.release(s.record.parameters);
    }

    if (success) {
        // The working image starts at 0, 0; the offset moves it over the area it was taken from.
        s.working->setOffset(s.origin, false);
        transferFrom(*layer, transferReplace, *s.working, runMasks, s.workingHasTransparency, true,
                     0, nullptr);
        runCommitMaskCopy(s);
    }
}

}  // namespace JQ::Pinsel
