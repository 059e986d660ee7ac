#pragma once
// What the device-context wrapper's redraw needs of a view cache beyond its tile range: the
// view's size, its redraw map, the rendering of one screen tile, the resumable scan position
// and the outline shapes drawn over the tiles.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/tree/render/view_rect.h"

namespace JQ {

class PixBlk8;
class WDC;

class RegionCache : public ViewTileCache {
  public:
    virtual int32_t viewWidth() const = 0;  // view pixels
    virtual int32_t viewHeight() const = 0;
    virtual bool isTileDirty(int32_t tx, int32_t ty) const = 0;
    // Renders a screen tile into three 8-bit tiles for display and marks it clean.
    virtual void renderTile(int32_t tx, int32_t ty, PixBlk8& red, PixBlk8& green,
                            PixBlk8& blue) = 0;
    // Marks a rectangle of view pixels dirty.
    virtual void markDirty(const BoundRect& /*viewPixels*/) {}
    // Outline shapes drawn by inversion since the last redraw; the redraw erases them by
    // drawing them again, then deletes them.
    virtual Array<GStroke*>* temporaryShapes() { return nullptr; }
    // The bitmap's attachment rows shown over the tiles.
    virtual int32_t attachmentRowCount() const { return 0; }
    virtual const Array<GStroke*>* attachmentRow(int32_t /*row*/) const { return nullptr; }
    // Vector paths shown over the tiles: drawn over every blitted band, by inversion.
    virtual bool hasPathOverlays() const { return false; }
    virtual void drawPathOverlays(WDC& /*dc*/, IntPoint /*origin*/) {}
    // The areas of the shown paths whose inside the view inverts (one entry per path, view
    // pixels); none while the view only outlines its paths.
    virtual void pathAreas(std::vector<TmpPolyPolygon>& /*out*/) {}
    // Before the tiles: marks dirty where the path overlays changed since they were drawn, so
    // that the tile pass draws them anew there.
    virtual void takePathOverlayChanges() {}

    IntPoint scanPosition;  // tile where the next redraw's search begins
};

}  // namespace JQ
