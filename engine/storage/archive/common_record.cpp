/*
 * Writes and reads the part that layer records share. Writing takes one pass over the node.
 * Reading takes three steps, in this order: readCommonFields collects and checks the values
 * without a node, applyCommonFields moves them into one, and readCompanions reads the opacity
 * plane and mask from where the first step left the archive. The fields carry no names or lengths
 * of their own here, so both directions must keep exactly the same order and widths.
 */
#include "engine/storage/archive/common_record.h"

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/bitmap/values/fcolor_archive.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/archive/path_slot.h"
#include "engine/storage/archive/small_records.h"

namespace JQ {

namespace {

// The tag goes first so that the reader knows whether a nested record follows; a null record is
// the tag alone.
void writeEntry(ARCBase& arc, FBitmap* record, FBitmap::Progress* progress) {
    if (!record) {
        arc.writeInt(entryNone);
        return;
    }
    arc.writeInt(entryRecord);
    record->save(arc, progress);
}

}  // namespace

void writeCommonRecord(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    const LayerSpares spares = layerSpares(node);
    // The spares supply only the bits without a known meaning; the two known ones are set anew
    // from the node's present state. Spare bits of 5 on a node in the edit list, with
    // channelsStale 0, give 4 + 2 = 6.
    uint8_t flags = static_cast<uint8_t>(spares.flagBits & ~recordKnownFlags);
    if (node.channelsStale) flags |= recordChannelsStale;
    int32_t slot = 0;
    if (node.findInRootList(slot)) flags |= recordInEditList;

    arc.writeInt(node.composeMode);
    arc.writeShort(node.opacity);
    arc.writeInt(spares.word1);
    arc.writeInt(node.offset.x);
    arc.writeInt(node.offset.y);
    arc.writeByte(spares.byte1);
    arc.writeByte(node.visible);
    arc.writeByte(node.editable);
    arc.writeByte(node.tag);
    arc.writeInt(node.width);
    arc.writeInt(node.height);
    arc.writeByte(node.unbounded);
    arc.writeByte(node.isPlaneOfOwner);
    arc.writeByte(node.opequeBorrowed);
    arc.writeByte(spares.byte2);
    writeColorValue(arc, node.colorValue);
    arc.writeInt(spares.word2);
    arc.writeInt(spares.composeWord);
    arc.writeInt(0);  // reserved
    arc.writeByte(flags);
    arc.writeInt(spares.word3);
    writeString(arc, node.name);
    writeColorList(arc, node.channelColors);
    writePathSlot(arc, node.path);
    // A borrowed plane leaves only its tag here, so its pixels are not written with this node.
    if (node.opequeBorrowed) {
        arc.writeInt(entryShared);
    } else {
        writeEntry(arc, node.opequePlane, progress);
    }
    writeEntry(arc, node.mask, progress);
    writeRecordEnd(arc);
}

CommonFields readCommonFields(ARCBase& arc) {
    CommonFields f;
    int32_t reserved = 0;
    arc.readInt(f.composeMode);
    arc.readShort(f.opacity);
    arc.readInt(f.spares.word1);
    arc.readInt(f.offset.x);
    arc.readInt(f.offset.y);
    arc.readByte(f.spares.byte1);
    arc.readByte(f.visible);
    arc.readByte(f.editable);
    arc.readByte(f.tag);
    arc.readInt(f.width);
    arc.readInt(f.height);
    arc.readByte(f.unbounded);
    arc.readByte(f.isPlaneOfOwner);
    arc.readByte(f.opequeBorrowed);
    arc.readByte(f.spares.byte2);
    f.colorValue = readColorValue(arc);
    arc.readInt(f.spares.word2);
    arc.readInt(f.spares.composeWord);
    arc.readInt(reserved);
    arc.readByte(f.flags);
    arc.readInt(f.spares.word3);
    // The counterpart of the masking in writeCommonRecord: unknown bits are kept for the next
    // save, while f.flags still holds the known ones for applyCommonFields.
    f.spares.flagBits = static_cast<uint8_t>(f.flags & ~recordKnownFlags);
    // A zero byte1 overrides the stored editable value. This must come before the path is read,
    // since the path takes its editable state from the result.
    if (f.spares.byte1 == 0) f.editable = 1;
    const auto within = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    // Both ends of each range are allowed, so an empty layer of 0 by 0 passes. The check stands
    // before the variable-length fields and before a caller can size a node from these numbers.
    if (!within(f.width, 0, kMaxLayerSide) || !within(f.height, 0, kMaxLayerSide) ||
        !within(f.offset.x, -kMaxRecordCoordinate, kMaxRecordCoordinate) ||
        !within(f.offset.y, -kMaxRecordCoordinate, kMaxRecordCoordinate)) {
        throwError(errMalformed);
    }
    f.name = readString(arc);
    readColorList(arc, f.channelColors);
    f.path = readPathSlot(arc);
    if (f.path) f.path->setEditable(f.editable != 0);
    return f;
}

// Leaves tag, width and height of the node alone. The path is moved out of the fields, so applying
// the same fields a second time would leave the node without one.
void applyCommonFields(FBitmap& node, CommonFields& f) {
    node.composeMode = f.composeMode;
    node.opacity = f.opacity;
    node.offset = f.offset;
    node.visible = f.visible;
    node.editable = f.editable;
    node.unbounded = f.unbounded;
    node.isPlaneOfOwner = f.isPlaneOfOwner;
    node.opequeBorrowed = f.opequeBorrowed;
    node.colorValue = f.colorValue;
    node.channelColors = f.channelColors;
    node.channelColors.flag = f.channelColors.flag;
    node.channelsStale = (f.flags & recordChannelsStale) ? 1 : 0;
    node.inEditList = (f.flags & recordInEditList) ? 1 : 0;
    keepLayerSpares(node, f.spares);
    node.name = f.name;
    // The node owns its path, so the old one is freed before the pointer is replaced.
    delete node.path;
    node.path = f.path.release();
    // A path read as one (a text layer's) draws the layer through a view of its own, as the
    // layer that saved it did; stored bytes stay bytes.
    if (node.path && !dynamic_cast<StoredPathContent*>(node.path) && !node.pathView)
        node.pathView = new FBitmap::StrokeViewTmp(node.path, &node);
}

void readCompanions(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    // Relies on applyCommonFields having set opequeBorrowed. The tag is read in the borrowed case
    // too, because the writer always puts one there; without that the mask would be read from the
    // wrong place.
    if (node.opequeBorrowed) {
        int32_t tag = 0;
        arc.readInt(tag);
        // A shared plane stored all the same is read and dropped.
        if (tag == entryRecord) createFromArc(arc, progress);
    } else if (std::unique_ptr<FBitmap> opeque = readOptional(arc, progress)) {
        node.setOpeque(opeque.release(), true);
    }
    if (std::unique_ptr<FBitmap> mask = readOptional(arc, progress)) {
        node.setMask(mask.release(), true);
    }
    // Steps over the slot after the mask, so the archive stands behind the common part when this
    // returns.
    skipOptionalBlock(arc);
    node.releaseRenderCache();
}

}  // namespace JQ
