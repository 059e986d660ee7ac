/*
 * Decides which layer commands apply, translates commands to and from recorder codes, and works
 * out where a move lands. factsOf reads the layers into a Facts value, and enabled then judges
 * from that value alone, without touching the layers again. Child indices grow towards the top of
 * the stack, so "below" means a smaller index throughout. moveTargetFor checks no ranges itself
 * and relies on enabled having accepted the command for the same index and count.
 */
#include "ui/books/layer/layer_menu_rules.h"

#include <algorithm>

#include "engine/bitmap/node/fbitmap.h"

namespace layermenu {

namespace {

bool rulesPixelLayer(const JQ::FBitmap* layer) {
    return layer && (layer->kind() == JQ::kindRGB || layer->kind() == JQ::kindCMYK);
}

struct CodeRow {
    uint32_t command;
    int32_t code;
};
// Codes 1103 to 1110 have no row here because codeOf and commandOfCode compute them for the
// adjustment range. Both functions take the first matching row, so each command and each code must
// stay unique.
constexpr CodeRow kCodes[] = {
    {kNewBackground, 1100}, {kNewTransparent, 1101}, {kNewFolder, 1102},    {kCut, 1111},
    {kCopy, 1112},          {kPaste, 1113},          {kDelete, 1114},       {kDuplicate, 1115},
    {kProperties, 1116},    {kMergeVisible, 1117},   {kMergeFolder, 1118},  {kFlatten, 1119},
    {kGroup, 1120},         {kUngroup, 1121},        {kMoveOutKey, 1122},   {kNewText, 1123},
    {kJumpTop, 1124},       {kJumpUp, 1125},         {kJumpDown, 1126},     {kJumpBottom, 1127},
    {kJumpOut, 1128},       {kJumpIn, 1129},         {kMoveTop, 1130},      {kMoveUp, 1131},
    {kMoveDown, 1132},      {kMoveBottom, 1133},     {kMoveOut, 1134},      {kReference, 1135},
    {kLoad, 1136},          {kSave, 1137},           {kDeleteHidden, 1138}, {kMergeDown, 1139},
};

}  // namespace

int32_t nearestVisibleBelow(const JQ::FBitmap& folder, int32_t n) {
    // Child n itself is not examined. An n past the end is cut to the child count, so the search
    // then starts at the top child; with n at 0 or less the loop does not run and the result is
    // -1.
    for (int32_t i = std::min(n, folder.childCount()) - 1; i >= 0; --i)
        if (folder.child(i)->visible) return i;
    return -1;
}

int32_t lowestVisible(const JQ::FBitmap& folder) {
    for (int32_t i = 0; i < folder.childCount(); ++i)
        if (folder.child(i)->visible) return i;
    return -1;
}

Facts factsOf(const JQ::FBitmap* image, const JQ::FBitmap* folder, int32_t current, bool clip,
              bool reference, bool activeDocument) {
    Facts f;
    f.clip = clip;
    f.reference = reference;
    f.activeDocument = activeDocument;
    // Without a folder the defaults stand (count 0, current -1), and enabled then refuses every
    // command except kReference, which a set reference still allows.
    if (!folder) return f;
    f.folder = true;
    f.rootFolder = folder == image;
    f.count = folder->childCount();
    for (int32_t i = 0; i < f.count; ++i)
        if (folder->child(i)->visible) ++f.visible;
    // An index outside the folder becomes -1, so the facts about the current layer keep their
    // false defaults and no child is fetched with a bad index.
    f.current = current >= 0 && current < f.count ? current : -1;
    if (f.current >= 0) {
        const JQ::FBitmap* layer = folder->child(f.current);
        f.currentVisible = layer->visible != 0;
        f.currentIsFolder = layer->kind() == JQ::kindGroup;
        f.currentHasChildren = layer->childCount() > 0;
        f.currentIsPixel = rulesPixelLayer(layer);
        const int32_t below = nearestVisibleBelow(*folder, f.current);
        const JQ::FBitmap* under = below >= 0 ? folder->child(below) : nullptr;
        f.mergeDownTarget = rulesPixelLayer(under) && !under->path;
    }
    // This looks at the image's own children, not the shown folder's, so the answer is the same
    // whichever folder is open.
    if (image && image->childCount() == 1) {
        const JQ::FBitmap* only = image->child(0);
        f.plainSingleLayer = only->kind() == JQ::kindRGB && !only->opequePlane && !only->mask;
    }
    return f;
}

bool enabled(uint32_t command, const Facts& f) {
    const bool hasCurrent = f.current >= 0;
    const bool several = f.count > 1;
    switch (command) {
        case kNewBackground:
        case kNewTransparent:
        case kNewText:
        case kNewFolder:
            return f.folder;  // E1
        case kCut:
        case kDelete:
            return several;  // E2
        case kCopy:
        case kDuplicate:
        case kProperties:
            return hasCurrent;  // E3
        case kPaste:
            return hasCurrent && f.clip;  // E4
        case kDeleteHidden:
            return several && f.visible > 0;  // E5
        case kMergeVisible:
            return f.visible >= 2;  // E6
        case kMergeDown:
            return hasCurrent && f.currentVisible && f.mergeDownTarget;  // E7
        case kFlatten:
            return f.folder && !f.plainSingleLayer;  // E8
        case kGroup:
            return f.visible > 0;  // E9
        case kUngroup:
        case kMergeFolder:
            return hasCurrent && f.currentIsFolder;  // E10
        case kJumpTop:
        case kJumpUp:
            // The top child has the highest index: with 3 children, index 1 can still go up and
            // index 2 cannot.
            return several && hasCurrent && f.current < f.count - 1;  // E11
        case kJumpDown:
        case kJumpBottom:
            return several && f.current > 0;  // E12
        case kJumpOut:
        case kMoveOut:
        case kMoveOutKey:
            return hasCurrent && !f.rootFolder && several;  // E13
        case kJumpIn:
            return hasCurrent && f.currentIsFolder && f.currentHasChildren;  // E14
        case kMoveTop:
        case kMoveUp:
            return hasCurrent && f.current <= f.count - 2;  // E15
        case kMoveDown:
        case kMoveBottom:
            // No separate hasCurrent test is needed, since -1 fails this one too.
            return f.current > 0;  // E16
        case kReference:
            // A set reference keeps the command available even when the current layer is not a
            // pixel layer.
            return f.reference || f.currentIsPixel;  // E17
        case kLoad:
            return f.folder && f.activeDocument;  // E18
        case kSave:
            // Saving writes the current layer's pixels: only a pixel layer has them.
            return f.folder && f.activeDocument && f.currentIsPixel;
        default:
            if (command >= kFirstAdjustment && command <= kLastAdjustment) return f.folder;
            return false;
    }
}

int32_t codeOf(uint32_t command) {
    // Adjustments map by their distance from the first one: 34106 is 2 past 34104 and gives 1105.
    if (command >= kFirstAdjustment && command <= kLastAdjustment)
        return 1103 + static_cast<int32_t>(command - kFirstAdjustment);
    for (const CodeRow& row : kCodes)
        if (row.command == command) return row.code;
    return 0;
}

uint32_t commandOfCode(int32_t code) {
    if (code >= 1103 && code <= 1110) return kFirstAdjustment + static_cast<uint32_t>(code - 1103);
    for (const CodeRow& row : kCodes)
        if (row.code == code) return row.command;
    return 0;
}

MoveTarget moveTargetFor(uint32_t command, int32_t current, int32_t count) {
    switch (command) {
        case kMoveTop:
            return {-1, count - 1};
        case kMoveUp:
            // The destination is counted with the layer still in its old place, so going up one
            // means inserting before current + 2. With 5 children, index 2 gives destination 4 and
            // ends at 3; index 3 has nothing two above it, so it goes on top (-1) and ends at 4.
            return {current + 2 < count ? current + 2 : -1, current + 1};
        case kMoveDown:
            // Needs a current index of at least 1: from 0 the destination would be -1, which means
            // on top.
            return {current - 1, current - 1};
        default:  // kMoveBottom
            return {0, 0};
    }
}

}  // namespace layermenu
