#include "app/tree/tree_builders.h"

#include <string>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

std::unique_ptr<JQ::FBitmapGroup> namedGroup(int32_t w, int32_t h, const char* name) {
    auto group = std::make_unique<JQ::FBitmapGroup>(w, h, 0);
    group->name = JQ::String(name);
    return group;
}

bool isGroupNamed(JQ::FBitmap* node, const char* name) {
    return node && node->kind() == JQ::kindGroup && std::string(node->name.c_str()) == name;
}

bool isRgbLayer(JQ::FBitmap* node) {
    return node && node->kind() == JQ::kindRGB;
}

bool holdsOnlyRgbLayers(JQ::FBitmap* group, int32_t count) {
    if (!group || group->kind() != JQ::kindGroup || group->childCount() != count) return false;
    for (JQ::FBitmap* child : group->children())
        if (!isRgbLayer(child)) return false;
    return true;
}

}  // namespace

std::unique_ptr<JQ::FBitmapRoot> createRootTree(int32_t width, int32_t height) {
    auto root = std::make_unique<JQ::FBitmapRoot>(width, height);
    root->initDefaults();
    auto system = namedGroup(width, height, "System");
    auto select = namedGroup(width, height, "Select");
    select->visible = 0;
    system->appendChild(select.release(), true);
    root->appendChild(namedGroup(width, height, "Data").release(), true);
    root->appendChild(system.release(), true);
    return root;
}

std::unique_ptr<JQ::FBitmap> createRgbLayer(int32_t width, int32_t height, bool withOpacity,
                                            bool withMask, int32_t bits) {
    if (bits != 8 && bits != 16) return nullptr;
    auto layer = std::make_unique<JQ::FBitmapRGB>(width, height, 0, bits, true);
    if (withOpacity) layer->newOpeque(0, bits);
    if (withMask) layer->newMask(0xFFFF, bits);
    return layer;
}

int32_t treeBitDepth(JQ::FBitmap& tree) {
    const int32_t kind = tree.kind();
    if (kind == JQ::kindRGB || kind == JQ::kindCMYK) {
        JQ::FBitmap* plane = tree.planeCount() > 0 ? tree.plane(0) : nullptr;
        if (plane && plane->kind() == JQ::kind16Bit) return 16;
        if (plane && plane->kind() == JQ::kind8Bit) return 8;
    }
    if (kind == JQ::kind16Bit) return 16;
    if (kind == JQ::kind8Bit) return 8;
    for (JQ::FBitmap* child : tree.children())
        if (child)
            if (int32_t bits = treeBitDepth(*child); bits > 0) return bits;
    return -1;
}

TreeLayout classifyTree(JQ::FBitmap& tree) {
    if (tree.kind() != JQ::kindRoot) return kLayoutNotRoot;
    if (tree.childCount() == 3) {
        JQ::FBitmap* third = tree.child(2);
        if (holdsOnlyRgbLayers(tree.child(0), 1) && holdsOnlyRgbLayers(tree.child(1), 1) && third &&
            third->kind() == JQ::kindGroup && third->childCount() == 3 &&
            isRgbLayer(third->child(0)) && isRgbLayer(third->child(1)) &&
            holdsOnlyRgbLayers(third->child(2), 2))
            return kLayoutDesign;
    }
    if (tree.childCount() == 2 && isGroupNamed(tree.child(0), "Data") &&
        isGroupNamed(tree.child(1), "System"))
        return kLayoutDocument;
    return kLayoutOtherRoot;
}

JQ::FBitmap* dataGroupOf(JQ::FBitmap& root) {
    return root.childCount() > 0 ? root.child(0) : nullptr;
}
