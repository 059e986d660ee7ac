/*
 * Carries a pixel filter inside a multi-plane node and forwards rendering and saving to it. The
 * filter is owned by the node, while the archive reader is one pointer shared by all nodes and has
 * to be installed before readFilter can return anything but null. Plane 0 is optional, so copying,
 * conversion and tile reading each handle its absence.
 */
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

#include <memory>

#include "engine/bitmap/runtime/record_end.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

namespace {
FBitmapFilterPixBlk::FilterArchiveReader installedFilterReader = nullptr;
}  // namespace

void FBitmapFilterPixBlk::installFilterReader(FilterArchiveReader reader) {
    installedFilterReader = reader;
}

bool FBitmapFilterPixBlk::hasFilterReader() {
    return installedFilterReader != nullptr;
}

FBitmapFilterPixBlk::PixelFilter* FBitmapFilterPixBlk::readFilter(ARCBase& arc) {
    return installedFilterReader ? installedFilterReader(arc) : nullptr;
}

void FBitmapFilterPixBlk::render(IntPoint p, const PixBlk16& mask, TileList& colour,
                                 PixBlk16& transparency, const FColorList& colours) {
    if (filter_) filter_->render(p, mask, colour, transparency, colours);
}

FBitmapFilterPixBlk::FBitmapFilterPixBlk(int32_t w, int32_t h, uint8_t t) : FBitmapMLT(w, h, t) {}

FBitmapFilterPixBlk::~FBitmapFilterPixBlk() {
    releaseParts();
}

FBitmapFilterPixBlk::PixelFilter* FBitmapFilterPixBlk::setFilter(PixelFilter* f, bool deleteOld) {
    // The old filter is released before the new one goes in, because reset alone would delete it
    // and leave nothing to hand back.
    PixelFilter* old = filter_.release();
    filter_.reset(f);
    if (deleteOld) {
        delete old;
        return nullptr;
    }
    return old;
}

void FBitmapFilterPixBlk::releaseParts() {
    filter_.reset();
}

void FBitmapFilterPixBlk::savePixels(ARCBase& arc, Progress* /*progress*/) {
    // The flag between the markers tells a reader whether a filter record follows.
    writeRecordEnd(arc);
    arc.writeInt(filter_ ? 1 : 0);
    if (filter_) filter_->write(arc);
    writeRecordEnd(arc);
}

FBitmap* FBitmapFilterPixBlk::createEmpty(int32_t w, int32_t h, uint8_t t) {
    auto copy = std::make_unique<FBitmapFilterPixBlk>(w, h, t);
    // The slot has to exist first, since setPlane ignores an index outside the slots. The plane's
    // copy keeps its own size and tag; w, h and t apply to the node alone.
    copy->appendPlane(true);
    if (FBitmap* p = plane(0)) {
        copy->setPlane(0, p->copyWithAttributes(p->width, p->height, p->tag, true), true);
    }
    return copy.release();
}

FBitmap* FBitmapFilterPixBlk::convert(FBitmap* context, int32_t model, int32_t bits,
                                      bool withOpeque, bool withMask, bool withChildren,
                                      bool withEditList) {
    auto copy = std::make_unique<FBitmapFilterPixBlk>(width, height, tag);
    copy->appendPlane(true);
    if (FBitmap* p = plane(0)) {
        copy->setPlane(
            0, p->convert(context, model, bits, withOpeque, withMask, withChildren, withEditList),
            true);
    }
    // convertedCopy may return null, which leaves the new layer without a filter.
    if (filter_) copy->setFilter(filter_->convertedCopy(), true);
    return copy.release();
}

void FBitmapFilterPixBlk::getTiles(TileList& out, IntPoint origin) {
    if (plane(0)) {
        FBitmapMLT::getTiles(out, origin);
        return;
    }
    // Without a coverage plane the layer applies everywhere, so whatever out held is replaced by
    // one tile.
    out = TileList();
    out.append(PixBlk16(0xFFFF));
}

}  // namespace JQ
