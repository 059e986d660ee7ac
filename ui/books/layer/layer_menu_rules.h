#pragma once
// When each command of the layer book's menu applies, from what the book shows: the shown folder,
// the current index, the page's clip, the reference layer and the active document. Workers test
// the same rules before they act, so a replayed step that does not apply changes nothing.

#include <cstdint>

namespace JQ {
class FBitmap;
}

namespace layermenu {

// Menu commands (the recorder's codes are beside them in the menu table).
enum Command : uint32_t {
    kNewBackground = 34101,
    kNewTransparent = 34102,
    kNewText = 35091,
    kNewFolder = 34103,
    kFirstAdjustment = 34104,  // eight kinds, 34104..34111
    kLastAdjustment = 34111,
    kCut = 34112,
    kCopy = 34113,
    kPaste = 34114,
    kDelete = 34115,
    kDeleteHidden = 35170,
    kDuplicate = 34116,
    kJumpTop = 35093,
    kJumpUp = 35094,
    kJumpDown = 35095,
    kJumpBottom = 35096,
    kJumpOut = 35097,
    kJumpIn = 35098,
    kMoveTop = 35099,
    kMoveUp = 35100,
    kMoveDown = 35101,
    kMoveBottom = 35102,
    kMoveOut = 35103,
    kMoveOutKey = 34123,  // in no menu: the same worker as kMoveOut
    kGroup = 34121,
    kUngroup = 34122,
    kProperties = 34117,
    kReference = 35138,
    kMergeVisible = 34118,
    kMergeDown = 35171,
    kMergeFolder = 34119,
    kFlatten = 34120,
    kLoad = 35105,
    kSave = 35106,
};

// What the rules read, gathered once when the menu opens.
struct Facts {
    bool folder = false;      // the book shows a folder
    bool rootFolder = false;  // the shown folder is the document's image
    int32_t count = 0;        // children of the shown folder
    int32_t current = -1;     // current index, -1 for none
    int32_t visible = 0;      // visible children
    bool currentVisible = false;
    bool currentIsFolder = false;
    bool currentHasChildren = false;
    bool currentIsPixel = false;    // an RGB or CMYK layer
    bool mergeDownTarget = false;   // the nearest visible child below is a pixel layer, no path
    bool plainSingleLayer = false;  // the image holds one RGB layer, no opacity plane, no mask
    bool clip = false;
    bool reference = false;
    bool activeDocument = false;
};

// The facts of a shown folder (null: no document) with the current index.
Facts factsOf(const JQ::FBitmap* image, const JQ::FBitmap* folder, int32_t current, bool clip,
              bool reference, bool activeDocument);

// The nearest visible child below index n, or -1.
int32_t nearestVisibleBelow(const JQ::FBitmap& folder, int32_t n);
// The lowest visible child, or -1.
int32_t lowestVisible(const JQ::FBitmap& folder);

bool enabled(uint32_t command, const Facts& facts);

// The recorder's code of a command; 0 for none.
int32_t codeOf(uint32_t command);
// The command whose worker a recorded code runs; 0 for a code of no layer-book command.
uint32_t commandOfCode(int32_t code);

// Moving within the folder: the engine's destination index (-1: on top) and the row that
// becomes current, for a layer at `current` of `count` children.
struct MoveTarget {
    int32_t destination = -1;
    int32_t current = 0;
};
MoveTarget moveTargetFor(uint32_t command, int32_t current, int32_t count);

}  // namespace layermenu
