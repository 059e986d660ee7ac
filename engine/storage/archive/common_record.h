#pragma once
// The common part of every layer record: attributes, name, channel colours, path slot and the
// node's opacity plane and mask entries.
//
// The layer words and bytes the format carries beside the attributes (words 1 to 3, the compose
// word, bytes 1 and 2, the flag bits past the first two) have no place in the node: they are kept
// beside it as read and written back (layer_spares.h); a new node writes a new bitmap's values.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/node/layer_spares.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/values/fcolor_list.h"
#include "engine/bitmap/values/fcolor_value.h"

namespace JQ {

// Largest offset magnitude a record may give (sides stop at kMaxLayerSide): sums of a position
// and an offset stay far inside 32 bits.
inline constexpr int32_t kMaxRecordCoordinate = 1 << 28;

// Flags byte of the common record.
enum CommonRecordFlags : uint8_t {
    recordChannelsStale = 1,
    recordInEditList = 2,
    recordKnownFlags = recordChannelsStale | recordInEditList,
};

// Fields 1 to 24, read before the node they describe is made.
struct CommonFields {
    int32_t composeMode = 1;
    uint16_t opacity = 0xFFFF;
    IntPoint offset;
    uint8_t visible = 1;
    uint8_t editable = 1;
    uint8_t tag = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t unbounded = 0;
    uint8_t isPlaneOfOwner = 0;
    uint8_t opequeBorrowed = 0;
    FColorValue colorValue;
    uint8_t flags = 0;
    LayerSpares spares;
    String name;
    FColorList channelColors;
    std::unique_ptr<FStroke::Basis> path;
};

// Fields 1 to 27 of the node.
void writeCommonRecord(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress);

CommonFields readCommonFields(ARCBase& arc);
// Gives the node the fields (the path passes to the node).
void applyCommonFields(FBitmap& node, CommonFields& fields);
// Fields 25 to 27: the opacity plane and mask entries and a slot, read into the node.
void readCompanions(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress);

}  // namespace JQ
