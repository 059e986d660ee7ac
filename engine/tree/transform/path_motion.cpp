/*
 * Keeps one shared mover pointer, null until set; a later call replaces it.
 */
#include "engine/tree/transform/path_motion.h"

namespace JQ {

namespace {
PathMover installedMover = nullptr;
}  // namespace

void setPathMover(PathMover mover) {
    installedMover = mover;
}

PathMover pathMover() {
    return installedMover;
}

}  // namespace JQ
