/*
 * Answers questions about a root's selection planes and fills them; the questions skip empty
 * slots, while filling creates what is missing and notifies the root of each addition.
 */
#include "engine/tree/undo/selection_planes.h"

#include "engine/bitmap/node/fb_stat.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

bool holdsOnlyZero(FBitmap& plane) {
    PixVec uniform;
    // A plane that is not uniform fails the first test and so counts as content.
    return plane.getUniformColor(uniform) && uniform.size() == 1 && uniform.get(0) == 0;
}

}  // namespace

bool anySelectionContent(FBitmapRoot& root) {
    const int32_t planes = root.planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        FBitmap* plane = root.plane(i);
        if (plane && plane->visible && !holdsOnlyZero(*plane)) return true;
    }
    return false;
}

void fillSelectionPlane(FBitmapRoot& root, uint16_t value, int32_t index) {
    if (index < 0) return;
    // Index 2 with one plane present appends two slots; the one passed on the way stays empty.
    while (root.planeCount() <= index) {
        root.appendPlane();
        root.notify(evPlanesChanged, &root);
    }
    if (!root.plane(index)) {
        FBitmap* plane = FBitmap::createPlane(root.width, root.height, 1, 8, nullptr);
        plane->setOffset({0, 0}, false);
        root.setPlane(index, plane);
        root.notify(evPlaneReplaced, &root, plane, index);
    }
    root.plane(index)->fill(PixVec(value), 0);
}

bool allPlanesSetAt(FBitmapRoot& root, IntPoint p) {
    int32_t found = 0;
    const int32_t planes = root.planeCount();
    for (int32_t i = 0; i < planes; ++i) {
        FBitmap* plane = root.plane(i);
        if (!plane) continue;
        ++found;
        // Turns the root point into the plane's own coordinates: x 10 with offset 4 reads sample
        // 6.
        const IntPoint q{p.x - plane->offset.x, p.y - plane->offset.y};
        if (!plane->contains(q)) return false;
        plane->syncStroke();
        if (plane->getPixel(q) == 0) return false;
    }
    return found > 0;
}

}  // namespace JQ
