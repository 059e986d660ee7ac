// The layer reader: one record and everything nested in it.

#include <limits>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/planes/plane_archive.h"
#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/bitmap/values/fcolor_archive.h"
#include "engine/storage/archive/common_record.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/archive/path_list.h"
#include "engine/storage/archive/record_arc.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/solid/fbitmap_texture.h"

namespace JQ {

namespace {

// Most list entries a record may claim when the archive cannot say what remains.
constexpr int64_t kMaxListEntries = 1 << 20;
// Bytes of the smallest area record: a plane needs one per area.
constexpr int64_t kAreaRecordBytes = 8;
// Most areas a plane may claim when the archive cannot say what remains (131072 pixels square).
constexpr int64_t kMaxPlaneAreas = 1 << 18;

thread_local int32_t recordNesting = 0;
thread_local int32_t droppedPaths = 0;

class NestingGuard {
  public:
    NestingGuard() {
        if (recordNesting >= kMaxRecordNesting) throwError(errMalformed);
        ++recordNesting;
    }
    ~NestingGuard() { --recordNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

// Throws 100005 unless count entries of at least entryBytes each can still follow; limit
// bounds the count where the archive cannot say what remains.
void requireEntries(const ARCBase& arc, int64_t count, int64_t entryBytes,
                    int64_t limit = kMaxListEntries) {
    if (count < 0) throwError(errMalformed);
    const int64_t left = arc.remaining();
    if (left >= 0 ? count * entryBytes > left : count > limit) throwError(errMalformed);
}

// After a block marker: int32 n and n bytes, skipped.
void skipBlockBytes(ARCBase& arc) {
    int32_t length = 0;
    arc.readInt(length);
    if (length < 0) throwError(errMalformed);
    arc.require(length);
    arc.skip(length);
}

// A plane of the stored size, once its area table is known to fit what remains.
std::unique_ptr<FBitmap> makePlane(const CommonFields& f, int32_t bits, const ARCBase& arc) {
    const int64_t cols = (static_cast<int64_t>(f.width) + 255) / 256;
    const int64_t rows = (static_cast<int64_t>(f.height) + 255) / 256;
    requireEntries(arc, cols * rows, kAreaRecordBytes, kMaxPlaneAreas);
    return std::unique_ptr<FBitmap>(FBitmap::createPlane(f.width, f.height, f.tag, bits, nullptr));
}

// An empty node of the kind with the stored size; null for a kind without a reader.
std::unique_ptr<FBitmap> makeNode(int32_t kind, const CommonFields& f, const ARCBase& arc) {
    switch (kind) {
        case kindRoot:
            return std::make_unique<FBitmapRoot>(f.width, f.height);
        case kindGroup:
            return std::make_unique<FBitmapGroup>(f.width, f.height, f.tag);
        case kindTexture:
        case kindSimpleColor: {
            std::unique_ptr<FBitmap> node;
            if (kind == kindTexture) {
                node = std::make_unique<FBitmapTexture>();
            } else {
                node = std::make_unique<FBitmapSimpleColor>();
            }
            node->width = f.width;
            node->height = f.height;
            node->tag = f.tag;
            return node;
        }
        case kind1Bit:
            return makePlane(f, 1, arc);
        case kind8Bit:
            return makePlane(f, 8, arc);
        case kind16Bit:
            return makePlane(f, 16, arc);
        case kindRGB:
            return std::make_unique<FBitmapRGB>(f.width, f.height, f.tag, 8, false);
        case kindMLT:
            return std::make_unique<FBitmapMLT>(f.width, f.height, f.tag);
        case kindFilter:
            return std::make_unique<FBitmapFilterPixBlk>(f.width, f.height, f.tag);
        case kindCMYK:
            return std::make_unique<FBitmapCMYK>(f.width, f.height, f.tag);
        default:
            return nullptr;
    }
}

// The root's own part after its group slot. After a damaged path record the rest of the record
// is read from `rest`.
void readRootPart(FBitmapRoot& root, ARCBase& arc, std::unique_ptr<ARCBase>& rest) {
    arc.readInt(root.activeChannel);
    arc.readInt(root.channelViewMode);
    root.reservedTiles.r.read(arc);
    root.reservedTiles.g.read(arc);
    root.reservedTiles.b.read(arc);
    root.reservedTile.read(arc);
    int32_t marker = 0;
    arc.readInt(marker);
    if (marker == kRecordEnd) return;
    if (marker == kRecordBlockFollows) {
        skipBlockBytes(arc);
        return;
    }
    if (marker != kPathListMarker) throwError(errMalformed);
    int32_t count = 0, current = 0;
    arc.readInt(count);
    arc.readInt(current);
    // Flat archives never carry the list.
    if (arc.formatLevel <= 0) throwError(errMalformed);
    PathListRead list = readPathList(arc, count);
    rest = std::move(list.rest);
    skipOptionalBlock(rest ? *rest : arc);
    // The root takes the paths only once the whole list has been read.
    std::vector<std::unique_ptr<FStroke::Basis>>& read = list.paths;
    FStroke::Basis* named = current >= 0 && current < count ? read[current].get() : nullptr;
    for (std::unique_ptr<FStroke::Basis>& path : read)
        if (path) root.addPath(path.release());
    root.currentPath = named;
}

// The kind's own part; false when the record is to give no bitmap. `rest` is where the rest of
// the record is read from when it is not the archive itself.
bool readKindPart(FBitmap& node, int32_t kind, ARCBase& arc, std::unique_ptr<ARCBase>& rest) {
    switch (kind) {
        case kindRoot:
            skipOptionalBlock(arc);
            readRootPart(static_cast<FBitmapRoot&>(node), arc, rest);
            return true;
        case kindSimpleColor: {
            auto& solid = static_cast<FBitmapSimpleColor&>(node);
            solid.color = FColorValue(uint16_t{0xFFFF});
            readPixVec(arc, solid.channelValues);
            skipOptionalBlock(arc);
            return true;
        }
        case kind1Bit:
            loadPlanePixels(static_cast<FBitmapNBit1&>(node), arc);
            return true;
        case kind8Bit:
            loadPlanePixels(static_cast<FBitmapNBit8&>(node), arc);
            return true;
        case kind16Bit:
            loadPlanePixels(static_cast<FBitmapNBit16&>(node), arc);
            return true;
        case kindRGB:
        case kindCMYK:
            skipOptionalBlock(arc);
            skipOptionalBlock(arc);
            return true;
        case kindFilter: {
            skipOptionalBlock(arc);
            int32_t hasFilter = 0;
            arc.readInt(hasFilter);
            // Without the filter engine's reader such a layer gives no bitmap.
            if (hasFilter != 0) {
                if (!FBitmapFilterPixBlk::hasFilterReader()) return false;
                static_cast<FBitmapFilterPixBlk&>(node).setFilter(
                    FBitmapFilterPixBlk::readFilter(arc), true);
            }
            skipOptionalBlock(arc);
            return true;
        }
        default:  // group, texture, generic multi-plane
            skipOptionalBlock(arc);
            return true;
    }
}

// The body of a record of a known kind; null when it gives no bitmap.
std::unique_ptr<FBitmap> readBody(int32_t kind, ARCBase& arc, FBitmap::Progress* progress) {
    CommonFields fields = readCommonFields(arc);
    std::unique_ptr<FBitmap> node = makeNode(kind, fields, arc);
    if (!node) throwError(errMalformed);
    applyCommonFields(*node, fields);
    readCompanions(*node, arc, progress);
    std::unique_ptr<ARCBase> rest;
    if (!readKindPart(*node, kind, arc, rest)) return nullptr;
    ARCBase& closing = rest ? *rest : arc;
    readPlanesAndChildren(*node, closing, progress);
    skipOptionalBlock(closing);
    return node;
}

bool hasReader(int32_t kind) {
    return (kind >= kindRoot && kind <= kindMLT) || kind == kindFilter || kind == kindCMYK;
}

// Puts a plane read from the list into slot index; a plane the node does not take is deleted.
// The node owns the plane from the moment its slot holds it, also when a later step of the
// setter or the notification throws: the reader then lets go of it, so it is deleted once.
void installPlane(FBitmap& node, int32_t index, std::unique_ptr<FBitmap> plane) {
    FBitmap* const p = plane.get();
    const auto handOver = [&] {
        if (node.plane(index) == p) static_cast<void>(plane.release());
    };
    try {
        if (auto* multi = dynamic_cast<FBitmapMLT*>(&node)) {
            multi->setPlane(index, p, true);
        } else {
            node.setPlane(index, p);
            if (node.plane(index) == p) {
                p->isPlaneOfOwner = 1;
                node.notify(evPlaneReplaced, &node, p, index);
            }
        }
    } catch (...) {
        handOver();
        throw;
    }
    handOver();
}

int32_t readEntryTag(ARCBase& arc) {
    int32_t tag = 0;
    arc.readInt(tag);
    if (tag != entryNone && tag != entryRecord) throwError(errMalformed);
    return tag;
}

// One list: int32 count, the entries, a slot. A counted list (with a progress) opens a range of
// its entry count for its entries, or steps once when it is empty.
template <class ReadEntry>
void readEntryList(ARCBase& arc, FBitmap::Progress* progress, ReadEntry readEntry) {
    int32_t count = 0;
    arc.readInt(count);
    requireEntries(arc, count, 4);
    if (progress && count == 0) progress->step(1);
    if (progress && count > 0) progress->begin(count, nullptr);
    for (int32_t i = 0; i < count; ++i) readEntry(progress);
    if (progress && count > 0) progress->end();
    skipOptionalBlock(arc);
}

}  // namespace

int32_t& droppedDocumentPaths() {
    return droppedPaths;
}

bool& documentPathsOverLimit() {
    thread_local bool overLimit = false;
    return overLimit;
}

void skipOptionalBlock(ARCBase& arc) {
    int32_t marker = 0;
    arc.readInt(marker);
    if (marker == kRecordEnd) return;
    if (marker != kRecordBlockFollows) throwError(errMalformed);
    skipBlockBytes(arc);
}

std::unique_ptr<FBitmap> createFromArc(ARCBase& arc, FBitmap::Progress* progress) {
    NestingGuard nesting;
    int32_t code = 0;
    arc.readInt(code);
    if (code < kExtendedKindOffset) {
        if (!hasReader(code)) return nullptr;
        std::unique_ptr<FBitmap> node = readBody(code, arc, progress);
        // Without its length, the rest of a record that gives no bitmap cannot be found.
        if (!node) throwError(errMalformed);
        return node;
    }
    const int32_t kind = code - kExtendedKindOffset;
    int32_t length = 0;
    arc.readInt(length);
    if (length < 0) throwError(errMalformed);
    arc.require(length);
    RecordArc record(arc, length);
    if (!hasReader(kind)) {
        record.skipRest();
        return nullptr;
    }
    std::unique_ptr<FBitmap> node = readBody(kind, record, progress);
    if (!node) record.skipRest();
    return node;
}

std::unique_ptr<FBitmap> readOptional(ARCBase& arc, FBitmap::Progress* progress) {
    if (readEntryTag(arc) == entryNone) return nullptr;
    return createFromArc(arc, progress);
}

void readPlanesAndChildren(FBitmap& node, ARCBase& arc, FBitmap::Progress* progress) {
    const bool countPlanes = !node.isGroup();
    const bool countChildren = !node.isMultiPlane();
    if (progress) progress->begin((countPlanes ? 1 : 0) + (countChildren ? 1 : 0), nullptr);
    readEntryList(arc, countPlanes ? progress : nullptr, [&](FBitmap::Progress* entryProgress) {
        const int32_t index = node.appendPlane();
        node.notify(evPlanesChanged, &node);
        if (readEntryTag(arc) != entryRecord) return;
        if (std::unique_ptr<FBitmap> plane = createFromArc(arc, entryProgress)) {
            installPlane(node, index, std::move(plane));
        }
    });
    readEntryList(arc, countChildren ? progress : nullptr, [&](FBitmap::Progress* entryProgress) {
        if (readEntryTag(arc) != entryRecord) return;
        if (std::unique_ptr<FBitmap> child = createFromArc(arc, entryProgress)) {
            node.appendChild(child.release(), true);
        }
    });
    if (progress) progress->end();
}

}  // namespace JQ
