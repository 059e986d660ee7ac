#pragma once
// The native image stream: a 32-byte header, then chunks (int32 id, int32 length, bytes): an
// optional settings block moved as opaque bytes, a small RGB preview, the layer tree as one
// bitmap record, and an end chunk. Used by native documents, icon files and resource images.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

// Chunk ids of the stream; the numbers are stored in files.
enum ZJXChunk : int32_t {
    zjxChunkPreview = 0,
    zjxChunkImage = 1,
    zjxChunkEnd = 255,
    zjxChunkSettings = 65536,  // the id every caller passes for its settings block
};

inline constexpr int32_t kZJXHeaderSize = 32;
// The newest header version a reader accepts, as the big-endian word of bytes 16-17.
inline constexpr uint16_t kZJXNewestVersion = 0x0200;
inline constexpr int32_t kZJXPreviewSide = 128;

// The steps of the stream that belong to other parts of the library, replaceable so that the
// framing can be tested on its own.
struct ZJXHooks {
    // A new RGB composite of the tree fitting within side x side, aspect kept.
    std::unique_ptr<FBitmap> (*makePreview)(FBitmap& top, int32_t side) = nullptr;
    // Writes one bitmap record (FBitmap::save).
    void (*writeRecord)(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) = nullptr;
    // Reads one bitmap record; the new bitmap belongs to the caller.
    std::unique_ptr<FBitmap> (*readRecord)(ARCBase& arc, FBitmap::Progress* progress) = nullptr;
};
// The installed hooks: flattenToRGBFitting, FBitmap::save and createFromArc to start with; a
// hook set to null raises errNoTileBuffer when it is needed.
ZJXHooks& zjxHooks();

// Writes the stream of the tree under top. version 0 writes header version 1, any other 2;
// version and featureMask also govern the records for the call. The archive's format state is
// restored on every exit.
void writeZJX(FBitmap& top, ARCBase& arc, FBitmap::Progress* progress, const uint8_t* settings,
              int32_t settingsLength, int32_t settingsId, int32_t version, int32_t featureMask);

// No bound on the sides beyond the record reader's own.
inline constexpr int32_t kZJXAnySide = 0;

// Reads the tree (or only the preview). settingsLength: in the expected length, out the length
// read (0 when no block of that length was met). Malformed header or chunks: errMalformed.
// maxSide > 0 is the caller's largest canvas: a chunk head wider or taller is refused with
// errMalformed before its record is read, and so is a tree holding any such node.
std::unique_ptr<FBitmap> readZJX(ARCBase& arc, bool previewOnly, FBitmap::Progress* progress,
                                 uint8_t* settings, int32_t* settingsLength, int32_t settingsId,
                                 int32_t version, int32_t featureMask,
                                 int32_t maxSide = kZJXAnySide);

// What readZJXInfo reports; kinds stay 0 for chunks that were not met.
struct ZJXInfo {
    uint16_t version = 0;  // bytes 16-17 as a big-endian word
    int32_t imageKind = 0, imageWidth = 0, imageHeight = 0;
    int32_t previewKind = 0, previewWidth = 0, previewHeight = 0;
};

// Reads the header and chunk heads up to the image chunk without building a bitmap and without
// touching the format state; true when the image chunk was reached.
bool readZJXInfo(ARCBase& arc, ZJXInfo& info, uint8_t* settings, int32_t* settingsLength,
                 int32_t settingsId);
// The same with every output by its own pointer (each may be null).
bool readZJXInfo(ARCBase& arc, uint16_t* version, int32_t* imageKind, int32_t* imageWidth,
                 int32_t* imageHeight, int32_t* previewKind, int32_t* previewWidth,
                 int32_t* previewHeight, uint8_t* settings, int32_t* settingsLength,
                 int32_t settingsId);

}  // namespace JQ
