/*
 * Turns drawing requests into calls on one device-context surface, which holds the state they
 * share: raster mode, clip and current position. Float points are placed if needed, truncated to
 * whole pixels and handed on as lines, polygons, curves or text. Trees take a longer path: each
 * tile is rendered at 16 bits, brought to 8, flattened over the background by renderTreeDib and
 * put out through blitDib. Planar pixels are interleaved into a bottom-up image and go straight to
 * the surface. State changed for a while should be bracketed by saveState and restoreState, or by
 * SavedDCGuard.
 */
#include "engine/display/wdc/wdc.h"

#include <string_view>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "engine/display/display_settings.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/display/wdc/tree_dib.h"
#include "engine/tree/render/render_tile.h"

namespace JQ {

namespace {

// The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2; everything between
// -1 and 1 lands on pixel 0.
int32_t truncated(float v) {
    return static_cast<int32_t>(v);
}

IntPoint truncatedPoint(const TmpPoint& p) {
    return {truncated(p.x), truncated(p.y)};
}

BoundRect cornersRect(IntPoint a, IntPoint b) {
    BoundRect r;
    r.set(a.x, a.y, b.x, b.y, false);
    return r;
}

}  // namespace

// Inverting is its own undo: a shape drawn twice in that mode leaves the pixels as they were,
// provided both passes use the same points.
void WDC::setDrawMode(int32_t mode) {
    dc->setRasterMode(mode == 1 ? RasterMode::copyPen : RasterMode::invert);
}

int32_t WDC::saveState() {
    return dc->saveState();
}

void WDC::restoreState(int32_t saved) {
    dc->restoreState(saved);
}

// Each call intersects with the clip already set, so the clip can shrink but not grow. To widen it
// again, restore a state saved before the call.
void WDC::setClip(const BoundRect& rect) {
    dc->intersectClip(rect.left, rect.top, rect.right, rect.bottom);
}

void WDC::moveTo(int32_t x, int32_t y) {
    dc->moveTo({x, y});
}

void WDC::lineTo(int32_t x, int32_t y, ColorRef colour) {
    dc->lineTo({x, y}, colour);
}

void WDC::setPixel(int32_t x, int32_t y, ColorRef colour) {
    dc->setPixel({x, y}, colour);
}

// Overwrites the current position, so a moveTo made earlier does not carry over to a later lineTo.
void WDC::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour) {
    moveTo(x1, y1);
    lineTo(x2, y2, colour);
}

void WDC::drawRect(int32_t left, int32_t top, int32_t right, int32_t bottom, ColorRef colour) {
    dc->rectangle(cornersRect({left, top}, {right, bottom}), colour, false);
}

void WDC::fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, ColorRef colour) {
    dc->rectangle(cornersRect({left, top}, {right, bottom}), colour, true);
}

void WDC::drawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, ColorRef colour) {
    dc->ellipse(cornersRect({left, top}, {right, bottom}), colour, false);
}

void WDC::fillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, ColorRef colour) {
    dc->ellipse(cornersRect({left, top}, {right, bottom}), colour, true);
}

// A closed triangle goes out as four points, the last equal to the first, because a polyline does
// not join its ends by itself. The empty check must come first, since front() needs a point.
void WDC::drawPolygon(const TmpPolygon& polygon, ColorRef colour) {
    if (polygon.size() == 0) return;
    std::vector<IntPoint> points;
    points.reserve(size_t(polygon.size()) + 1);
    for (int32_t i = 0; i < polygon.size(); ++i) points.push_back(truncatedPoint(polygon[i]));
    if (polygon.closed) points.push_back(points.front());
    dc->polyline(points, colour);
}

void WDC::drawBezier(const Array<TmpPoint>& points, ColorRef colour) {
    std::vector<IntPoint> mapped;
    for (int32_t i = 0; i < points.size(); ++i) mapped.push_back(truncatedPoint(points[i]));
    dc->polyBezier(mapped, colour);
}

// Each segment sets its own start, so neighbouring segments need not touch.
void WDC::drawSegments(std::span<const TmpSegment> segments, ColorRef colour) {
    for (const TmpSegment& segment : segments) {
        dc->moveTo(truncatedPoint(segment.from));
        dc->lineTo(truncatedPoint(segment.to), colour);
    }
}

// Draws the shapes in array order, choosing the concrete type by kind(). The casts are unchecked,
// so kind() must agree with the object's real type, and no entry may be null. The points buffer is
// shared between shapes to reuse its storage, so each case that fills it clears it first.
void WDC::drawShape(const Array<GStroke*>& shapes, TmpPoint offset, float scale, ColorRef colour) {
    std::vector<IntPoint> points;
    for (int32_t i = 0; i < shapes.size(); ++i) {
        const GStroke& shape = *shapes[i];
        // Truncation comes after scale and offset are applied; truncating the shape's own points
        // first would lose detail that an enlarging scale should show.
        auto place = [&](TmpPoint p) {
            return truncatedPoint(shape.placePoint(p, scale, &offset));
        };
        switch (shape.kind()) {
            case 3: {
                const auto& line = static_cast<const GStrokeLine&>(shape);
                dc->moveTo(place(line.from));
                dc->lineTo(place(line.to), colour);
                break;
            }
            case 4:
            case 5: {
                // Ovals and rectangles share their layout: a rectangle of corners and a filled
                // flag.
                const bool oval = shape.kind() == 4;
                const FRectF& c = oval ? static_cast<const GStrokeOval&>(shape).corners
                                       : static_cast<const GStrokeRect&>(shape).corners;
                const bool filled = oval ? static_cast<const GStrokeOval&>(shape).filled != 0
                                         : static_cast<const GStrokeRect&>(shape).filled != 0;
                const BoundRect r = cornersRect(place({c.x0, c.y0}), place({c.x1, c.y1}));
                if (oval)
                    dc->ellipse(r, colour, filled);
                else
                    dc->rectangle(r, colour, filled);
                break;
            }
            case 6: {
                const auto& poly = static_cast<const GStrokePolygon&>(shape);
                if (poly.points.size() == 0) break;
                points.clear();
                for (int32_t k = 0; k < poly.points.size(); ++k)
                    points.push_back(place(poly.points[k]));
                // A filled polygon is passed without a repeated point; an outline gets its first
                // point again if the polygon is closed, and otherwise stays open.
                if (poly.filled) {
                    dc->polygon(points, colour);
                } else {
                    if (poly.points.closed) points.push_back(points.front());
                    dc->polyline(points, colour);
                }
                break;
            }
            case 7: {
                const auto& set = static_cast<const GStrokePolyPolygon&>(shape);
                points.clear();
                std::vector<int32_t> counts;
                for (int32_t k = 0; k < set.polygons.size(); ++k) {
                    const TmpPolygon& polygon = set.polygons[k];
                    // An empty polygon adds neither points nor a count. The counts must add up to
                    // the size of points, as they are what splits that one list into polygons.
                    if (polygon.size() == 0) continue;
                    for (int32_t m = 0; m < polygon.size(); ++m)
                        points.push_back(place(polygon[m]));
                    // A closed polygon of 4 points counts 5 when outlined and 4 when filled.
                    const bool repeat = polygon.closed && !set.filled;
                    if (repeat) points.push_back(place(polygon[0]));
                    counts.push_back(polygon.size() + (repeat ? 1 : 0));
                }
                // Reached with no counts when the set is empty or holds nothing but empty
                // polygons.
                if (counts.empty()) break;
                if (set.filled)
                    dc->polyPolygon(points, counts, colour);
                else
                    dc->polyPolyline(points, counts, colour);
                break;
            }
            case 8: {
                // Text is drawn by inverting the target, whatever the colour and draw mode.
                const auto& label = static_cast<const GStrokeString&>(shape);
                const std::string_view text(label.text.c_str());
                if (text.empty()) break;
                const IntPoint size = dc->textExtent(text);
                if (size.x <= 0 || size.y <= 0) break;
                const IntPoint at = place(label.position);
                // Anchored text keeps its measured size at every zoom, though its position is
                // still placed. Other text is stretched: an extent of 33 by 15 at scale 2.5 is
                // drawn 82 by 37.
                if (shape.anchored)
                    dc->invertText(at, text, size.x, size.y);
                else
                    dc->invertText(at, text, truncated(scale * float(size.x)),
                                   truncated(scale * float(size.y)));
                break;
            }
            case 9: {
                const auto& bezier = static_cast<const GStrokeBezier&>(shape);
                points.clear();
                for (int32_t k = 0; k < bezier.points.size(); ++k)
                    points.push_back(place(bezier.points[k]));
                dc->polyBezier(points, colour);
                break;
            }
            default:
                break;  // kinds this surface cannot draw are skipped
        }
    }
}

// Flattens the tree at its own size and leaves any stretching to the final blit, so the background
// is stretched along with it. Within a tile the order matters: proofing works on 16-bit samples,
// conversion follows, and display correction works on the 8-bit result.
void WDC::drawBitmapRegion(IntPoint at, FBitmap& tree, const RgbTiles& background, int32_t width,
                           int32_t height, bool correct, int32_t, bool dither, int32_t proof) {
    RgbTiles colour;
    PixBlk16 opacity;
    const TreeDib dib = renderTreeDib(tree.width, tree.height, background,
                                      [&](IntPoint origin, PixBlk8 rgb[3], PixBlk8& cover) {
                                          // Both buffers serve every tile, so each one starts
                                          // again from black and zero opacity rather than from its
                                          // neighbour's result.
                                          colour.reset(0, 0, 0);
                                          opacity.setUniform(0);
                                          renderTile(tree, colour, opacity, origin, 1, 1.0f);
                                          // Values of proof other than 8 and 16 leave the tiles as
                                          // rendered.
                                          if (proof == 8) proofTiles8(colour.r, colour.g, colour.b);
                                          if (proof == 16)
                                              proofTiles16(colour.r, colour.g, colour.b);
                                          const PixBlk16 wide[3] = {colour.r, colour.g, colour.b};
                                          // Dithering takes the three planes together, while the
                                          // plain conversion handles each plane alone.
                                          if (dither) {
                                              convertRgbTiles16To8Dithered(wide, rgb);
                                          } else {
                                              for (int c = 0; c < 3; ++c) rgb[c] = PixBlk8(wide[c]);
                                          }
                                          // Runs before the tile is blended with the background,
                                          // so the background tiles are not corrected.
                                          if (correct) correctRgbTiles8(rgb, displayModeCurrent);
                                          cover = PixBlk8(opacity);
                                      });
    // A tree with no width or height gives an empty image with rows at 0. Leaving here keeps
    // imageRows from computing an offset from rows smaller than height.
    if (dib.bits.empty()) return;
    // The stride spans whole tiles: a tree 70 pixels wide has rows of 384 bytes, of which 210 are
    // image. That is why the source width is passed as well.
    blitDib({0, 0}, at, tree.width, tree.height, width, height, dib.stride,
            dib.imageRows(tree.height), nullptr);
}

// A tree 101 pixels wide at scale 0.5 is drawn 50 wide, as the fraction is dropped.
void WDC::drawBitmapScaled(IntPoint at, FBitmap& tree, const RgbTiles& background, float scale,
                           bool correct, int32_t unused, bool dither, int32_t proof) {
    drawBitmapRegion(at, tree, background, truncated(scale * float(tree.width)),
                     truncated(scale * float(tree.height)), correct, unused, dither, proof);
}

// With w 4 and h 2 red starts at byte 0, green at 8 and blue at 16, so the buffer must hold 3 x w
// x h bytes with no row padding.
void WDC::drawPlanes(IntPoint at, const uint8_t* buffer, int32_t w, int32_t h) {
    const size_t plane = size_t(w) * size_t(h);
    blitPlanarRGB(at, buffer, buffer + plane, buffer + 2 * plane, w, h);
}

namespace {

// Stored row h - 1 - r holds source row r, each pixel as blue, green, red.
template <class Sample, class ToByte>
void blitPlanes(DCSurface& dc, IntPoint at, const Sample* red, const Sample* green,
                const Sample* blue, int32_t w, int32_t h, ToByte toByte) {
    if (w <= 0 || h <= 0) return;
    // The source planes are packed without gaps but the image rows are padded. For w 5 each row
    // takes 16 bytes, and the sixteenth keeps the zero the vector was filled with.
    const int32_t stride = dibStride(w);
    std::vector<uint8_t> bits(size_t(stride) * size_t(h));
    for (int32_t r = 0; r < h; ++r) {
        // With h 3, source row 0 goes to stored row 2 and source row 2 to stored row 0.
        uint8_t* row = &bits[size_t(h - 1 - r) * size_t(stride)];
        const size_t base = size_t(r) * size_t(w);
        for (int32_t c = 0; c < w; ++c) {
            row[3 * c] = toByte(blue[base + size_t(c)]);
            row[3 * c + 1] = toByte(green[base + size_t(c)]);
            row[3 * c + 2] = toByte(red[base + size_t(c)]);
        }
    }
    dc.setDibBits(at, w, h, stride, bits);
}

}  // namespace

void WDC::blitPlanarRGB(IntPoint at, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                        int32_t w, int32_t h) {
    blitPlanes(*dc, at, red, green, blue, w, h, [](uint8_t v) { return v; });
}

// Dropping the low byte does not round: 0x80FF becomes 0x80.
void WDC::blitPlanarRGB16(IntPoint at, const uint16_t* red, const uint16_t* green,
                          const uint16_t* blue, int32_t w, int32_t h) {
    blitPlanes(*dc, at, red, green, blue, w, h,
               [](uint16_t v) { return static_cast<uint8_t>(v >> 8); });
}

// Width 5 needs 15 bytes and gives 16; width 4 needs 12 and stays at 12.
int32_t dibStride(int32_t width) {
    return (width * 3 + 3) / 4 * 4;
}

// Writes a full tile without clipping, so the image must have room for all its rows and columns
// from (x, y). Callers with odd sizes pad the image to whole tiles, as renderTreeDib does.
void packRgbTilesToDib(std::span<uint8_t> image, const PixBlk8& red, const PixBlk8& green,
                       const PixBlk8& blue, int32_t stride, int32_t height, int32_t x, int32_t y) {
    for (int r = 0; r < kTileSide; ++r) {
        // Counts rows from the end of the image: with height 128 and y 64, tile row 0 goes to
        // stored row 63 and tile row 63 to stored row 0.
        uint8_t* row = &image[size_t(height - 1 - y - r) * size_t(stride) + size_t(x) * 3];
        for (int c = 0; c < kTileSide; ++c) {
            row[3 * c] = blue.getByte(c, r);
            row[3 * c + 1] = green.getByte(c, r);
            row[3 * c + 2] = red.getByte(c, r);
        }
    }
}

// done is set before the call, so the destructor does not restore a second time after an explicit
// restore. The wrapper must outlive the guard.
void SavedDCGuard::restore() {
    if (done) return;
    done = true;
    wdc->restoreState(saved);
}

}  // namespace JQ
