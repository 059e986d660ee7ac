/*
 * Makes resized copies of a bitmap node and fills bands of rows in an existing one. createResized
 * settles the cheap cases first (unchanged size, uniform opacity with uniform colour), then wraps
 * source and target in NodeResizeRows and lets a row pass pull source rows and push target rows
 * through it. fillResizedRows works apart from those passes, with its own nearest-neighbour loop
 * that can mirror. The zoom hook is the one piece of state shared between calls.
 */
#include "engine/storage/resample/create_resized.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/storage/resample/resize_passes.h"

namespace JQ {

namespace {

ZoomResizeHook installedZoomHook = nullptr;

void compactResizedTree(FBitmap* node) {
    if (!node) return;
    node->compact();
    compactResizedTree(node->mask);
    compactResizedTree(node->opequePlane);
    for (int32_t i = 0; i < node->planeCount(); ++i) compactResizedTree(node->plane(i));
    for (FBitmap* c : node->children()) compactResizedTree(c);
}

int32_t channelCount(FBitmap& source) {
    return source.getChannelColors().size();
}

// The passes' rows from the source node and into the target node. A source row outside the
// node leaves the buffers as they were; the target takes only what it is open to.
class NodeResizeRows final : public ResizeRows {
  public:
    NodeResizeRows(FBitmap& source, FBitmap& target) : source_(source), target_(target) {}

    // Colours are fetched only when the row meets the node, but the opacity row is requested
    // whenever the pass supplies a buffer for it.
    void readSource(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        const int32_t w = source_.width;
        if (source_.spanIntersects(IntPoint{0, y}, w)) {
            source_.syncStroke();
            source_.getRow(IntPoint{0, y}, w, channels);
        }
        if (opacity) source_.getOpequeRow(IntPoint{0, y}, w, opacity);
    }

    void writeTarget(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        FBitmap& t = target_;
        if (t.visible && t.editable && t.spanIntersects(IntPoint{0, y}, t.width)) {
            BoundRect span;
            span.set(0, y, t.width - 1, y, false);
            t.touchRect(span);
            t.putRow(IntPoint{0, y}, t.width, channels, false);
        }
        // The opacity plane has its own visible and editable flags, so it can be written while the
        // node's colours are closed, and the other way round.
        FBitmap* o = t.opequePlane;
        if (opacity && o && o->visible && o->editable) {
            uint16_t* opacityRow[1] = {opacity};
            o->putRowChecked(IntPoint{0, y}, t.width, opacityRow, false);
        }
    }

  private:
    FBitmap& source_;
    FBitmap& target_;
};

}  // namespace

FBitmap* copyWithPixels(FBitmap& source) {
    // unique_ptr holds the node until release, so an exception in the pixel copies frees it.
    std::unique_ptr<FBitmap> copy(
        source.copyWithAttributes(source.width, source.height, source.tag, true));
    if (!copy) return nullptr;
    copy->copyPixelsFrom(source);
    if (source.opequePlane && copy->opequePlane)
        copy->opequePlane->copyPixelsFrom(*source.opequePlane);
    copy->setOffset(source.offset, true);
    return copy.release();
}

void setZoomResizeHook(ZoomResizeHook hook) {
    installedZoomHook = hook;
}

ZoomResizeHook zoomResizeHook() {
    return installedZoomHook;
}

FBitmap* createResized(FBitmap& source, int32_t width, int32_t height, bool withOpeque,
                       int32_t kind, FBitmap::Progress* progress) {
    // A zero side would divide by zero in the averaging pass: nothing to make.
    if (!source.hasPixels() || width < 1 || height < 1) return nullptr;
    if (width == source.width && height == source.height) return copyWithPixels(source);

    std::unique_ptr<FBitmap> target(source.createEmpty(width, height, source.tag));
    if (!target) return nullptr;
    if (withOpeque && source.opequePlane)
        target->setOpeque(source.opequePlane->createEmpty(width, height, source.tag), true);
    target->setColorValue(source.colorValue);

    uint16_t uniform = 0;
    if (source.uniformOpeque(uniform)) {
        // With opacity 0 throughout there is no colour to carry over, so the target goes back as
        // createEmpty left it, apart from its colour value and opacity plane.
        if (uniform == 0) return target.release();
        PixVec colour;
        // One colour at one opacity resamples to itself, so two fills replace the pass; a uniform
        // opacity over varied colours falls through to it.
        if (source.getUniformColor(colour)) {
            target->fill(colour, 0);
            if (target->opequePlane) target->opequePlane->fill(PixVec(uniform), 0);
            return target.release();
        }
    }

    bool opaqueOn = withOpeque && source.opequePlane && target->opequePlane;
    if (opaqueOn) {
        PixVec opacity;
        // Equal weights cancel out of a weighted mean: colours 100 and 200, both at opacity 30000,
        // mix to 150 exactly as they would unweighted. The plane is therefore filled once and the
        // pass runs without opacity rows.
        if (source.opequePlane->getUniformColor(opacity)) {
            target->opequePlane->fill(opacity, 0);
            opaqueOn = false;
        }
    }

    NodeResizeRows rows(source, *target);
    const ResizeJob job{rows,   source.width,         source.height, width,
                        height, channelCount(source), opaqueOn,      progress};
    if (kind == resizeNearest) {
        resizeNearestNeighbour(job);
        compactResizedTree(target.get());
    } else if (kind == resizeZoomEngine && source.kind() == kindRGB && installedZoomHook) {
        // The hook is handed the two nodes only, without progress or the opacity decision.
        installedZoomHook(source, *target);
    } else if (height < source.height) {
        // Height alone picks the pass; resampleRow decides afresh for the width, so 100 x 100 to
        // 200 x 50 averages rows while interpolating columns.
        resizeAveraging(job);
    } else {
        resizeInterpolating(job);
    }
    return target.release();
}

FBitmap* createBlankResized(FBitmap& source, int32_t width, int32_t height, bool withOpeque) {
    if (!source.hasPixels()) return nullptr;
    // abs accepts the signed sizes that fillResizedRows mirrors by: -200 x 100 gives a node 200
    // wide.
    return source.copyWithAttributes(std::abs(width), std::abs(height), source.tag, withOpeque);
}

void fillResizedRows(FBitmap& source, FBitmap& target, int32_t width, int32_t height,
                     int32_t firstRow, int32_t lastRow, bool withOpeque) {
    if (!source.hasPixels()) return;
    const int32_t sx = (width > 0) - (width < 0), sy = (height > 0) - (height < 0);
    const int32_t W = std::abs(width), H = std::abs(height);
    // The row limits follow the sign of height: for height -100, rows -10 to -19 become 10 to 19.
    firstRow *= sy;
    lastRow *= sy;
    // A height of 0 makes both sy and H 0, so firstRow 0 >= H 0 returns here, ahead of the
    // divisions by H and W.
    if (lastRow < 0 || firstRow >= H || W == 0) return;
    if (firstRow < 0) firstRow = 0;
    if (lastRow > H - 1) lastRow = H - 1;

    const int32_t channels = channelCount(source);
    const bool readOpacity = withOpeque && source.opequePlane;
    FBitmap* targetOpacity = target.opequePlane;
    const int32_t sw = source.width, sh = source.height;
    // One block holds the channel rows and then the opacity row; it starts at zero and is never
    // resized, so the pointers into it stay valid.
    std::vector<uint16_t> in(size_t(channels + 1) * size_t(sw));
    std::vector<uint16_t> out(size_t(channels + 1) * size_t(W));
    std::vector<uint16_t*> inRows, outRows;
    for (int32_t c = 0; c < channels; ++c) {
        inRows.push_back(in.data() + size_t(c) * size_t(sw));
        outRows.push_back(out.data() + size_t(c) * size_t(W));
    }
    uint16_t* inOpacity = in.data() + size_t(channels) * size_t(sw);
    uint16_t* outOpacity = out.data() + size_t(channels) * size_t(W);
    std::vector<int32_t> columns(static_cast<size_t>(W));
    for (int32_t x = 0; x < W; ++x) {
        // The product needs 64 bits: 50,000 x 50,000 is over 2^31. Mirrored, a source 4 wide drawn
        // at width -8 gives column 0 sample 3 and column 7 sample 0.
        const auto c = static_cast<int32_t>(int64_t(x) * sw / W);
        columns[size_t(x)] = sx < 0 ? sw - 1 - c : c;
    }
    for (int32_t i = firstRow; i <= lastRow; ++i) {
        int32_t r = static_cast<int32_t>(int64_t(i) * sh / H);
        if (sy < 0) r = sh - 1 - r;
        if (source.spanIntersects(IntPoint{0, r}, sw)) {
            source.syncStroke();
            source.getRow(IntPoint{0, r}, sw, inRows.data());
        }
        if (readOpacity) source.getOpequeRow(IntPoint{0, r}, sw, inOpacity);
        for (int32_t c = 0; c <= channels; ++c) {
            const uint16_t* from = c == channels ? inOpacity : inRows[size_t(c)];
            uint16_t* to = c == channels ? outOpacity : outRows[size_t(c)];
            for (int32_t x = 0; x < W; ++x) to[x] = from[columns[size_t(x)]];
        }
        if (target.visible && target.editable && target.spanIntersects(IntPoint{0, i}, W)) {
            BoundRect span;
            span.set(0, i, W - 1, i, false);
            target.touchRect(span);
            target.putRow(IntPoint{0, i}, W, outRows.data(), false);
        }
        if (readOpacity && targetOpacity && targetOpacity->visible && targetOpacity->editable) {
            uint16_t* rows[1] = {outOpacity};
            targetOpacity->putRowChecked(IntPoint{0, i}, W, rows, false);
        }
    }
    BoundRect area;
    area.set(0, firstRow, W - 1, lastRow, false);
    target.invalidate(area, true);
}

}  // namespace JQ
