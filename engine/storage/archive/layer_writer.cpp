// The layer writer: the record of a node and of everything it owns.

#include <limits>
#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/storage/archive/chain_arc.h"
#include "engine/storage/archive/common_record.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/node_duplicate.h"

namespace JQ {

namespace {

// The multi-plane and texture kinds keep nothing of their own beyond empty slots.
void writeKindPart(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    switch (node.kind()) {
        case kindRGB:
        case kindCMYK:
            // Two end markers, since readKindPart skips two optional blocks for these kinds;
            // writing one fewer would shift everything after it.
            writeRecordEnd(arc);
            writeRecordEnd(arc);
            break;
        case kindTexture:
        case kindMLT:
            writeRecordEnd(arc);
            break;
        default:
            node.savePixels(arc, progress);
            break;
    }
}

// A missing entry still writes tag 0, so the entry count stays true and, on reading, later planes
// keep their index: the reader appends a plane slot for each entry before looking at its tag.
void writeListEntry(ARCBase& arc, FBitmap* entry, FBitmap::Progress* progress) {
    if (!entry) {
        arc.writeInt(entryNone);
    } else {
        arc.writeInt(entryRecord);
        entry->save(arc, progress);
    }
    if (progress) progress->step(1);
}

// Whether the archive takes the node's colour kind as it is.
bool kindAllowed(FBitmap& node, const ARCBase& arc) {
    // Colour kinds 0 to 2 pass whatever the mask says; from 3 on, the kind's own bit must be set,
    // so kind 3 needs bit value 8 in kindMask.
    const int32_t colorKind = node.getChannelColors().colorKind();
    return colorKind < 3 || (arc.kindMask & (1 << colorKind)) != 0;
}

}  // namespace

void writePlanesAndChildren(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    const int32_t planes = node.planeCount();
    const int32_t children = node.childCount();
    if (progress) progress->begin(planes + children, nullptr);
    arc.writeInt(planes);
    for (int32_t i = 0; i < planes; ++i) writeListEntry(arc, node.plane(i), progress);
    writeRecordEnd(arc);
    arc.writeInt(children);
    for (FBitmap* child : node.children()) writeListEntry(arc, child, progress);
    writeRecordEnd(arc);
    if (progress) progress->end();
}

void saveLayer(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    if (node.hasPixels() && !kindAllowed(node, arc)) {
        // The node itself stays unchanged: an RGB duplicate is saved in its place as a whole
        // record, then freed on return.
        std::unique_ptr<FBitmap> copy(duplicateAs(node, nullptr, FColorValue::modelRgb,
                                                  node.sampleBits(8), true, true, true, true));
        if (!copy) throwError(errMalformed);
        copy->save(arc, progress);
        return;
    }
    int32_t kind = node.kind();
    // Flat archives hold 16-bit planes as 8-bit ones.
    if (arc.formatLevel <= 0 && kind == kind16Bit) kind = kind8Bit;
    // The reader tells the two layouts apart by this code alone: below 8192 no length follows,
    // otherwise an int32 length does.
    arc.writeInt(arc.formatLevel >= 1 ? kind + kExtendedKindOffset : kind);

    ChainArc stage;
    // Nested records are written into the stage, so it must carry the target's level and mask for
    // them to choose the same layout and colour handling.
    stage.formatLevel = arc.formatLevel;
    stage.kindMask = arc.kindMask;
    writeCommonRecord(node, stage, progress);
    writeKindPart(node, stage, progress);
    writePlanesAndChildren(node, stage, progress);
    // Closes the record itself, after the slots that end its two lists; readBody skips it last.
    writeRecordEnd(stage);
    if (arc.formatLevel >= 1) {
        // The length field is an int32 and counts the staged body only, not the code or the length
        // itself.
        if (stage.total > std::numeric_limits<int32_t>::max()) throwError(errMalformed);
        arc.writeInt(static_cast<int32_t>(stage.total));
    }
    stage.copyOutTo(arc);
}

void installArchiveServices() {
    FBitmap::services().saveLayer = saveLayer;
}

}  // namespace JQ
