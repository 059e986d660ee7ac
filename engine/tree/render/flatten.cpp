/*
 * Renders a node's composite at full size and reduces it into a new 8-bit RGB bitmap with an
 * opacity plane. flattenToRGB walks the result in tiles, and flattenTile renders the n x n
 * document tiles under each one and reduces them together. flattenToRGBFitting picks the whole
 * factor n and leaves the remaining fraction to the resampling service. flattenLayerAreaToRGB only
 * works out a rectangle in the node's coordinates and passes it on to the fitting.
 */
#include "engine/tree/render/flatten.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/render/render_tile.h"

namespace JQ {

namespace {

struct FlatArea {
    IntPoint origin;
    int32_t width = 0;
    int32_t height = 0;
};

FlatArea areaOf(const FBitmap& node, const BoundRect* rect) {
    if (!rect) return {{0, 0}, node.width, node.height};
    // The corners may come in either order and are inclusive: left 10 and right 3 give origin 3
    // and width 8.
    return {{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)},
            std::abs(rect->right - rect->left) + 1,
            std::abs(rect->bottom - rect->top) + 1};
}

// The n x n rendered document tiles under one result tile, reduced.
void flattenTile(FBitmap& node, FBitmap& result, int32_t n, IntPoint docOrigin, IntPoint at,
                 bool filtered) {
    const size_t cells = static_cast<size_t>(n) * n;
    // Sized once and never grown, because the pointer arrays below keep addresses of these
    // elements until the reduction is done.
    std::vector<RgbTiles> rgb(cells);
    std::vector<PixBlk16> cover(cells);
    std::vector<const PixBlk16*> r(cells), g(cells), b(cells), c(cells);
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(j) * n + i;
            // Cleared first, since renderTile can leave the colours untouched for a plane that
            // answers no single tile.
            rgb[k].reset(0, 0, 0);
            renderTile(node, rgb[k], cover[k],
                       {docOrigin.x + i * kTileSide, docOrigin.y + j * kTileSide}, 1, 1.0f);
            r[k] = &rgb[k].r;
            g[k] = &rgb[k].g;
            b[k] = &rgb[k].b;
            c[k] = &cover[k];
        }
    }
    const uint8_t pointSampling = filtered ? 0 : 1;
    PixBlk16 coverage;
    coverage.reduceFrom(n, c.data(), nullptr, pointSampling);
    // A tile without any coverage gets no colour, only its opacity of 0.
    if (!coverage.isUniform(0)) {
        // Where coverage varies it weights the colours, so that transparent samples do not pull
        // the mean towards their own colour.
        const PixBlk16* const* weights = coverage.hasBlock() ? c.data() : nullptr;
        TileList colour;
        colour.resize(3);
        colour[0].reduceFrom(n, r.data(), weights, pointSampling);
        colour[1].reduceFrom(n, g.data(), weights, pointSampling);
        colour[2].reduceFrom(n, b.data(), weights, pointSampling);
        result.putColorTileChecked(colour, at, true);
    }
    result.opequePlane->putTileChecked(coverage, at, true);
}

FBitmap* resized(FBitmap& source, int32_t w, int32_t h) {
    auto* make = FBitmap::services().createResized;
    // The resampler is a registered service and may be absent. The bitmap it returns belongs to
    // the caller.
    if (!make) throwError(errNoTileBuffer);
    constexpr int32_t kSmoothResample = 2;
    return make(source, w, h, false, kSmoothResample, nullptr);
}

IntPoint offsetBelow(const FBitmap& layer, const FBitmap& node) {
    IntPoint a;
    IntPoint b;
    layer.absoluteOffset(a, false);
    node.absoluteOffset(b, false);
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

std::unique_ptr<FBitmap> flattenToRGB(FBitmap& node, int32_t n, const BoundRect* rect,
                                      bool filtered) {
    if (node.unbounded || n < 1) return nullptr;
    const FlatArea area = areaOf(node, rect);
    // The division drops the remainder: 1000 pixels at n 3 give 333, and the last document column
    // is left out.
    const int32_t w = area.width / n;
    const int32_t h = area.height / n;
    auto result = std::make_unique<FBitmapRGB>(w, h, 0, 8, true);
    result->newOpeque(0, 8);
    for (int32_t y = 0; y < h; y += kTileSide) {
        for (int32_t x = 0; x < w; x += kTileSide) {
            // Steps in the result are n times as long in the document: result x 64 at n 3 starts
            // 192 pixels into the area.
            const IntPoint doc{area.origin.x + x * n, area.origin.y + y * n};
            flattenTile(node, *result, n, doc, {x, y}, filtered);
        }
    }
    return result;
}

std::unique_ptr<FBitmap> flattenToRGBFitting(FBitmap& node, int32_t maxW, int32_t maxH,
                                             const BoundRect* rect) {
    const FlatArea area = areaOf(node, rect);
    if (area.width <= maxW && area.height <= maxH) return flattenToRGB(node, 1, rect, false);
    // Never reduced below one pixel across: a 1 x 5000 picture keeps its one column.
    const int32_t n = std::max(
        1, std::min({std::max(area.width / maxW, area.height / maxH), area.width, area.height}));
    std::unique_ptr<FBitmap> reduced = flattenToRGB(node, n, rect, true);
    if (!reduced) return nullptr;
    const double byWidth = static_cast<double>(maxW) / reduced->width;
    const double byHeight = static_cast<double>(maxH) / reduced->height;
    // The smaller ratio makes both sides fit: 1000 x 800 into 400 x 400 is reduced by 2 to 500 x
    // 400, then scaled by 0.8 to 400 x 320.
    const double s =
        byWidth < byHeight ? static_cast<double>(static_cast<float>(byWidth)) : byHeight;
    // Truncation could give 0 for a thin picture: 1 x 5000 into 100 x 100 scales by 0.02, and the
    // width is held at 1.
    const auto w = std::max<int32_t>(1, static_cast<int32_t>(reduced->width * s));
    const auto h = std::max<int32_t>(1, static_cast<int32_t>(reduced->height * s));
    return std::unique_ptr<FBitmap>(resized(*reduced, w, h));
}

std::unique_ptr<FBitmap> flattenLayerAreaToRGB(FBitmap& node, int32_t maxW, int32_t maxH,
                                               std::span<FBitmap* const> layers) {
    BoundRect area;
    // Starting from the node's bounds keeps the area inside the node; with no layer to limit it,
    // the whole node is flattened.
    node.getBounds(area);
    for (FBitmap* layer : layers) {
        // Hidden and unbounded layers do not narrow the area. The list must not hold null entries.
        if (!layer->visible || layer->unbounded) continue;
        BoundRect content;
        layer->contentBounds(content, 0);
        // Content bounds are in the layer's own pixels: place them where the layer lies.
        if (content.valid()) content.offset(offsetBelow(*layer, node));
        if (!area.intersectWith(content)) area.setValid(false);
    }
    if (!area.valid()) return nullptr;
    return flattenToRGBFitting(node, maxW, maxH, &area);
}

}  // namespace JQ
