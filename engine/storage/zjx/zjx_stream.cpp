/*
 * Writes and reads a picture as a fixed header followed by chunks, each led by an id and a length.
 * writeZJX stores the picture with a small preview; readZJX walks the chunks to one of the two and
 * rebuilds its tree; readZJXInfo gathers only the version, kinds and sizes. The trees themselves
 * are made, written and read through the replaceable functions of zjxHooks. Both readers share
 * nextChunk, which picks up the caller's settings block on the way, and skipChunk for what they do
 * not want.
 */
#include "engine/storage/zjx/zjx_stream.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/render/flatten.h"

namespace JQ {

namespace {

// Bytes 0-15 of every header: the maker, the format word, zero.
constexpr std::array<uint8_t, 16> kZJXSignature = {'C', 'o', 'r', 'v', 'a', 'n', 'e', 0,
                                                   'z', 'j', 'x', 0,   0,   0,   0,   0};
// The preview record is staged in memory so that its chunk length can lead it.
constexpr int32_t kPreviewBufferStart = 65536;
constexpr int32_t kPreviewBufferStep = 65536;
// Kind, width and height ahead of a chunk's bitmap record.
constexpr int32_t kChunkBitmapHeadSize = 12;

void saveThroughNode(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    node.save(arc, progress);
}

std::unique_ptr<FBitmap> flattenedPreview(FBitmap& top, int32_t side) {
    return flattenToRGBFitting(top, side, side, nullptr);
}

// Puts the caller's version and feature mask back however the call ends.
class FormatStateGuard {
  public:
    FormatStateGuard(ARCBase& arc, int32_t version, int32_t featureMask)
        : arc_(arc), version_(arc.formatLevel), featureMask_(arc.kindMask) {
        arc.formatLevel = version;
        arc.kindMask = featureMask;
    }
    // Also runs while an exception unwinds, so a failed read or write leaves the archive's
    // settings as the caller had them.
    ~FormatStateGuard() {
        arc_.formatLevel = version_;
        arc_.kindMask = featureMask_;
    }
    FormatStateGuard(const FormatStateGuard&) = delete;
    FormatStateGuard& operator=(const FormatStateGuard&) = delete;

  private:
    ARCBase& arc_;
    int32_t version_;
    int32_t featureMask_;
};

// The version word of a header, or -1 when its first 16 bytes are not the signature.
int32_t headerVersion(const std::array<uint8_t, kZJXHeaderSize>& header) {
    if (!std::equal(kZJXSignature.begin(), kZJXSignature.end(), header.begin())) return -1;
    // Byte 16 is the high byte: bytes 2 and 0 read as 512. The result cannot be negative, which
    // keeps -1 free for a bad signature.
    return (header[16] << 8) | header[17];
}

bool acceptedVersion(int32_t version) {
    return version >= 0 && version <= kZJXNewestVersion;
}

// The caller's settings block request: the block is taken only at the expected length.
struct SettingsRequest {
    uint8_t* buffer;
    int32_t* length;  // in the expected length; out the length read, 0 until a block is read
    int32_t id;
    int32_t expected = -1;

    SettingsRequest(uint8_t* settings, int32_t* settingsLength, int32_t settingsId)
        : buffer(settings), length(settingsLength), id(settingsId) {
        if (!length) return;
        expected = *length;
        *length = 0;
    }
};

struct ChunkHead {
    int32_t id = 0, length = 0;
};

// The head of the next chunk other than the requested settings block, which is read on the way.
ChunkHead nextChunk(ARCBase& arc, const SettingsRequest& request) {
    // A matching block is read and the loop moves on to the following head, so a second one
    // overwrites the first. A block with the right id but another length is returned like any
    // other chunk, and the caller skips it.
    for (;;) {
        ChunkHead head;
        arc.readInt(head.id);
        arc.readInt(head.length);
        if (!request.buffer || !request.length || head.id != request.id ||
            head.length != request.expected)
            return head;
        arc.require(head.length);
        arc.read(request.buffer, head.length);
        *request.length = head.length;
    }
}

// Skips a chunk by its length; false for a negative length, which cannot be skipped.
bool skipChunk(ARCBase& arc, int32_t length) {
    // The image chunk is written with length -1, so a reader cannot pass over it.
    if (length < 0) return false;
    arc.require(length);
    arc.skip(length);
    return true;
}

void writeChunkHead(ARCBase& arc, int32_t id, int32_t length) {
    arc.writeInt(id);
    arc.writeInt(length);
}

void writeBitmapHead(ARCBase& arc, FBitmap& node) {
    // The order and the three ints must match readBitmapHead and kChunkBitmapHeadSize.
    arc.writeInt(node.kind());
    arc.writeInt(node.width);
    arc.writeInt(node.height);
}

struct BitmapHead {
    int32_t kind = 0, width = 0, height = 0;
};

BitmapHead readBitmapHead(ARCBase& arc) {
    BitmapHead head;
    arc.readInt(head.kind);
    arc.readInt(head.width);
    arc.readInt(head.height);
    return head;
}

std::array<uint8_t, kZJXHeaderSize> readHeader(ARCBase& arc) {
    std::array<uint8_t, kZJXHeaderSize> header{};
    arc.read(header.data(), kZJXHeaderSize);
    return header;
}

void requireSides(int32_t width, int32_t height, int32_t maxSide) {
    // A maxSide of 0 or below switches the limit off; a side equal to it passes.
    if (maxSide > 0 && (width > maxSide || height > maxSide)) throwError(errMalformed);
}

// Every node of the tree (children, planes, masks, opacity planes) within the caller's largest
// canvas, checked node by node so that nothing walks the canvas tile by tile first.
void requireTreeSides(const FBitmap& node, int32_t maxSide) {
    requireSides(node.width, node.height, maxSide);
    for (const FBitmap* child : node.children())
        if (child) requireTreeSides(*child, maxSide);
    for (int32_t i = 0; i < node.planeCount(); ++i)
        if (const FBitmap* plane = node.plane(i)) requireTreeSides(*plane, maxSide);
    if (node.mask) requireTreeSides(*node.mask, maxSide);
    if (node.opequePlane && !node.opequeBorrowed) requireTreeSides(*node.opequePlane, maxSide);
}

std::unique_ptr<FBitmap> readTreeRecord(ARCBase& arc, FBitmap::Progress* progress) {
    if (!zjxHooks().readRecord) throwError(errNoTileBuffer);
    return zjxHooks().readRecord(arc, progress);
}

}  // namespace

ZJXHooks& zjxHooks() {
    // Built on the first call and returned by reference, so a caller can replace single entries;
    // the code using them checks for null.
    static ZJXHooks hooks{.makePreview = flattenedPreview,
                          .writeRecord = saveThroughNode,
                          .readRecord = createFromArc};
    return hooks;
}

// Chunks go out in a fixed order: settings if given, preview, image, end. Settings and preview
// have to precede the image, because readers stop at it or cannot skip its length of -1.
void writeZJX(FBitmap& top, ARCBase& arc, FBitmap::Progress* progress, const uint8_t* settings,
              int32_t settingsLength, int32_t settingsId, int32_t version, int32_t featureMask) {
    const ZJXHooks& hooks = zjxHooks();
    // Checked before the first byte, so a missing hook leaves the archive unwritten.
    if (!hooks.makePreview || !hooks.writeRecord) throwError(errNoTileBuffer);
    FormatStateGuard state(arc, version, featureMask);

    std::array<uint8_t, kZJXHeaderSize> header{};
    std::copy(kZJXSignature.begin(), kZJXSignature.end(), header.begin());
    // The word only tells version 0 (stored as 1) from the others (stored as 2); the version
    // itself goes into arc.formatLevel through the guard.
    storeLE32(header.data() + 16, version != 0 ? 2 : 1);
    arc.write(header.data(), kZJXHeaderSize);

    if (settings) {
        writeChunkHead(arc, settingsId, settingsLength);
        arc.write(settings, settingsLength);
    }

    {
        std::unique_ptr<FBitmap> preview = hooks.makePreview(top, kZJXPreviewSide);
        if (!preview) throwError(errNoTileBuffer);
        BuffArc stage(kPreviewBufferStart, kPreviewBufferStep);
        // The stage is an archive of its own, so the level and mask set on arc are carried over to
        // it.
        stage.formatLevel = arc.formatLevel;
        stage.kindMask = arc.kindMask;
        hooks.writeRecord(*preview, stage, nullptr);
        // The length covers the bitmap head as well: a record of 5,000 bytes gives 5,012.
        // readZJXInfo takes the 12 off again.
        writeChunkHead(arc, zjxChunkPreview, stage.size() + kChunkBitmapHeadSize);
        writeBitmapHead(arc, *preview);
        arc.write(stage.bytes().data(), stage.size());
    }

    // The image record is streamed straight into arc, so its length is not known yet and -1 stands
    // in its place.
    writeChunkHead(arc, zjxChunkImage, -1);
    writeBitmapHead(arc, top);
    hooks.writeRecord(top, arc, progress);
    writeChunkHead(arc, zjxChunkEnd, 0);
}

std::unique_ptr<FBitmap> readZJX(ARCBase& arc, bool previewOnly, FBitmap::Progress* progress,
                                 uint8_t* settings, int32_t* settingsLength, int32_t settingsId,
                                 int32_t version, int32_t featureMask, int32_t maxSide) {
    FormatStateGuard state(arc, version, featureMask);
    const auto header = readHeader(arc);
    // Built ahead of the version check so that the caller's length is already 0 when the header is
    // refused.
    const SettingsRequest request(settings, settingsLength, settingsId);
    if (!acceptedVersion(headerVersion(header))) throwError(errMalformed);

    for (;;) {
        const ChunkHead chunk = nextChunk(arc, request);
        // The walk ends at the wanted chunk, so settings placed after it are not read.
        if (chunk.id == (previewOnly ? zjxChunkPreview : zjxChunkImage)) {
            const BitmapHead head = readBitmapHead(arc);
            // The stated size is checked before the record is read, and the finished tree again
            // because its nodes carry sizes of their own.
            requireSides(head.width, head.height, maxSide);
            // The preview is small: its progress is not reported.
            std::unique_ptr<FBitmap> tree = readTreeRecord(arc, previewOnly ? nullptr : progress);
            if (tree) requireTreeSides(*tree, maxSide);
            return tree;
        }
        // Reached with -1 when only the preview is wanted and the image chunk comes first.
        if (!skipChunk(arc, chunk.length)) throwError(errMalformed);
    }
}

bool readZJXInfo(ARCBase& arc, ZJXInfo& info, uint8_t* settings, int32_t* settingsLength,
                 int32_t settingsId) {
    info = ZJXInfo{};
    const auto header = readHeader(arc);
    // Set before the check, so a refused header still reports its raw version word.
    info.version = static_cast<uint16_t>((header[16] << 8) | header[17]);
    const SettingsRequest request(settings, settingsLength, settingsId);
    if (!acceptedVersion(headerVersion(header))) return false;

    for (;;) {
        const ChunkHead chunk = nextChunk(arc, request);
        if (chunk.id == zjxChunkPreview) {
            // Below 12 the head would not fit and the remainder to skip would be negative; past
            // this check skipChunk cannot refuse, so its result is not tested.
            if (chunk.length < kChunkBitmapHeadSize) return false;
            const BitmapHead head = readBitmapHead(arc);
            skipChunk(arc, chunk.length - kChunkBitmapHeadSize);
            info.previewKind = head.kind;
            info.previewWidth = head.width;
            info.previewHeight = head.height;
        } else if (chunk.id == zjxChunkImage) {
            const BitmapHead head = readBitmapHead(arc);
            info.imageKind = head.kind;
            info.imageWidth = head.width;
            info.imageHeight = head.height;
            // The archive is left just after the image head; the preview fields keep their ZJXInfo
            // defaults if no preview came first.
            return true;
        } else if (!skipChunk(arc, chunk.length)) {
            return false;
        }
    }
}

bool readZJXInfo(ARCBase& arc, uint16_t* version, int32_t* imageKind, int32_t* imageWidth,
                 int32_t* imageHeight, int32_t* previewKind, int32_t* previewWidth,
                 int32_t* previewHeight, uint8_t* settings, int32_t* settingsLength,
                 int32_t settingsId) {
    ZJXInfo info;
    // The outputs hold what was learnt even when the stream ends early.
    struct Publish {
        const ZJXInfo& info;
        uint16_t* version;
        int32_t *imageKind, *imageWidth, *imageHeight, *previewKind, *previewWidth, *previewHeight;
        ~Publish() {
            if (version) *version = info.version;
            if (imageKind) *imageKind = info.imageKind;
            if (imageWidth) *imageWidth = info.imageWidth;
            if (imageHeight) *imageHeight = info.imageHeight;
            if (previewKind) *previewKind = info.previewKind;
            if (previewWidth) *previewWidth = info.previewWidth;
            if (previewHeight) *previewHeight = info.previewHeight;
        }
    } publish{info,        version,     imageKind,    imageWidth,
              imageHeight, previewKind, previewWidth, previewHeight};
    // publish is destroyed after this call has filled info and before info itself, since it was
    // declared later; it holds info by reference and so sees the final values.
    return readZJXInfo(arc, info, settings, settingsLength, settingsId);
}

}  // namespace JQ
