// The records of a Windows metafile (16-bit coordinates, object slots taken in order of
// creation) parsed into the player's list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imgcore/formats/wmf/meta_record.h"

// What a Windows metafile says of its own size, for a file without placeable header.
struct WmfExtent {
    std::optional<QPoint> windowOrg;  // the last window origin set before the first extent
    std::optional<QPoint> windowExt;  // the first window extent
    QRect drawnBounds;                // logical bounds of every drawing record
};

// Parses the metafile that begins at `wmf` (its 18-byte header) into pic.records and
// pic.objectSlots. False when the header is not a metafile's or a record overruns the data;
// records that are not understood or too short for their fields are skipped.
bool parseWmfRecords(std::span<const uint8_t> wmf, MetaPicture& pic, WmfExtent& extent);
