#include "engine/pinsel/actions/aid_matte.h"

#include <memory>
#include <vector>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/fbitmap1.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/storage/region/outline_mask.h"
#include "engine/storage/region/remove_matte.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

// A 1-bit plane of the opacity plane's size set where the opacity reaches threshold, built a
// 64 x 64 tile at a time; uniform blocks give uniform tiles, which leave uniform areas unstored.
std::unique_ptr<FBitmap1Bit> matteThresholdMask(FBitmap& opacity, uint16_t threshold) {
    auto m = std::make_unique<FBitmap1Bit>(opacity.width, opacity.height, 0);
    for (int32_t ty = 0; ty < opacity.height; ty += kTileSide) {
        for (int32_t tx = 0; tx < opacity.width; tx += kTileSide) {
            PixBlk16 block;
            opacity.getBlkChecked(block, {tx, ty});
            m->putTile(tx / kTileSide, ty / kTileSide, PixBlk1(block, threshold));
        }
    }
    return m;
}

}  // namespace

void AidFloatRemoveMat::run(Engine& engine, FBitmap& f, FBitmap& opacity) {
    std::unique_ptr<FBitmap1Bit> m;
    if (edgeMode == semiTransparent || edgeMode == innerBand) {
        m = matteThresholdMask(opacity, 1);
        m->offset = opacity.offset;
    }
    if (edgeMode == semiTransparent) {
        std::unique_ptr<FBitmap1Bit> opaque = matteThresholdMask(opacity, 0xFFFF);
        opaque->offset = m->offset;
        transferFrom(*m, kBlendInverseMultiply, *opaque, {}, true, true, 0, nullptr);
    } else if (edgeMode == innerBand) {
        std::unique_ptr<FBitmap> c(m->copyWithAttributes(m->width, m->height, m->tag, false));
        c->copyPixelsFrom(*m);
        c->offset = m->offset;
        for (int32_t i = 0; i < edgeWidth; ++i) {
            // the covered region shrinks by its inner outline each pass
            Array<IntPoint> outline;
            edgePoints(*c, outline, 1, false, 4);
            for (IntPoint p : outline) c->putPixelChecked(p, 0, false);
        }
        composeFrom(*m, kBlendInverseMultiply, *c, false);
    }
    auto recorder = std::make_unique<FBitmap::Undo>(&f, f.opequePlane != nullptr);
    FBitmap::UndoBase* previous = f.recorder;
    f.recorder = recorder.get();
    try {
        removeMatte(f, matte, m.get(), &engine);
    } catch (Err) {
        // this float keeps what was removed so far; the next float goes on
    }
    engine.addUndo(recorder.release());
    f.recorder = previous;
}

void AidFloatRemoveMatGray::run(Engine& engine, FBitmap& f, FBitmap& opacity) {
    const int32_t channels = f.getChannelColors().size();
    PixVec colour;
    for (int32_t i = 0; i < (channels > 0 ? channels : f.planeCount()); ++i) colour.add(level);
    matte = colour;
    AidFloatRemoveMat::run(engine, f, opacity);
}

}  // namespace JQ::Pinsel
