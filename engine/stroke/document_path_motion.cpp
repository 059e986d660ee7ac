#include "engine/stroke/document_path_motion.h"

#include "engine/stroke/path_range.h"
#include "engine/stroke/pt.h"
#include "engine/tree/transform/path_motion.h"

namespace JQ::FStroke {

namespace {

Undo* moveWholePath(Basis& path, const PathMotion& m) {
    Undo* undo = path.transform(false, m.flipX, m.flipY, m.scaleX, m.scaleY, m.angle, &m.shift,
                                &m.centre, true, true);
    // A large scale of a point far outside the picture can carry it past what the file takes
    // back; the undo record swaps positions, so the kept point comes back the same on redo.
    Array<Pt*> points;
    path.collectPoints(points, true);
    for (Pt* p : points) {
        const TmpPoint at = p->position();
        const TmpPoint kept = withinPathRange(at);
        if (!(kept == at)) p->setPosition(kept, false);
    }
    return undo;
}

}  // namespace

void installPathMover() {
    setPathMover(&moveWholePath);
}

}  // namespace JQ::FStroke
