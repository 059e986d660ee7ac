/*
 * Paints a colour source through coverage and masks, on one of two routes chosen by previewIsFinal
 * and commitMode. On the final route apply writes the real source to the target with the set mode,
 * and end commits the undo group. On the preview route begin makes a floating plane, apply fills
 * the shape with white, and end closes the group without commit and starts the gradient aid.
 * begin, apply and end each work out the route again, so the mode flags and sources must not
 * change between them. A provider, when set, hears the protocol calls and replaces colorSource.
 */
#include "engine/pinsel/compose_bitmap.h"

#include <vector>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/storage/gradient/edge_distance.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/undo/undo_list.h"

namespace JQ::Pinsel {

namespace {

// Block layout: three 4-byte source slots (always zero), mode, four flags, feather radius.
constexpr int32_t kModeAt = 12;
constexpr int32_t kFlagsAt = 16;
constexpr int32_t kFeatherAt = 20;

bool isGradient(const FBitmap* b) {
    return b && b->kind() == kindGrad;
}

// The colour and tone sources that are gradient bitmaps.
template <typename Fn>
void forEachGradientSource(ComposeBitmap& c, Fn&& fn) {
    // Either source may be null; isGradient filters that out.
    for (FBitmap* source : {c.colorSource, c.toneSource})
        if (isGradient(source)) fn(static_cast<FBitmapGrad&>(*source));
}

// The white source of shape previews, shared by every compositor.
FBitmap& previewWhite() {
    static FBitmapSimpleColor white(static_cast<uint16_t>(0xFFFF));
    return white;
}

}  // namespace

// Accepts 1 to 9, 1025 to 1029, 1031 and 1032; 1030 lies in the gap and is refused.
bool isComposeBitmapMode(int32_t mode) {
    return (mode >= 1 && mode <= 9) || (mode >= 1025 && mode <= 1029) || mode == 1031 ||
           mode == 1032;
}

// Rebuilds the block from the fields on each call and returns a pointer into this object, so the
// next call overwrites it. Values are little-endian: mode 1025 (0x0401) is stored from byte 12 as
// 01 04 00 00.
uint8_t* ComposeBitmap::getData(int32_t* size) {
    block_.fill(0);
    storeLE32(block_.data() + kModeAt, static_cast<uint32_t>(mode));
    block_[kFlagsAt] = writesOpacity;
    block_[kFlagsAt + 1] = liveGradient;
    block_[kFlagsAt + 2] = fourthFlag;
    block_[kFlagsAt + 3] = commitMode;
    storeLE32(block_.data() + kFeatherAt, static_cast<uint32_t>(featherRadius));
    if (size) *size = kBlockSize;
    return block_.data();
}

void ComposeBitmap::readData(ARCBase& archive) {
    // Read into a local copy and checked there, so a throw leaves both block_ and the settings
    // unchanged.
    std::array<uint8_t, kBlockSize> bytes{};
    archive.read(bytes.data(), kBlockSize);
    const auto newMode = static_cast<int32_t>(loadLE32(bytes.data() + kModeAt));
    const auto newFeather = static_cast<int32_t>(loadLE32(bytes.data() + kFeatherAt));
    if (!isComposeBitmapMode(newMode) || newFeather < 0 || newFeather > kMaxFeather)
        throwError(errMalformed);
    block_ = bytes;
    dataChanged();
}

void ComposeBitmap::dataChanged() {
    // Only the plain settings come from the block; the source slots are never taken.
    const auto newMode = static_cast<int32_t>(loadLE32(block_.data() + kModeAt));
    const auto newFeather = static_cast<int32_t>(loadLE32(block_.data() + kFeatherAt));
    // Repeated here because block_ can also be written through the pointer from getData. Bad
    // values are ignored on this path, not thrown.
    if (!isComposeBitmapMode(newMode) || newFeather < 0 || newFeather > kMaxFeather) return;
    mode = newMode;
    writesOpacity = block_[kFlagsAt];
    liveGradient = block_[kFlagsAt + 1];
    fourthFlag = block_[kFlagsAt + 2];
    commitMode = block_[kFlagsAt + 3];
    featherRadius = newFeather;
}

void ComposeBitmap::beginPreview(Engine& engine) {
    if (provider) provider->beginPreview(engine);
    commitMode = 0;
}

void ComposeBitmap::beginCommit(Engine& engine, int32_t arg) {
    // A provider whose preview is already final is not told about the commit.
    if (provider && !provider->previewIsFinal(engine)) provider->beginCommit(engine, arg);
    commitMode = 1;
}

bool ComposeBitmap::previewIsFinal(Engine& engine) {
    if (provider) return provider->previewIsFinal(engine);
    // Only a gradient source with liveGradient set needs the second step; solid colours and
    // textures are final at once.
    return !(liveGradient && (isGradient(colorSource) || isGradient(toneSource)));
}

bool ComposeBitmap::defersCompose(Engine& engine) {
    return provider ? provider->defersCompose(engine) : false;
}

// Returns the layer on the final route and its floating plane in preview, which may be null. The
// recorder is installed and removed through this choice, so it has to give the same plane at both
// ends of a use.
FBitmap* ComposeBitmap::targetFor(Engine& engine) {
    if (!engine.target) return nullptr;
    if (previewIsFinal(engine) || commitMode) return engine.target;
    return engine.target->floating;
}

bool ComposeBitmap::begin(DocImageState* doc, Engine& engine) {
    const bool providerTook = provider && provider->begin(doc, engine);
    if (!providerTook && !colorSource) return false;
    if (!previewIsFinal(engine) && !commitMode) {
        if (FBitmapRoot* r = engine.root()) {
            // Works on a copy, so changes deleteFloating makes to floatingList cannot disturb the
            // loop.
            std::vector<FBitmap*> planes(r->floatingList.begin(), r->floatingList.end());
            for (FBitmap* plane : planes)
                if (plane && plane->parent) plane->parent->deleteFloating();
            r->floatingList.clear();
        }
        if (engine.target) engine.target->newFloating(0, 8);
        // A new shape: the gradient's direction is dragged again after it.
        if (liveGradient)
            forEachGradientSource(*this, [](FBitmapGrad& g) { gradientDrawing(g).placed = 0; });
    }
    // Follows newFloating because in preview targetFor returns that new plane, and the recorder
    // must sit on it.
    beginRecording(doc, engine, targetFor(engine), true);
    return true;
}

void ComposeBitmap::apply(DocImageState* doc, Engine& engine, FBitmap* coverage,
                          const BoundRect* clip, int32_t /*reserved*/, int32_t providerArg) {
    FBitmap* dest = targetFor(engine);
    if (!dest) return;
    FBitmapRoot* r = engine.root();
    std::vector<FBitmap*> masks = rootPlaneMasks(r, dest);
    const bool destFloat = isFloat(r, dest);
    // Opacity is written only when the flag is set, the destination is not a float, and it has an
    // editable opeque plane.
    const bool withOpeque =
        writesOpacity && !destFloat && dest->opequePlane && dest->opequePlane->editable;
    std::unique_ptr<FBitmap> soft;
    if (featherRadius >= 1 && coverage) {
        // The feathered plane takes the place of the hard coverage in the mask list. If none
        // results, nothing is painted.
        soft = featheredCoverage(doc, *coverage, featherRadius);
        if (!soft) return;
        masks.push_back(soft.get());
    } else if (coverage) {
        masks.push_back(coverage);
    }
    if (provider) provider->setApplyArgument(providerArg);
    FBitmap* source = nullptr;
    int32_t transferMode = 1;
    if (previewIsFinal(engine) || commitMode) {
        source = provider ? provider->source() : colorSource;
        transferMode = mode;
        if (opacityMask) masks.push_back(opacityMask);
        if (toneSource) masks.push_back(toneSource);
    } else {
        // The preview shows only the shape, so mode, opacityMask and toneSource are left out and
        // mode 1 is used. A floating target's own opeque plane still limits it.
        source = &previewWhite();
        if (isFloat(r, engine.target) && engine.target->opequePlane)
            masks.push_back(engine.target->opequePlane);
    }
    if (!source) return;
    // The offset is put back on both the normal and the throwing path, since callers rely on apply
    // leaving the coverage where it was.
    const IntPoint at = coverage ? coverage->offset : IntPoint{0, 0};
    try {
        transferFrom(*dest, transferMode, *source, masks, withOpeque, true, 0, clip);
    } catch (...) {
        if (coverage) coverage->offset = at;
        throw;
    }
    if (coverage) coverage->offset = at;
}

void ComposeBitmap::end(DocImageState* doc, Engine& engine) {
    // Gradients that run from the edge of the painted shape measure it now it is complete.
    if (!commitMode) {
        // In a live-gradient preview this is the floating plane made by begin, measured before the
        // undo group closes.
        if (FBitmap* shape = targetFor(engine))
            forEachGradientSource(*this,
                                  [&](FBitmapGrad& g) { setShapeDistance(g, *shape, nullptr); });
    }
    if (provider) provider->end(doc, engine);
    if (previewIsFinal(engine) || commitMode) {
        endRecording(engine);
        return;
    }
    // A previewed gradient shape: its records go, and the gradient drag takes over.
    delete engine.endUndo(false);
    engine.changeRecorder = nullptr;
    setRecorder(engine, nullptr);
    // Started last, after the shape's group is closed and the recorder removed. The final factory
    // argument tells the aid whether this is the engine's default compositor.
    engine.startAid(aidFactory().grad(doc, engine, this == engine.defaultCompose), 7);
}

}  // namespace JQ::Pinsel
