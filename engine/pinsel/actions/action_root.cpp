#include "engine/pinsel/actions/action_root.h"

namespace JQ::Pinsel {

FBitmapRoot* actionRoot(Engine& engine) {
    // The tree's root, not the target's parent: a document's layers sit in its "Data" group.
    return engine.root();
}

FBitmapRoot* layerRoot(FBitmap* layer) {
    // A document layer hangs under the root or a group; a child of a layer (a float, a mask) is
    // no document layer.
    FBitmap* parent = layer ? layer->parent : nullptr;
    if (!parent || (parent->kind() != kindRoot && parent->kind() != kindGroup)) return nullptr;
    FBitmap* r = layer->root;
    return r && r->kind() == kindRoot ? static_cast<FBitmapRoot*>(r) : nullptr;
}

bool channelUniform(FBitmap& channel, uint16_t& value) {
    PixVec v;
    if (!channel.getUniformColor(v) || v.size() == 0) return false;
    value = v.get(0);
    return true;
}

int32_t visibleFloatCount(FBitmapRoot& root) {
    int32_t n = 0;
    for (FBitmap* f : root.editList)
        if (f && f->visible) ++n;
    return n;
}

namespace {
BoundRect actionRootUnion(FBitmapRoot& root, bool content) {
    BoundRect all;
    for (FBitmap* f : root.editList) {
        if (!f || !f->visible) continue;
        BoundRect r;
        if (content)
            f->contentBounds(r, 0);
        else
            f->getBounds(r);
        if (!r.valid()) continue;
        IntPoint at;
        f->absoluteOffset(at, false);
        r.normalize();
        r.offset(at);
        all.unite(r);
    }
    return all;
}
}  // namespace

BoundRect floatsContentBounds(FBitmapRoot& root) {
    return actionRootUnion(root, true);
}

BoundRect floatsBounds(FBitmapRoot& root) {
    return actionRootUnion(root, false);
}

}  // namespace JQ::Pinsel
