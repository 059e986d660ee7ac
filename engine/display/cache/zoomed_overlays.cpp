#include "engine/display/cache/zoomed_overlays.h"

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/render/overlays.h"

namespace JQ {

namespace {

// At zoom 1 and whole reductions the screen pixel is a whole block of document pixels, which is
// the tree's own sampling of the overlays at that step. Other zooms show no overlay until the
// zoom engine renders them itself.
bool overlayStepOf(const FBFreeBlk& engine, int32_t& step) {
    if (engine.mode != ZoomMode::Copy && engine.mode != ZoomMode::WholeReduce) return false;
    step = engine.factor;
    return true;
}

}  // namespace

void zoomedEditOutline(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk1& out) {
    int32_t step = 0;
    if (overlayStepOf(engine, step))
        editListOverlayScaled(root, out, origin, step, 0.0f);
    else
        out = PixBlk1(0);
}

void zoomedSelectionOutline(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk1& out) {
    int32_t step = 0;
    if (overlayStepOf(engine, step))
        selectionOverlayScaled(root, out, origin, step, 0.0f);
    else
        out = PixBlk1(0);
}

void zoomedFloatingCoverage(FBFreeBlk& engine, FBitmap& root, IntPoint origin, PixBlk16& out) {
    int32_t step = 0;
    if (overlayStepOf(engine, step))
        floatingOverlayScaled(root, out, origin, step, 0.0f);
    else
        out.setUniform(0);
}

}  // namespace JQ
