/*
 * Walks a bitmap tree depth first, compacting each node before its mask, opacity plane, planes and
 * children, and skipping null links.
 */
#include "engine/tree/transform/compact_tree.h"

namespace JQ {

void compactTree(FBitmap& node) {
    node.compact();
    if (node.mask) compactTree(*node.mask);
    if (node.opequePlane) compactTree(*node.opequePlane);
    for (int32_t i = 0; i < node.planeCount(); ++i)
        if (FBitmap* p = node.plane(i)) compactTree(*p);
    for (FBitmap* child : node.children())
        if (child) compactTree(*child);
}

}  // namespace JQ
