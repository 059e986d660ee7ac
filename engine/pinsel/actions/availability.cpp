/*
 * Answers whether an edit command can run now, from the engine's root, target and drafter. The
 * helpers each test one fact, and those taking a root reference need the caller to check
 * actionRoot() for null first. Where path mode is tested, it is tested first and decides the
 * answer without looking at floats or selection channels. canClear, canCut and canCopy lead into
 * one another, so a change to canEditPixels reaches all three.
 */
#include "engine/pinsel/actions/availability.h"

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/actions/action_root.h"
#include "engine/pinsel/drafter.h"

namespace JQ::Pinsel {

namespace {

// A visible channel of the root holds a non-zero sample.
bool availableSelection(FBitmapRoot& r) {
    for (FBitmap* c : r.selectionChannels) {
        if (!c || !c->visible) continue;
        uint16_t v = 0;
        // Only a uniform channel of value 0 counts as empty. A fully selected channel is uniform
        // too, but its value is not 0, so it counts as a selection.
        if (!channelUniform(*c, v) || v != 0) return true;
    }
    return false;
}

bool availableFloats(FBitmapRoot& r) {
    return r.editList.count > 0;
}

bool availablePathLayer(Engine& e) {
    return e.target && e.target->path;
}

bool availablePathSelection(Engine& e) {
    return e.drafter && e.drafter->hasSelectedObjects();
}

bool availablePathPoints(Engine& e) {
    return e.drafter && e.drafter->hasSelectedPoints();
}

bool availablePathSegments(Engine& e) {
    return e.drafter && e.drafter->hasSelectedSegments();
}

bool availableTargetPixels(Engine& e) {
    return e.target && e.target->hasPixels();
}

}  // namespace

bool canTransform(Engine& e) {
    FBitmapRoot* r = actionRoot(e);
    // A float is enough by itself; without one, both a selection and pixels to lift from the
    // target are needed.
    return e.hasTarget() && r &&
           (availableFloats(*r) || (availableSelection(*r) && availableTargetPixels(e)));
}

bool canSelectionOp(Engine& e) {
    FBitmapRoot* r = actionRoot(e);
    return e.hasTarget() && !availablePathLayer(e) && r &&
           (availableFloats(*r) || availableSelection(*r));
}

bool canSelectionOpOrPath(Engine& e) {
    return e.isPathMode() ? availablePathSelection(e) : canSelectionOp(e);
}

bool canSelectAll(Engine& e) {
    if (e.isPathMode()) return e.drafter && e.drafter->hasSegments();
    return e.target && !availablePathLayer(e) && actionRoot(e);
}

bool canToFloat(Engine& e) {
    FBitmapRoot* r = actionRoot(e);
    return e.hasTarget() && r && availableSelection(*r) && availableTargetPixels(e);
}

bool canToFloatAsView(Engine& e) {
    FBitmapRoot* r = actionRoot(e);
    // Differs from canToFloat in not asking for pixels on the target.
    return e.hasTarget() && r && availableSelection(*r);
}

bool hasFloats(Engine& e) {
    FBitmapRoot* r = actionRoot(e);
    return e.hasTarget() && r && availableFloats(*r);
}

bool canEditWithTarget(Engine& e) {
    return e.hasTarget() && actionRoot(e);
}

bool canEditPixels(Engine& e) {
    if (e.isPathMode()) return availablePathPoints(e);
    FBitmapRoot* r = actionRoot(e);
    if (!r) return false;
    // With a float, the target may be hidden or null. Only the selection branch needs a visible
    // target with pixels.
    return availableFloats(*r) ||
           (e.target && e.target->visible && availableSelection(*r) && availableTargetPixels(e));
}

bool canClear(Engine& e) {
    return canEditPixels(e);
}

bool canCut(Engine& e) {
    if (e.isPathMode()) return availablePathPoints(e);
    FBitmapRoot* r = actionRoot(e);
    // a linked float (one float on each of several layers) cannot go to the clipboard
    if (r && r->editList.count >= 2) return false;
    return canEditPixels(e);
}

bool canCopy(Engine& e) {
    if (e.isPathMode()) return availablePathSegments(e);
    // Path mode was answered above, so this reaches only canCut's pixel rules, including its
    // refusal of two or more floats.
    return canCut(e);
}

bool canDuplicate(Engine& e) {
    if (e.isPathMode()) return availablePathSegments(e);
    FBitmapRoot* r = actionRoot(e);
    // Floats play no part here, unlike in canCopy: a float without a selection is not enough.
    return r && e.target && e.target->visible && availableSelection(*r) && availableTargetPixels(e);
}

bool canPaste(Engine& e, bool needTarget) {
    // Path mode ignores needTarget and the image clipboard; it needs an active path to paste into.
    if (e.isPathMode()) return e.drafter && e.drafter->activePath() && e.drafter->canPaste();
    if (needTarget && !(e.target && e.target->visible && availableTargetPixels(e))) return false;
    // One source is enough: the engine's own copies, the drafter's, or an image on the system
    // clipboard.
    return e.clipboardCopies.count > 0 || (e.drafter && e.drafter->canPaste()) ||
           JQGlobal::clipboardHasImage();
}

bool canFillTarget(Engine& e) {
    return e.hasTarget() && availableTargetPixels(e);
}

bool canCopySelectionImage(Engine& e) {
    return e.takeSelectionContent(nullptr, true, true, true) != nullptr;
}

}  // namespace JQ::Pinsel
