#include "engine/tree/multi/node_duplicate.h"

#include <memory>

#include "engine/bitmap/node/layer_spares.h"
#include "engine/bitmap/node/stroke_view.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

// The layer attributes a converted copy takes over from its node.
void carryLayerAttributes(FBitmap& copy, const FBitmap& node) {
    copy.setComposeMode(node.composeMode);
    // The archived word after the compose mode travels with it; the layer record's other spare
    // words of a converted copy are a new bitmap's.
    LayerSpares carried;
    carried.composeWord = layerSpares(node).composeWord;
    keepLayerSpares(copy, carried);
    copy.setOpacity(node.opacity);
    copy.setName(node.name);
    copy.setOffset(node.offset, true);
    copy.setVisible(node.visible != 0);
    copy.setVisibleFlag(node.visible != 0);
    copy.setEditable(node.editable != 0);
    copy.unbounded = node.unbounded;
    copy.colorValue = node.colorValue;
    copy.channelsStale = 1;
    if (copy.isPlaneOfOwner && copy.parent) copy.parent->channelsStale = 1;
    copy.invalidateAll(true);
}

// A layer drawn from a path of its own (a text layer) stays one: the copy draws from a copy of
// the path through a view of its own, locked as the layer is. Without a path reader installed
// nothing can copy the path and the copy keeps the converted pixels only.
void carryLayerPath(FBitmap& copy, const FBitmap& node) {
    if (!node.path || copy.path) return;
    std::unique_ptr<FStroke::Basis> path(node.path->clone());
    if (!path) return;
    copy.pathView = new FBitmap::StrokeViewTmp(path.get(), &copy);
    copy.path = path.release();
    copy.path->setEditable(node.editable != 0);
}

}  // namespace

FBitmap* duplicateAs(FBitmap& node, FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                     bool withMask, bool withChildren, bool withEditList) {
    std::unique_ptr<FBitmap> copy(
        node.convert(context, model, bits, withOpeque, withMask, withChildren, withEditList));
    if (!copy) return nullptr;
    if (node.kind() == kindRoot) context = copy.get();
    carryLayerAttributes(*copy, node);
    carryLayerPath(*copy, node);
    auto same = [&](FBitmap& part) {
        return std::unique_ptr<FBitmap>(duplicateAs(part, context, model, bits, withOpeque,
                                                    withMask, withChildren, withEditList));
    };
    if (withOpeque && node.opequePlane) {
        if (auto o = same(*node.opequePlane)) copy->setOpeque(o.release(), true);
    }
    if (withMask && node.mask) {
        if (auto m = same(*node.mask)) copy->setMask(m.release(), true);
    }
    if (withChildren) {
        for (FBitmap* child : node.children()) {
            int32_t slot = -1;
            const bool edited = child->findInRootList(slot);
            if (edited && !withEditList) continue;
            auto c = same(*child);
            if (!c) continue;
            FBitmap* placed = c.release();
            copy->appendChild(placed, true);
            // The context is the copy's own root (or null), so the list never outlives the copy.
            if (edited && context && context->kind() == kindRoot)
                static_cast<FBitmapRoot*>(context)->addToEditList(placed, false);
        }
    }
    return copy.release();
}

FBitmap* duplicate(FBitmap& node, bool withOpeque) {
    std::unique_ptr<FBitmap> copy(node.createEmpty(node.width, node.height, node.tag));
    if (!copy) return nullptr;
    if (withOpeque && node.opequePlane) {
        if (FBitmap* o = node.opequePlane->createEmpty(node.width, node.height, node.tag))
            copy->setOpeque(o, true);
    }
    copy->setColorValue(node.colorValue);
    copy->copyPixelsFrom(node);
    if (withOpeque && node.opequePlane && copy->opequePlane)
        copy->opequePlane->copyPixelsFrom(*node.opequePlane);
    copy->setOffset(node.offset, true);
    return copy.release();
}

FBitmap* convertToEmpty(FBitmap& node, FBitmap* /*context*/, int32_t /*model*/, int32_t /*bits*/,
                        bool /*withOpeque*/, bool /*withMask*/, bool /*withChildren*/,
                        bool /*withEditList*/) {
    return node.createEmpty(node.width, node.height, node.tag);
}

}  // namespace JQ
