#include "engine/tree/multi/node_duplicate.h"

#include <memory>

namespace JQ {

namespace {

// The layer attributes a converted copy takes over from its node.
void carryLayerAttributes(FBitmap& copy, const FBitmap& node) {
    copy.setComposeMode(node.composeMode);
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

}  // namespace

FBitmap* duplicateAs(FBitmap& node, FBitmap* context, int32_t model, int32_t bits, bool withOpeque,
                     bool withMask, bool withChildren, bool withEditList) {
    std::unique_ptr<FBitmap> copy(
        node.convert(context, model, bits, withOpeque, withMask, withChildren, withEditList));
    if (!copy) return nullptr;
    if (node.kind() == kindRoot) context = copy.get();
    carryLayerAttributes(*copy, node);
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
            if (child->findInRootList(slot) && !withEditList) continue;
            if (auto c = same(*child)) copy->appendChild(c.release(), true);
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
