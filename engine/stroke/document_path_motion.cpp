#include "engine/stroke/document_path_motion.h"

#include <algorithm>

#include "engine/stroke/pt.h"
#include "engine/tree/transform/path_motion.h"

namespace JQ::FStroke {

namespace {

// The farthest coordinate the native file's path reader takes back. A document transform may
// carry a point past it (a large scale of a point far outside the picture); kept there, the
// path still saves and opens again.
constexpr float kFarthestCoordinate = 1e6f;

float keptWithinFile(float v) {
    if (v != v) return 0;  // NaN
    return std::clamp(v, -kFarthestCoordinate, kFarthestCoordinate);
}

Undo* moveWholePath(Basis& path, const PathMotion& m) {
    Undo* undo = path.transform(false, m.flipX, m.flipY, m.scaleX, m.scaleY, m.angle, &m.shift,
                                &m.centre, true, true);
    // The undo record swaps positions, so a point kept within the file's range here comes back
    // to the same place on redo.
    Array<Pt*> points;
    path.collectPoints(points, true);
    for (Pt* p : points) {
        const TmpPoint at = p->position();
        const TmpPoint kept{keptWithinFile(at.x), keptWithinFile(at.y)};
        if (!(kept == at)) p->setPosition(kept, false);
    }
    return undo;
}

}  // namespace

void installPathMover() {
    setPathMover(&moveWholePath);
}

}  // namespace JQ::FStroke
