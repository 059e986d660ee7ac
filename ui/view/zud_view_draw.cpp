// The view's drawing: the back buffer the paint handler copies, the frame around the image, and
// the tile redraws within a time budget.
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "app/env/app_environment.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "engine/display/wdc/wdc.h"
#include "engine/pinsel/drafter.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/render/render_tile.h"
#include "platform/surface/qimage_surface.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/view/zud_view.h"

namespace {

const QColor kViewBackground(192, 192, 192);

}  // namespace

// Sizes the buffer to the client area, with at least 1 x 1 because a QImage without pixels is null
// and cannot be painted on. An unchanged size keeps the pixels. A new buffer holds nothing of the
// picture yet, so held_ is emptied with it and the next paint treats the whole window as missing.
void CZudView::ensureBackBuffer() {
    const QSize size(std::max(1, clientWidth()), std::max(1, clientHeight()));
    if (backBuffer_.size() == size) return;
    backBuffer_ = QImage(size, QImage::Format_RGB32);
    backBuffer_.fill(kViewBackground);
    held_ = QRegion();
}

// Emptying held_ is what forces the redraw: update() alone would make paintEvent copy the old
// buffer again, because nothing would count as missing.
void CZudView::invalidateAll() {
    held_ = QRegion();
    update();
}

// The result has inclusive edges, so the last valid column is imageWidth() - 1 and a single pixel
// has left equal to right. out is also written when the answer is false because the limited
// rectangle came out empty, so callers must test the answer first.
bool CZudView::deviceRectToDocBounds(const QRect& device, int32_t grow, ViewRect& out) const {
    if (device.isEmpty() || !link_.image) return false;
    const ViewPoint o = centringOffset();
    // QRect::right() and bottom() name the last pixel inside, while ViewRect excludes its right
    // and bottom, hence the + 1.
    const ViewRect logical{device.left() + o.x, device.top() + o.y, device.right() + 1 + o.x,
                           device.bottom() + 1 + o.y};
    ViewRect doc = clientRectToDoc(logical, true);
    doc.left = std::max(doc.left - grow, 0);
    doc.top = std::max(doc.top - grow, 0);
    doc.right = std::min(doc.right + grow, imageWidth() - 1);
    doc.bottom = std::min(doc.bottom + grow, imageHeight() - 1);
    out = doc;
    return doc.left <= doc.right && doc.top <= doc.bottom;
}

void CZudView::onDraw(const QRegion& region) {
    // Returning before held_ grows leaves the region missing, so a later paint tries it again.
    if (memoryWarningShown()) return;
    QPainter painter(&backBuffer_);
    // The fill below covers the bounding rectangle; the clip keeps it off pixels between the
    // region's parts that the buffer already holds.
    painter.setClipRegion(region);
    // Black around the image in the main frame's viewer mode.
    const auto* mainFrame = dynamic_cast<const CZudMainFrame*>(window());
    const bool viewer = mainFrame && mainFrame->viewerMode() != 0;
    painter.fillRect(region.boundingRect(), viewer ? QColor(Qt::black) : kViewBackground);
    // Counted as held before the image test, because without an image the background is all there
    // is to show. With an image the region is held while its tiles are still outstanding; the
    // dirty mark at the end covers those.
    held_ += region;
    if (!link_.image) return;
    const ViewPoint o = centringOffset();
    const int32_t cw = clientWidth(), ch = clientHeight();
    // The frame only for image edges within one client size of the visible part, so that its
    // coordinates stay small however far the zoomed image reaches.
    ViewRect near = clientRectToDoc({o.x - cw, o.y - ch, o.x + 2 * cw, o.y + 2 * ch}, true);
    near.left = std::max(near.left, 0);
    near.top = std::max(near.top, 0);
    near.right = std::min(near.right, imageWidth());
    near.bottom = std::min(near.bottom, imageHeight());
    if (near.left < near.right && near.top < near.bottom) {
        // For example, an image 100 pixels wide at zoom 1 in an 800-pixel client has o.x = -350
        // and c from 0 to 100. The frame then starts at 349 and is 102 wide, one pixel beyond the
        // image's 350 to 449 on each side.
        const ViewRect c = docRectToClient(near, true);
        // A 1-pixel black outline just outside the image, white inside until tiles arrive.
        const QRect frame(c.left - 1 - o.x, c.top - 1 - o.y, c.right - c.left + 2,
                          c.bottom - c.top + 2);
        painter.fillRect(frame, Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the size
        // shrinks by one to put the line on the filled area's outermost pixels.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    ViewRect doc;
    // Later paints skip a held region, so this mark is what brings the picture into it. Growing by
    // one document pixel takes in pixels that the region's edge cuts through.
    if (deviceRectToDocBounds(region.boundingRect(), 1, doc) && cache.current()) {
        BoundRect marked;
        marked.set(doc.left, doc.top, doc.right, doc.bottom, false);
        cache.current()->markPlaneRect(marked, true);
    }
}

// Draws into the buffer just the part of the exposed area that held_ lacks, then copies the buffer
// to the window. Limiting the request to the buffer's rectangle keeps the scroll bar area out of
// held_.
void CZudView::paintEvent(QPaintEvent* e) {
    ensureBackBuffer();
    const QRegion wanted = e->region() & QRegion(backBuffer_.rect());
    const QRegion missing = wanted - held_;
    if (!missing.isEmpty()) onDraw(missing);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), backBuffer_);
    // The corner between two bars.
    if (horizontalBarShown() && verticalBarShown())
        painter.fillRect(QRect(clientWidth(), clientHeight(), width(), height()),
                         palette().window());
}

void CZudView::followEditedPaths(JQ::CacheView& view) {
    JQ::FBitmap* layer = nullptr;
    if (const auto* state = dynamic_cast<const ZudDocImageState*>(link_.state);
        state && state->folder && state->currentLayer >= 0 &&
        state->currentLayer < state->folder->childCount())
        layer = state->folder->child(state->currentLayer);
    // Null is passed on purpose when the layer has no path, so that the path of a layer chosen
    // before does not stay on show.
    view.setStrokeView(layer && layer->path ? layer : nullptr);
    JQ::Pinsel::Drafter* drafter = getPinsel().drafter.get();
    // The path tools' overlay and the text-path tools' both show the edited path's handles.
    const bool editing = cache.pathOverlay() || cache.strokeOverlay();
    view.setEditedPath(editing && drafter ? drafter->activePath() : nullptr);
}

// Takes inclusive document bounds already limited to the image, turns them into a range of
// 64-pixel tiles of the zoomed picture and lets the display cache draw into the back buffer within
// the budget. Both drawProgressive and drawRegionNow end here.
int32_t CZudView::drawTiles(const ViewRect& doc, int32_t budget) {
    JQ::CacheView* view = cache.current();
    if (!view) return 0;
    followEditedPaths(*view);
    const double z = zoomFactor();
    // The integer division rounds towards zero, which is right here because the bounds start at 0
    // or above.
    const auto tileOf = [](double v) { return static_cast<int32_t>(std::floor(v)) / 64; };
    JQ::TileRange tiles;
    tiles.left = tileOf(z * doc.left);
    tiles.top = tileOf(z * doc.top);
    // The inclusive edge becomes exclusive, is zoomed and rounded up, then steps back to the last
    // zoomed pixel. At zoom 1 a right edge of 63 gives 64 - 1 = 63, tile 0; without the step back
    // tile 1 would be included. At zoom 0.5 an edge of 255 gives 127, tile 1.
    tiles.right = tileOf(std::ceil(z * (double(doc.right) + 1.0)) - 1.0);
    tiles.bottom = tileOf(std::ceil(z * (double(doc.bottom) + 1.0)) - 1.0);
    view->setActiveRange(tiles);
    const ViewPoint o = centringOffset();
    // Outlines the engine took away or added are inverted into the back buffer once, even when no
    // tile is drawn: the window must show that too, or a removed outline stays on the screen.
    const JQ::Array<JQ::GStroke*>* shapes = view->temporaryShapes();
    const bool shapesPending = shapes && shapes->size() > 0;
    int32_t drawn = 0;
    try {
        JQ::QImageSurface surface(backBuffer_);
        JQ::WDC dc(surface);
        // The origin is where the zoomed image's top left falls in the buffer: scrolling moves it
        // left and up, and the negative centring offset moves it right and down.
        drawn = dc.drawCacheRegion({-scrollOrigin_.x - o.x, -scrollOrigin_.y - o.y}, *view, budget);
    } catch (const JQ::Err&) {
        return 0;
    }
    if (drawn > 0) bookShell().stopIdleTimers();
    if (drawn > 0 || shapesPending) update();
    return drawn;
}

int32_t CZudView::drawProgressive(int32_t budget, bool force) {
    // force lifts the busy test alone; a filter run of this view, print preparation, the memory
    // warning and a missing image or cache still stop the pass with 0.
    if (memoryWarningShown() || (busy() && !force) || runningFilter_ || isPreparingPrint ||
        !link_.image || !cache.current())
        return 0;
    ensureBackBuffer();
    ViewRect doc;
    if (!deviceRectToDocBounds(backBuffer_.rect(), 1, doc)) return 0;
    return drawTiles(doc, budget);
}

// Works on the overlap of the given rectangle and the visible part, both with inclusive edges, so
// a rectangle one pixel wide still draws. It does not test the busy flag, a running filter or
// print preparation, unlike drawProgressive.
int32_t CZudView::drawRegionNow(const ViewRect& docRect, int32_t budget) {
    if (memoryWarningShown() || !link_.image || !cache.current()) return 0;
    ensureBackBuffer();
    ViewRect doc;
    if (!deviceRectToDocBounds(backBuffer_.rect(), 0, doc)) return 0;
    doc.left = std::max(doc.left, docRect.left);
    doc.top = std::max(doc.top, docRect.top);
    doc.right = std::min(doc.right, docRect.right);
    doc.bottom = std::min(doc.bottom, docRect.bottom);
    if (doc.left > doc.right || doc.top > doc.bottom) return 0;
    return drawTiles(doc, budget);
}

void CZudView::redrawFromCache(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t tileBudget) {
    // The corners may come in either order; drawRegionNow would take a reversed rectangle as
    // empty.
    drawRegionNow({std::min(left, right), std::min(top, bottom), std::max(left, right),
                   std::max(top, bottom)},
                  tileBudget);
}

bool CZudView::allocateRenderBitmap(int64_t width, int64_t height, QImage& out) {
    if (width <= 0 || height <= 0) return false;
    // Rows of 3 bytes per pixel rounded to 4, in 64 bits: the product must fit what QImage and
    // the address space can take.
    const int64_t stride = (width * 3 + 3) / 4 * 4;
    if (width > std::numeric_limits<int32_t>::max() ||
        height > std::numeric_limits<int32_t>::max() ||
        stride > std::numeric_limits<int32_t>::max() / height)
        return false;
    try {
        out = QImage(int(width), int(height), QImage::Format_RGB888);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // QImage reports a failed allocation by a null image, so this test is needed besides the
    // exception.
    if (out.isNull()) return false;
    out.fill(Qt::white);
    return true;
}

// Renders the source at full size into a bitmap, blending each tile over the paper colour, and
// then stretches the bitmap onto the target. Nothing reaches the target before all tiles are done,
// so an engine error leaves it untouched.
bool CZudView::drawImageToDevice(QPainter& target, const ViewRect& dest, const ViewRect& source,
                                 bool printing) {
    if (memoryWarningShown() || !link_.image) return false;
    const int64_t sw = int64_t(source.right) - source.left;
    const int64_t sh = int64_t(source.bottom) - source.top;
    QImage bitmap;
    if (!allocateRenderBitmap(sw, sh, bitmap)) return false;
    // Where the picture is transparent the document's background colour shows, as on paper.
    uint32_t paper[3] = {255, 255, 255};
    if (const auto* state = dynamic_cast<const ZudDocImageState*>(link_.state)) {
        const ColorSpec& c = state->info.paperColor;
        paper[0] = uint32_t(std::clamp(c.red, 0, 0xFFFF)) >> 8;
        paper[1] = uint32_t(std::clamp(c.green, 0, 0xFFFF)) >> 8;
        paper[2] = uint32_t(std::clamp(c.blue, 0, 0xFFFF)) >> 8;
    }
    try {
        JQ::RgbTiles colour;
        JQ::PixBlk16 coverage;
        // Tiles lie on a 64-pixel grid, so the loops start at the multiple of 64 at or before the
        // source corner: a left edge of 100 starts at 64. The inner loops then skip pixels outside
        // the source.
        for (int32_t ty = source.top & ~63; ty < source.bottom; ty += 64) {
            for (int32_t tx = source.left & ~63; tx < source.right; tx += 64) {
                JQ::renderTile(*link_.image, colour, coverage, {tx, ty}, 1, 1.0f);
                // With the printer row of the ICC settings on, a print takes the printer's colours.
                if (printing && printerColorMatch() != 0)
                    JQ::proofTiles8(colour.r, colour.g, colour.b);
                for (int32_t y = std::max(ty, source.top); y < std::min(ty + 64, source.bottom);
                     ++y) {
                    uchar* row = bitmap.scanLine(y - source.top);
                    for (int32_t x = std::max(tx, source.left); x < std::min(tx + 64, source.right);
                         ++x) {
                        const int lx = x - tx, ly = y - ty;
                        const uint32_t a = coverage.getPix(lx, ly);
                        // Over the paper, by the composite's coverage.
                        const auto over = [&](uint16_t v, uint32_t under) {
                            // Fits 32 bits, since the weights add up to 0xFFFF and the values stay
                            // within 255. A sample of 0x8000 at coverage 0x8000 over white gives
                            // (128 * 32768 + 255 * 32767) / 65535 = 191.
                            return uchar((uint32_t(v >> 8) * a + under * (0xFFFFu - a)) / 0xFFFFu);
                        };
                        uchar* px = row + size_t(x - source.left) * 3;
                        px[0] = over(colour.r.getPix(lx, ly), paper[0]);
                        px[1] = over(colour.g.getPix(lx, ly), paper[1]);
                        px[2] = over(colour.b.getPix(lx, ly), paper[2]);
                    }
                }
            }
        }
    } catch (const JQ::Err&) {
        return false;
    }
    const int64_t dw = int64_t(dest.right) - dest.left;
    const int64_t dh = int64_t(dest.bottom) - dest.top;
    if ((sw < 1024 && sh < 1024) || printing) {
        target.drawImage(QRect(dest.left, dest.top, int(dw), int(dh)), bitmap);
        return true;
    }
    // Banded in 1024-pixel pieces, each source band a pixel longer so that no gaps appear.
    const int64_t rows = sh / 1024 + 1, cols = sw / 1024 + 1;
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < cols; ++c) {
            const int64_t dx0 = c * dw / cols, dx1 = (c + 1) * dw / cols;
            const int64_t dy0 = r * dh / rows, dy1 = (r + 1) * dh / rows;
            const int64_t sx0 = c * sw / cols, sx1 = std::min(sw, (c + 1) * sw / cols + 1);
            const int64_t sy0 = r * sh / rows, sy1 = std::min(sh, (r + 1) * sh / rows + 1);
            target.drawImage(
                QRect(int(dest.left + dx0), int(dest.top + dy0), int(dx1 - dx0), int(dy1 - dy0)),
                bitmap, QRect(int(sx0), int(sy0), int(sx1 - sx0), int(sy1 - sy0)));
        }
    }
    return true;
}

namespace {

// The composite's 16-bit colour and coverage at a document pixel.
struct ViewProbeSample {
    uint16_t r = 0, g = 0, b = 0, a = 0;
};

// Renders the whole 64 x 64 tile around the pixel on each call and picks one sample: x = 130 reads
// column 2 of the tile at 128.
ViewProbeSample viewProbe(JQ::FBitmap& tree, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(tree, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    const int lx = x & 63, ly = y & 63;
    return {colour.r.getPix(lx, ly), colour.g.getPix(lx, ly), colour.b.getPix(lx, ly),
            coverage.getPix(lx, ly)};
}

// The composite's four ink samples at a document pixel, one tile read per 64 x 64 tile.
class ViewInkTileReader {
  public:
    // False where the composite is wholly transparent.
    bool sample(JQ::FBitmap& image, int32_t x, int32_t y, std::array<uint16_t, 4>& ink) {
        const IntPoint origin{x & ~63, y & ~63};
        // The tile is remembered by its origin alone, so one reader must serve a single image that
        // does not change meanwhile. loaded_ is needed because the tile at (0, 0) could otherwise
        // pass for one already read.
        if (!loaded_ || origin.x != origin_.x || origin.y != origin_.y) {
            tiles_ = JQ::TileList();
            JQ::readCompositeTiles(image, tiles_, opacity_, origin);
            origin_ = origin;
            loaded_ = true;
        }
        const int lx = x & 63, ly = y & 63;
        if (opacity_.getPix(lx, ly) == 0 || tiles_.size() < 4) return false;
        for (int32_t i = 0; i < 4; ++i) ink[size_t(i)] = tiles_[i].getPix(lx, ly);
        return true;
    }

  private:
    JQ::TileList tiles_;
    JQ::PixBlk16 opacity_;
    IntPoint origin_;
    bool loaded_ = false;
};

}  // namespace

// The answer 0 also stands for a black pixel and for a point beside the image, so callers cannot
// tell these apart. Coverage is not considered.
uint32_t CZudView::colourAtScreenPoint(QPoint screen) const {
    const QPoint c = mapFromGlobal(screen);
    if (c.x() < 0 || c.y() < 0 || c.x() >= clientWidth() || c.y() >= clientHeight()) return 0;
    const ViewPoint d = clientToDoc(deviceToLogical({c.x(), c.y()}));
    if (!link_.image || d.x < 0 || d.y < 0 || d.x >= imageWidth() || d.y >= imageHeight()) return 0;
    const ViewProbeSample p = viewProbe(*link_.image, d.x, d.y);
    // Keeps the high byte of each sample: red 0xFFFF, green 0x8000 and blue 0 give 0x0080FF.
    return uint32_t(p.r >> 8) | uint32_t(p.g >> 8) << 8 | uint32_t(p.b >> 8) << 16;
}

bool CZudView::averageColourAtScreenPoint(QPoint screen, ViewSampledColour& colour, int32_t w,
                                          int32_t h) const {
    colour = {};
    const QPoint c = mapFromGlobal(screen);
    if (!link_.image || c.x() < 0 || c.y() < 0 || c.x() >= clientWidth() || c.y() >= clientHeight())
        return false;
    const ViewPoint d = clientToDoc(deviceToLogical({c.x(), c.y()}));
    JQ::FBitmap& image = *link_.image;
    // Must come before colorKind() is read, as the choice between summing inks and display colours
    // rests on it.
    JQ::refreshChannelColors(image);
    // Ink samples are summed as inks; every other layout as the composite's display colour.
    const bool inks = image.channelColors.colorKind() == 3;
    ViewInkTileReader inkTiles;
    // 64 bits, because 16-bit samples can overflow a 32-bit sum from 65538 pixels on, which a 257
    // x 257 block exceeds.
    uint64_t rgbSum[3] = {0, 0, 0};
    uint64_t inkSum[4] = {0, 0, 0, 0};
    uint64_t count = 0;
    // An odd size is centred: w = 5 at column 10 covers 8 to 12. An even one reaches further left
    // and up: w = 4 covers 8 to 11.
    for (int32_t y = d.y - h / 2; y < d.y - h / 2 + h; ++y) {
        for (int32_t x = d.x - w / 2; x < d.x - w / 2 + w; ++x) {
            if (x < 0 || y < 0 || x >= imageWidth() || y >= imageHeight()) continue;
            if (inks) {
                std::array<uint16_t, 4> ink{};
                // Skipped pixels do not reach the count, so transparent ones do not pull the
                // average towards black.
                if (!inkTiles.sample(image, x, y, ink)) continue;
                for (size_t i = 0; i < 4; ++i) inkSum[i] += ink[i];
            } else {
                const ViewProbeSample p = viewProbe(image, x, y);
                if (p.a == 0) continue;
                rgbSum[0] += p.r;
                rgbSum[1] += p.g;
                rgbSum[2] += p.b;
            }
            ++count;
        }
    }
    // A non-zero sum means at least one pixel was counted, so the division cannot be by zero. An
    // opaque but wholly black RGB block falls through to false, with the colour still black from
    // the reset at the top.
    if (rgbSum[0] || rgbSum[1] || rgbSum[2]) {
        colour.kind = ViewSampledColour::kRgb;
        for (size_t i = 0; i < 3; ++i) colour.value[i] = uint16_t(rgbSum[i] / count);
        colour.value[3] = 0xFFFF;
        return true;
    }
    if (inkSum[0] || inkSum[1] || inkSum[2] || inkSum[3]) {
        colour.kind = ViewSampledColour::kCmyk;
        for (size_t i = 0; i < 4; ++i) colour.value[i] = uint16_t(inkSum[i] / count);
        return true;
    }
    return false;
}
