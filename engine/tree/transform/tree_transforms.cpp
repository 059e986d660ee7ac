#include "engine/tree/transform/tree_transforms.h"

#include <algorithm>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/icon/cache_icon.h"
#include "engine/tree/ops/opacity_tile.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/path_motion.h"
#include "engine/tree/transform/plane_point.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/undo/undo_path.h"

namespace JQ {

namespace {

TransformRecords* installedRecords = nullptr;

TransformRecords& records() {
    if (!installedRecords) throwError(errNoTileBuffer);
    return *installedRecords;
}

// Moves the path and appends its record.
void movePath(FStroke::Basis& path, const PathMotion& motion, TransformRecords& maker,
              FBitmap::UndoBase& list) {
    const PathMover mover = pathMover();
    if (!mover) throwError(errNoTileBuffer);
    std::unique_ptr<FStroke::Undo> undo(mover(path, motion));
    if (undo) maker.append(list, maker.pathChange(std::move(undo)));
}

// Whether the target's pixels are drawn from a path of its own. A path holding nothing (a text
// layer not written yet, or a stored path kept as its bytes) draws nothing, so such a layer's
// pixels are moved as they are rather than thrown away.
bool drawnFromPath(const FBitmap& target) {
    return target.path && !target.path->emptyList();
}

// An empty content of the new size with the target's kind of opacity plane and display colour,
// for a target that its path draws again.
std::unique_ptr<FBitmap> emptyContent(FBitmap& target, int32_t width, int32_t height) {
    std::unique_ptr<FBitmap> content(target.createEmpty(width, height, 0));
    if (!content) return nullptr;
    if (target.opequePlane)
        if (FBitmap* p = target.opequePlane->createEmpty(width, height, 0))
            content->setOpeque(p, true);
    content->setColorValue(target.colorValue);
    return content;
}

// The target takes the new content (its old one goes to the record) and its path is moved; the
// path then draws the content again.
void redrawFromPath(FBitmap& target, std::unique_ptr<FBitmap> content, const PathMotion& motion,
                    TransformRecords& maker, FBitmap::UndoBase& list) {
    target.swapContentAndPath(*content, true);
    maker.append(list, maker.swapContent(target, std::move(content)));
    movePath(*target.path, motion, maker, list);
}

// A quarter turn clockwise (turns may be negative) of a frame of the given size about its
// centre, then shifted so that the turned frame starts at (0, 0) again.
PathMotion quarterTurnMotion(int32_t turns, int32_t width, int32_t height) {
    PathMotion m;
    m.angle = static_cast<float>(turns) * -90.0f * 0.017453292f;
    // Exact halves: an odd side would otherwise put the turned path one pixel off its picture.
    m.centre = {static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    if (turns % 2 != 0) m.shift = {m.centre.y - m.centre.x, m.centre.x - m.centre.y};
    return m;
}

PathMotion mirrorMotion(bool topBottom, bool leftRight, int32_t width, int32_t height) {
    PathMotion m;
    m.flipX = leftRight;
    m.flipY = topBottom;
    m.centre = {static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    return m;
}

// A target whose content was exchanged keeps nothing made from the old content: the render
// cache hands back its buffers, the dirty maps of the old tile grid (its own and the one in its
// parent's grid) go, and its icons start again from the new size. A multi-plane image exchanges
// its size without a resize, so nothing else would tell them.
void releaseContentCaches(FBitmap& target) {
    target.releaseRenderCache();
    delete target.tileCache;
    target.tileCache = nullptr;
    delete target.parentTileCache;
    target.parentTileCache = nullptr;
    for (FBitmap::Cache* view : target.views)
        if (auto* icon = dynamic_cast<FBitmap::CacheIcon*>(view)) icon->reset();
}

// The steps every document transform shares: the root's paths moved first; then (unless the
// operation leaves the layers as they are) the targets collected from the root and processed
// from the last to the first, one progress step per target (unless the step reports its own),
// the target's floating selection and change mask dropped after its step. On a library error
// everything done so far is taken back.
template <class Step>
UndoRecord runOnTargets(FBitmap& root, const PathMotion& rootPaths, bool moveLayers,
                        bool withChildren, bool withMasks, FBitmap::Progress* progress,
                        bool releaseCaches, Step step) {
    TransformRecords& maker = records();
    UndoRecord list = maker.newList();
    std::vector<TransformTarget> targets;
    if (moveLayers) {
        collectTransformTargets(root, targets, withChildren, withMasks, true, true);
        if (progress) progress->begin(int32_t(targets.size()), nullptr);
    }
    try {
        if (root.kind() == kindRoot)
            for (FStroke::Basis* path : static_cast<FBitmapRoot&>(root).paths)
                if (path) movePath(*path, rootPaths, maker, *list);
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            FBitmap& target = *it->bitmap;
            if (step(target, it->ownPixels, maker, *list) && progress) progress->step(1);
            target.deleteFloating();
            delete target.editMask;
            target.editMask = nullptr;
        }
    } catch (Err) {
        if (progress && moveLayers) progress->end();
        list->apply(true);
        return nullptr;
    }
    if (progress && moveLayers) progress->end();
    if (releaseCaches)
        for (const TransformTarget& t : targets) releaseContentCaches(*t.bitmap);
    return list;
}

void appendOffsetAndMove(TransformRecords& maker, FBitmap::UndoBase& list, FBitmap& target,
                         IntPoint to) {
    maker.append(list, maker.offset(target, target.offset));
    target.setOffset(to, true);
}

}  // namespace

void setTransformRecords(TransformRecords* r) {
    installedRecords = r;
}

TransformRecords* transformRecords() {
    return installedRecords;
}

void collectTransformTargets(FBitmap& node, std::vector<TransformTarget>& list, bool withChildren,
                             bool withMasks, bool withPlanes, bool include) {
    if (include && std::none_of(list.begin(), list.end(),
                                [&](const TransformTarget& t) { return t.bitmap == &node; }))
        list.push_back({&node, node.isPlane() || node.isMultiPlane()});
    if (withMasks && node.mask)
        collectTransformTargets(*node.mask, list, withChildren, withMasks, withPlanes, true);
    if (withPlanes &&
        (node.kind() == kindRoot || node.kind() == kindFilter || node.isMultiPlane())) {
        for (int32_t i = 0; i < node.planeCount(); ++i)
            if (FBitmap* p = node.plane(i))
                collectTransformTargets(*p, list, withChildren, withMasks, withPlanes,
                                        !node.isMultiPlane());
    }
    if (withChildren)
        for (FBitmap* child : node.children())
            if (child)
                collectTransformTargets(*child, list, withChildren, withMasks, withPlanes, true);
}

UndoRecord rotateTree90(FBitmap& root, int32_t turns, bool withChildren, bool withMasks,
                        FBitmap::Progress* progress) {
    const PathMotion rootPaths = quarterTurnMotion(turns, root.width, root.height);
    const int32_t asked = turns;
    turns = ((turns % 4) + 4) % 4;
    const bool odd = (turns & 1) != 0;
    return runOnTargets(
        root, rootPaths, turns != 0, withChildren, withMasks, progress, true,
        [&](FBitmap& target, bool ownPixels, TransformRecords& maker, FBitmap::UndoBase& list) {
            const FBitmap* parent = target.parent;
            const int32_t W = parent ? (odd ? parent->height : parent->width) : 0;
            const int32_t H = parent ? (odd ? parent->width : parent->height) : 0;
            const int32_t w = odd ? target.height : target.width;
            const int32_t h = odd ? target.width : target.height;
            const IntPoint at = target.offset;
            IntPoint to{0, 0};
            if (parent) {
                switch (turns) {
                    case 1:
                        to = {W - w - at.y, at.x};
                        break;
                    case 2:
                        to = {W - w - at.x, H - h - at.y};
                        break;
                    default:
                        to = {at.y, H - h - at.x};
                        break;
                }
            }
            std::unique_ptr<FBitmap> redrawn;
            if (ownPixels && drawnFromPath(target)) redrawn = emptyContent(target, w, h);
            if (!ownPixels) {
                maker.append(list,
                             maker.widthHeight(target, target.width, target.height, at, true));
                target.setSize(w, h);
            } else if (redrawn) {
                // The path turns within the layer's own frame, as its pixels would.
                const PathMotion motion = quarterTurnMotion(asked, target.width, target.height);
                redrawn->setOffset(at, false);
                redrawFromPath(target, std::move(redrawn), motion, maker, list);
            } else if (std::unique_ptr<FBitmap> turned = createRotated90(target, turns, true)) {
                maker.append(list, maker.rotate90(target, turns));
                maker.append(list, maker.offset(target, at));
                target.swapContentAndPath(*turned, true);
            }
            target.setOffset(to, true);
            return true;
        });
}

UndoRecord mirrorTree(FBitmap& root, bool topBottom, bool leftRight, bool withChildren,
                      bool withMasks, FBitmap::Progress* progress) {
    return runOnTargets(
        root, mirrorMotion(topBottom, leftRight, root.width, root.height), topBottom || leftRight,
        withChildren, withMasks, progress, false,
        [&](FBitmap& target, bool ownPixels, TransformRecords& maker, FBitmap::UndoBase& list) {
            const FBitmap* parent = target.parent;
            IntPoint to{0, 0};
            if (parent) {
                to.x = leftRight ? parent->width - target.offset.x - target.width : target.offset.x;
                to.y =
                    topBottom ? parent->height - target.offset.y - target.height : target.offset.y;
            }
            std::unique_ptr<FBitmap> redrawn;
            if (ownPixels && drawnFromPath(target))
                redrawn.reset(
                    target.copyWithAttributes(target.width, target.height, target.tag, true));
            if (redrawn) {
                const PathMotion motion =
                    mirrorMotion(topBottom, leftRight, target.width, target.height);
                redrawn->setOffset(target.offset, false);
                redrawFromPath(target, std::move(redrawn), motion, maker, list);
            } else if (ownPixels) {
                mirrorEditable(target, topBottom, leftRight);
                maker.append(list, maker.mirrored(target, topBottom, leftRight));
            }
            appendOffsetAndMove(maker, list, target, to);
            return true;
        });
}

UndoRecord scaleTree(FBitmap& root, float sx, float sy, bool withChildren, bool withMasks,
                     FBitmap::Progress* progress, int32_t interpolation) {
    PathMotion scaling;  // about (0, 0), as the layers' offsets scale
    scaling.scaleX = sx;
    scaling.scaleY = sy;
    return runOnTargets(
        root, scaling, sx != 1 || sy != 1, withChildren, withMasks, progress, true,
        [&](FBitmap& target, bool ownPixels, TransformRecords& maker, FBitmap::UndoBase& list) {
            const auto w = static_cast<int32_t>(float(target.width) * sx);
            const auto h = static_cast<int32_t>(float(target.height) * sy);
            const IntPoint to{static_cast<int32_t>(sx * float(target.offset.x)),
                              static_cast<int32_t>(sy * float(target.offset.y))};
            if (!ownPixels) {
                maker.append(list, maker.widthHeight(target, target.width, target.height,
                                                     target.offset, true));
                target.setSize(w, h);
                target.setOffset(to, true);
                return true;  // the resizing reports its own progress
            }
            if (drawnFromPath(target))
                if (std::unique_ptr<FBitmap> content = emptyContent(target, w, h)) {
                    content->setOffset(to, false);
                    redrawFromPath(target, std::move(content), scaling, maker, list);
                    return true;  // nothing resized, so nothing reported on its own
                }
            auto resize = FBitmap::services().createResized;
            if (!resize) throwError(errNoTileBuffer);
            std::unique_ptr<FBitmap> content(resize(target, w, h, true, interpolation, progress));
            if (!content) return false;
            content->setOffset(to, false);
            target.swapContentAndPath(*content, true);
            maker.append(list, maker.swapContent(target, std::move(content)));
            return false;
        });
}

UndoRecord resizeTreeCanvas(FBitmap& root, int32_t width, int32_t height, IntPoint shift,
                            bool withChildren, bool withMasks, FBitmap::Progress* progress) {
    PathMotion shifting;
    shifting.shift = {static_cast<float>(shift.x), static_cast<float>(shift.y)};
    const bool changes =
        width != root.width || height != root.height || shift.x != 0 || shift.y != 0;
    const int32_t rootW = root.width, rootH = root.height;
    return runOnTargets(
        root, shifting, changes, withChildren, withMasks, progress, true,
        [&](FBitmap& target, bool ownPixels, TransformRecords& maker, FBitmap::UndoBase& list) {
            if (target.width != rootW || target.height != rootH) {
                appendOffsetAndMove(maker, list, target,
                                    {target.offset.x + shift.x, target.offset.y + shift.y});
                return true;
            }
            if (!ownPixels) {
                maker.append(list, maker.widthHeight(target, target.width, target.height,
                                                     target.offset, true));
                target.setSize(width, height);
                return true;
            }
            std::unique_ptr<FBitmap> content = emptyContent(target, width, height);
            if (!content) return true;
            if (content->isMultiPlane()) content->invert(1);
            drawIntoCanvas(*content, target, shift);
            content->setOffset(target.offset, false);
            const bool fromPath = drawnFromPath(target);
            target.swapContentAndPath(*content, true);
            maker.append(list, maker.swapContent(target, std::move(content)));
            if (fromPath) movePath(*target.path, shifting, maker, list);
            return true;
        });
}

void drawIntoCanvas(FBitmap& canvas, FBitmap& old, IntPoint shift) {
    TileList oldTiles, canvasTiles;
    PixBlk16 extent, oldOpacity;
    for (int32_t y = 0; y < old.height; y += 64) {
        for (int32_t x = 0; x < old.width; x += 64) {
            const IntPoint from{x, y}, to{x + shift.x, y + shift.y};
            old.getTilesChecked(oldTiles, from);
            extent.setUniform(0xFFFF);
            readOpequeTile(old, extent, from, FBitmap::opClip);
            if (extent.isUniform(0xFFFF)) {
                canvas.putColorTileChecked(oldTiles, to, true);
            } else if (!extent.isUniform(0)) {
                canvas.getTilesChecked(canvasTiles, to);
                canvasTiles.maskedMix(oldTiles, extent);
                canvas.putColorTileChecked(canvasTiles, to, true);
            }
            if (old.opequePlane && canvas.opequePlane) {
                old.opequePlane->readTile16(oldOpacity, pointInPlane(*old.opequePlane, from));
                oldOpacity.intersect(extent);
                canvas.opequePlane->putTileChecked(oldOpacity,
                                                   pointInPlane(*canvas.opequePlane, to), true);
            }
        }
    }
}

void mergeChildLayers(FBitmap& bitmap) {
    if (bitmap.hasPixels()) {
        for (int32_t i = bitmap.childCount() - 1; i >= 0; --i) {
            FBitmap* child = bitmap.child(i);
            int32_t slot = 0;
            if (!child || child->findInRootList(slot)) continue;
            mergeIntoParent(*child);
            bitmap.removeChild(i, true);
            delete child;
        }
    } else {
        for (FBitmap* child : bitmap.children())
            if (child) mergeChildLayers(*child);
    }
    if (bitmap.mask) mergeChildLayers(*bitmap.mask);
    for (int32_t i = 0; i < bitmap.planeCount(); ++i)
        if (FBitmap* p = bitmap.plane(i)) mergeChildLayers(*p);
}

}  // namespace JQ
