/*
 * Tells the trees apart by the kind of their top node and its children, and builds a new document
 * tree from those that need one. The conversion owns the tree it is given, so that one is gone
 * afterwards even when the answer is null.
 */
#include "document/commands/loaded_tree.h"

#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"

bool isPlainRootTree(JQ::FBitmap& tree) {
    if (tree.kind() != JQ::kindRoot) return false;
    // Any other number of children already rules out the design layout; with three, a single one
    // that is null or not a group does.
    if (tree.childCount() != 3) return true;
    for (int32_t i = 0; i < 3; ++i) {
        JQ::FBitmap* child = tree.child(i);
        if (!child || child->kind() != JQ::kindGroup) return true;
    }
    return false;
}

std::unique_ptr<JQ::FBitmap> convertLoadedTree(std::unique_ptr<JQ::FBitmap> tree) {
    if (!tree) return nullptr;
    if (tree->kind() != JQ::kindRoot) {
        std::unique_ptr<JQ::FBitmapRoot> standard =
            createStandardTree(tree->width, tree->height, true, 8, false);
        if (!standard) return nullptr;
        JQ::composeFrom(*dataGroupOf(*standard)->child(0), JQ::kBlendNormal, *tree, true);
        return standard;
    }
    if (classifyTree(*tree) == kLayoutDesign) return convertDesignTree(*tree);
    return nullptr;
}
