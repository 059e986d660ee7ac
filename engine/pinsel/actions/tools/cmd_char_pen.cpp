/*
 * Paints a stroke from copies of layers prepared at several sizes. setSource gathers the layers,
 * buildPattern scales each one into a row of the patterns map, and stamp picks an entry and
 * transfers it to the engine's target. A press either builds the map and stops there, or opens an
 * undo group, fixes the area that the positional operations measure against and places the first
 * stamp. Moves then add stamps by distance, and the release closes the group. One value t from
 * strokeParameter drives both size and opacity.
 */
#include "engine/pinsel/actions/tools/cmd_char_pen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/value_grid.h"
#include "engine/display/zoom/resample_planes.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/pinsel_random.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"

#include "engine/tree/undo/undo_tiles.h"

namespace JQ::Pinsel {

namespace {

// The first visible pixel layer below node, depth first through visible nodes.
FBitmap* hoseFirstPixelLayer(FBitmap* node) {
    // A hidden node cuts off its whole branch, so a visible layer inside a hidden group is not
    // found.
    if (!node || !node->visible) return nullptr;
    if (node->hasPixels()) return node;
    for (FBitmap* child : node->children())
        if (FBitmap* found = hoseFirstPixelLayer(child)) return found;
    return nullptr;
}

// An RGB source resampled through the view's flat-plane resampler, with its opacity.
FBitmap* hoseResampleRgb(FBitmap& s, int32_t w, int32_t h) {
    RgbGrids from;
    from.columns = s.width;
    from.rows = s.height;
    ValueGrid* grids[3] = {&from.red, &from.green, &from.blue};
    for (ValueGrid* g : grids) *g = ValueGrid(s.width, s.height);
    ValueGrid alpha(s.width, s.height);
    uint16_t* planes[3] = {from.red.ensure(), from.green.ensure(), from.blue.ensure()};
    uint16_t* alphaValues = alpha.ensure();
    for (int32_t y = 0; y < s.height; ++y) {
        uint16_t* rows[3] = {planes[0] + int64_t{y} * s.width, planes[1] + int64_t{y} * s.width,
                             planes[2] + int64_t{y} * s.width};
        s.getRowChecked({0, y}, s.width, rows);
        s.getOpequeRow({0, y}, s.width, alphaValues + int64_t{y} * s.width);
    }
    RgbGrids to;
    ValueGrid toAlpha(w, h);
    to.columns = w;
    to.rows = h;
    to.red = ValueGrid(w, h);
    to.green = ValueGrid(w, h);
    to.blue = ValueGrid(w, h);
    resamplePlanes(to, toAlpha, from, alpha, w, h, true);
    auto out = std::make_unique<FBitmapRGB>(w, h, 0, s.sampleBits(16), true);
    out->newOpeque(0, s.opequePlane ? s.opequePlane->sampleBits(8) : 8);
    out->setColorValue(s.colorValue);
    // The row buffer holds the three planes of one line back to back: with w = 4, pixel 1 has its
    // red at 1, green at 5 and blue at 9.
    std::vector<uint16_t> row(static_cast<size_t>(w) * 3), a(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            row[static_cast<size_t>(x)] = to.red.at(x, y);
            row[static_cast<size_t>(w + x)] = to.green.at(x, y);
            row[static_cast<size_t>(2 * w + x)] = to.blue.at(x, y);
            a[static_cast<size_t>(x)] = toAlpha.at(x, y);
        }
        uint16_t* rows[3] = {row.data(), row.data() + w, row.data() + 2 * w};
        out->putRowChecked({0, y}, w, rows, false);
        uint16_t* alphaRow[1] = {a.data()};
        out->opequePlane->putRowChecked({0, y}, w, alphaRow, false);
    }
    // Ownership passes to the caller; buildPattern hands the pointer to the patterns map, which
    // frees it.
    return out.release();
}

}  // namespace

CmdCharPen::CmdCharPen()
    : opacityPlane(std::make_unique<FBitmapSimpleColor>(FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF))) {
}

CmdCharPen::~CmdCharPen() = default;

// Takes the first visible pixel layer under bitmap together with its visible pixel siblings;
// groups beside it are not entered. If bitmap is itself such a layer, its own siblings count too.
// The sources are plain pointers that buildPattern reads later, so they must stay alive until
// setSource is called again. Null leaves the list empty, and presses then do nothing.
void CmdCharPen::setSource(FBitmap* bitmap) {
    source = bitmap;
    sources.clear();
    if (FBitmap* found = hoseFirstPixelLayer(bitmap)) {
        if (found->parent) {
            for (FBitmap* sibling : found->parent->children())
                if (sibling && sibling->visible && sibling->hasPixels()) sources.push_back(sibling);
        } else {
            sources.push_back(found);
        }
    }
    patternsDirty = true;
    patterns.clear();
}

// Widens a range narrower than 1 to a width of 1 around its middle, so that size jitter has
// neighbouring sizes to choose from, then lifts ends at or below 0.1 to 0.1. With fixed and
// startScale 0.2, both ends start at 0.2, d is 0.5, the ends become -0.3 and 0.7, and the result
// is 0.1 to 0.7. The order is kept: a start above the end stays above it.
std::pair<float, float> CmdCharPen::scaleRange() const {
    float s0 = startScale;
    float s1 = operation != fixed ? endScale : s0;
    if (std::fabs(s0 - s1) < 1) {
        const float d = (1 - std::fabs(s0 - s1)) / 2;
        float& low = s0 <= s1 ? s0 : s1;
        float& high = s0 <= s1 ? s1 : s0;
        low -= d;
        high += d;
        if (s0 <= 0.1f) s0 = 0.1f;
        if (s1 <= 0.1f) s1 = 0.1f;
    }
    return {s0, s1};
}

bool CmdCharPen::buildPattern(Engine* engine, bool checkOnly) {
    const auto [s0, s1] = scaleRange();
    if (sources.empty()) return false;
    if (!patternsDirty && builtStart == s0 && builtEnd == s1) return false;
    if (checkOnly) return true;
    patterns.clear();
    // stays set when the build is cancelled, so that the next press builds again
    patternsDirty = true;
    if (engine) {
        engine->begin(static_cast<int32_t>(sources.size()) * sizes, "パターンの作成");
        engine->beginBusy();
    }
    builtStart = s0;
    builtEnd = s1;
    // The destructor ends the progress and busy states on every way out of the loop, an exception
    // included.
    struct Close {
        Engine* engine;
        ~Close() {
            if (!engine) return;
            engine->end();
            engine->endBusy();
        }
    } close{engine};
    for (size_t row = 0; row < sources.size(); ++row) {
        FBitmap& s = *sources[row];
        if (!s.visible) continue;
        for (int32_t i = 0; i < sizes; ++i) {
            // Spreads the sizes evenly with both ends included: for 8 sizes from 0.5 to 1.5, index
            // 0 gives 0.5 and index 7 gives 1.5. Fewer than three sizes all use the original
            // scale. The pixel sizes below are cut to whole numbers but kept at 1 or more.
            const float m =
                sizes < 3 ? 1.0f
                          : s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(sizes - 1);
            const int32_t w = std::max(1, static_cast<int32_t>(static_cast<float>(s.width) * m));
            const int32_t h = std::max(1, static_cast<int32_t>(static_cast<float>(s.height) * m));
            FBitmap* scaled = s.planeCount() == 3
                                  ? hoseResampleRgb(s, w, h)
                                  : createResized(s, w, h, true, resizeNearest, nullptr);
            patterns[{static_cast<int32_t>(row), i}].reset(scaled);
            if (engine) {
                engine->step(1);
                engine->tickBusy();
            }
        }
    }
    // Lets the first stamp after a build pick any source, as there is no previous one to avoid.
    hasLast = false;
    patternsDirty = false;
    return true;
}

// The area's edges are inclusive, hence the + 1: with left 0 and right 99, w is 100 and x = 99
// gives 0.99 for leftToRight. A point outside the area gives a t below 0 or above 1, so callers
// must clamp what they derive from it, as stamp does. Only alongStroke uses n.
float CmdCharPen::strokeParameter(const TmpPoint& p, int32_t n) const {
    const float left = static_cast<float>(area.left), right = static_cast<float>(area.right);
    const float top = static_cast<float>(area.top), bottom = static_cast<float>(area.bottom);
    const int32_t w = std::abs(area.right - area.left) + 1;
    const int32_t h = std::abs(area.bottom - area.top) + 1;
    const int32_t cx = area.valid() ? std::min(area.left, area.right) + w / 2 : 0;
    const int32_t cy = area.valid() ? std::min(area.top, area.bottom) + h / 2 : 0;
    switch (operation) {
        case alongStroke:
            return strokeLength > 0 ? static_cast<float>(n) / static_cast<float>(strokeLength) : 0;
        case topToBottom:
            return (p.y - top) / static_cast<float>(h);
        case bottomToTop:
            return (bottom - p.y) / static_cast<float>(h);
        case leftToRight:
            return (p.x - left) / static_cast<float>(w);
        case rightToLeft:
            return (right - p.x) / static_cast<float>(w);
        case fromCentreSquare: {
            // a one-pixel area has no half-extent: that axis gives 0
            const int32_t hw = w / 2, hh = h / 2;
            const float tx =
                hw ? std::fabs(p.x - static_cast<float>(cx)) / static_cast<float>(hw) : 0;
            const float ty =
                hh ? std::fabs(p.y - static_cast<float>(cy)) / static_cast<float>(hh) : 0;
            return std::max(tx, ty);
        }
        case fromCentreCircle: {
            const auto dx = static_cast<int32_t>(p.x - static_cast<float>(cx));
            const auto dy = static_cast<int32_t>(p.y - static_cast<float>(cy));
            // The distance from centre to corner counts as 1. For an area of 0 to 99 on both axes
            // the centre is 50, 50 and reach is 70, so the corner 0, 0 gives 70 / 70 = 1 and the
            // edge point 0, 50 gives 50 / 70, about 0.71.
            const auto reach = static_cast<int32_t>(
                std::hypot(static_cast<float>(area.left - cx), static_cast<float>(area.top - cy)));
            if (reach == 0) return 0;
            const auto d =
                static_cast<int32_t>(std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
            return static_cast<float>(d) / static_cast<float>(reach);
        }
        default:
            return 0;
    }
}

void CmdCharPen::buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& point, int32_t,
                            int32_t, int32_t) {
    FBitmap* target = engine.target;
    if (!target || !source) return;
    TmpPoint p = point;
    engine.snapToGrid(p.x, p.y);
    if (buildPattern(&engine, false)) return;  // this press only prepared the patterns
    // The recorder must be in place before the first stamp, or that change would miss the undo
    // record. buttonUp detaches it again.
    auto* record = new FBitmap::Undo(target, true);
    target->recorder = record;
    engine.changeRecorder = record;
    engine.beginUndo(doc);
    engine.addUndo(record);
    startPoint = lastStamp = p;
    pressed = true;
    engine.capturePointer(doc, 0);
    target->getBounds(area);
    if (auto* r = dynamic_cast<FBitmapRoot*>(target->root)) {
        if (FBitmap* channel = r->plane(r->activeChannel)) {
            BoundRect selected;
            channel->contentBounds(selected, 0);
            if (selected.valid()) {
                IntPoint at;
                target->absoluteOffset(at, false);
                // Converts the bounds from the channel's coordinates to the target's: content
                // starting at 10 in a channel at 100, with the target at 30, starts at 80. Without
                // a valid selection, the area stays the target's own bounds.
                selected.offset({channel->offset.x - at.x, channel->offset.y - at.y});
                area = selected;
            }
        }
    }
    stampCount = 0;
    stamp(engine, p);
}

void CmdCharPen::mouseMove(DocImageState*, Engine& engine, const TmpPoint& point, int32_t, int32_t,
                           int32_t) {
    TmpPoint p = point;
    engine.snapToGrid(p.x, p.y);
    // A move places at most one stamp, at the snapped pointer. The distance counts from the last
    // stamp, not from the last event, so that slow movement adds up.
    if (pressed && std::hypot(p.x - lastStamp.x, p.y - lastStamp.y) > currentSpacing) {
        stamp(engine, p);
        lastStamp = p;
    }
    engine.showPointerInfo(p.x, p.y);
}

void CmdCharPen::buttonUp(DocImageState* doc, Engine& engine, const TmpPoint&, int32_t, int32_t,
                          int32_t) {
    if (!pressed) return;
    engine.releasePointer(doc, 0);
    pressed = false;
    engine.endUndo(true);
    engine.changeRecorder = nullptr;
    if (engine.target) engine.target->recorder = nullptr;
}

void CmdCharPen::stamp(Engine& engine, const TmpPoint& p) {
    FBitmap* target = engine.target;
    const auto count = static_cast<int32_t>(sources.size());
    if (!target || count == 0) return;
    int32_t b = 0;
    do {
        // Scales the random number to a source index: with 3 sources, 16384 gives 1. A draw of
        // 32767 would give count itself, which the min further down brings back to the last
        // source. With two or more sources the draw repeats until it differs from the previous
        // one.
        b = static_cast<int32_t>(static_cast<int64_t>(count) * nextRandom() / 32767);
    } while (count >= 2 && hasLast && b == lastSource);
    hasLast = true;
    lastSource = b;
    const int32_t n = std::min(stampCount, strokeLength);
    const float t = strokeParameter(p, n);
    const float scale = startScale + (endScale - startScale) * t;
    const float span = builtEnd - builtStart;
    // A factor centred on 1: a sizeJitter of 0.3 gives 0.85 to 1.15 for random numbers from 0 to
    // 32767.
    const float jitter = static_cast<float>(nextRandom()) * sizeJitter / 32767 - sizeJitter / 2 + 1;
    // Maps the wanted scale to a prepared size. With patterns built for 0.5 to 1.5, 8 sizes and a
    // wanted scale of 1.0, this is 0.5 * 8 / 1 = 4. Jitter can push the scale past either end, so
    // the clamp falls back to the nearest end size.
    int32_t k =
        span != 0
            ? static_cast<int32_t>((jitter * scale - builtStart) * static_cast<float>(sizes) / span)
            : 0;
    k = std::clamp(k, 0, sizes - 1);
    const int32_t u = std::min(b, count - 1);
    auto found = patterns.find({u, k});
    if (found == patterns.end() || !found->second) {
        ++stampCount;  // a missing pattern stamps nothing
        return;
    }
    FBitmap& pattern = *found->second;
    // the opacity stays within the 16-bit range wherever t falls
    const float a = (static_cast<float>(endOpacity) - static_cast<float>(startOpacity)) * t +
                    static_cast<float>(startOpacity);
    const auto opacity = static_cast<uint32_t>(std::clamp(a, 0.0f, 65535.0f));
    const int32_t w = pattern.width, h = pattern.height;
    IntPoint at{static_cast<int32_t>(p.x - static_cast<float>(w / 2)),
                static_cast<int32_t>(p.y - static_cast<float>(h / 2))};
    // Shifts the stamp in a random direction by up to positionJitter times its longer side: at
    // 0.5, a 40 by 20 pattern moves by at most 20 pixels.
    const double theta = nextRandom() * 3.1415 * 2 / 32767;
    const double g = nextRandom() * static_cast<double>(positionJitter) * std::max(w, h) / 32767;
    at.x += static_cast<int32_t>(g * std::cos(theta));
    at.y -= static_cast<int32_t>(g * std::sin(theta));
    pattern.setOffset(at, false);
    std::vector<FBitmap*> masks;
    auto* r = dynamic_cast<FBitmapRoot*>(target->root);
    int32_t slot = 0;
    // The selection channels mask the stamp only when the target is not found in the root's list;
    // the opacity plane is added as a mask in both cases.
    const bool isFloat = r && target->findInRootList(slot);
    if (r && !isFloat)
        for (FBitmap* channel : r->selectionChannels)
            if (channel) masks.push_back(channel);
    // The product of two 16-bit values still fits 32 bits. Dividing by 65536 turns full times full
    // into 65534, and adding v >> 15 brings that back to 65535, so full opacity stays full.
    const uint32_t v = std::min<uint32_t>(opacity, 65535) * opacityScale / 65536;
    opacityPlane->setColor(FColor16(static_cast<uint16_t>(v + (v >> 15)), 0, 0, 0xFFFF));
    masks.push_back(opacityPlane.get());
    BoundRect limit;
    limit.set(at.x, at.y, at.x + w - 1, at.y + h - 1, false);
    transferFrom(*target, transferMode, pattern, StencilList(masks.data(), masks.size()), !isFloat,
                 true, 0, &limit);
    // The next gap follows the size just stamped, so larger copies stand further apart.
    currentSpacing = static_cast<float>(std::max(w, h)) * spacingFactor;
    ++stampCount;
}

}  // namespace JQ::Pinsel
