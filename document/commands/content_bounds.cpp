/*
 * Finds the part of a picture worth keeping by composing the whole tree over a white layer and
 * joining the bounds of the non-white samples in its colour planes. An empty tree, a layer that
 * cannot be created and an all-white picture all give the zero rectangle. A process-wide counter
 * tells how often this slow work was started.
 */
#include "document/commands/content_bounds.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "app/tree/tree_builders.h"
#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/ops/transfer.h"

namespace {

constexpr uint16_t kContentWhite = 0xFFFF;

std::atomic<uint64_t> flattenCount{0};

}  // namespace

DocRect computeContentBounds(JQ::FBitmap& tree) {
    const int32_t width = tree.width;
    const int32_t height = tree.height;
    if (width <= 0 || height <= 0) return {};
    // Counted before the layer is created, so a run that ends there counts too.
    ++flattenCount;
    std::unique_ptr<JQ::FBitmap> flat = createRgbLayer(width, height, false, false, 16);
    if (!flat) return {};
    JQ::PixVec white;
    for (int i = 0; i < 3; ++i) white.add(kContentWhite);
    flat->fill(white, 0);
    JQ::composeFrom(*flat, JQ::kBlendNormal, tree, false);
    // A pixel is white when all three of its planes are: the union of the planes' bounds.
    BoundRect all;
    // Pure red is 0xFFFF in the red plane and shows only in the other two, so no single plane is
    // enough.
    for (int32_t i = 0; i < flat->planeCount(); ++i) {
        JQ::FBitmap* plane = flat->plane(i);
        if (!plane) continue;
        BoundRect r;
        plane->contentBounds(r, kContentWhite);
        if (!r.valid()) continue;
        if (!all.valid()) {
            all = r;
            continue;
        }
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    if (!all.valid()) return {};
    // These bounds are inclusive and the answer is exclusive: content ending in column 99 of a
    // tree 100 wide gives 99 here and 100 below.
    const int32_t right = std::min(all.right, width - 1);
    const int32_t bottom = std::min(all.bottom, height - 1);
    return {std::max(all.left, 0), std::max(all.top, 0), right + 1, bottom + 1};
}

uint64_t contentBoundsFlattenCount() {
    return flattenCount.load();
}
