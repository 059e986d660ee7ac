/*
 * Points three entries of the shared service table at the tree code's functions, then installs the
 * transform undo, so node code reaches them through the table.
 */
#include "engine/tree/scans/tree_services.h"

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/ops/composite_reads.h"
#include "engine/tree/scans/content_bounds.h"
#include "engine/tree/transform/transform_undo.h"

namespace JQ {

void installTreeServices() {
    FBitmapServices& s = FBitmap::services();
    s.contentBounds = &planeContentBounds;
    s.compositeGreyTile = &compositeGreyTile;
    s.convert = &convertToEmpty;
    installTransformUndo();
}

}  // namespace JQ
