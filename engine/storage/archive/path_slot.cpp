/*
 * Writes and reads the optional path of a layer as a marker, a length and a block of content.
 * Writing builds the content in a memory archive first, because its length is stored ahead of it.
 * Reading takes the whole block into memory and only then tries the installed path reader on it.
 * Content that gives no path is held as plain bytes, which writePathContent later puts out again
 * as they came.
 */
#include "engine/storage/archive/path_slot.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/record_end.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/declared_bytes.h"
#include "engine/storage/archive/small_records.h"

namespace JQ {

namespace {

constexpr int32_t kPathBlockCapacity = 20000;
constexpr int32_t kPathBlockGrowth = 65536;

void writeIdList(ARCBase& arc, const FStroke::Basis& path, int32_t list) {
    const int32_t count = path.guideCount(list);
    arc.writeInt(count);
    for (int32_t i = 0; i < count; ++i) arc.writeInt(path.guideIndex(list, i));
}

// The content as a path of the layer's own, through the path code's reader (the path package
// installs it), so that a text layer read from a file is drawn from and edited as its path.
// Without the reader, or for content it refuses or drops, none: the bytes are kept as they are.
std::unique_ptr<FStroke::Basis> readLayerPath(const std::vector<uint8_t>& bytes) {
    const auto readPath = FStroke::pathRecordServices().readPath;
    if (!readPath || bytes.empty()) return nullptr;
    try {
        MemArc content(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        std::unique_ptr<FStroke::Basis> path(readPath(content));
        if (path) path->layerPath = 1;
        return path;
    } catch (const Err&) {
        // readPathSlot has moved the outer archive past the whole slot by now, so a refusal here
        // does not disturb what is read next.
        return nullptr;
    }
}

}  // namespace

void writePathContent(ARCBase& arc, const FStroke::Basis& path) {
    // Bytes kept from a file already include the leading fields written below, so they go out
    // whole with nothing added.
    if (const auto* stored = dynamic_cast<const StoredPathContent*>(&path)) {
        arc.write(stored->content.data(), static_cast<int32_t>(stored->content.size()));
        return;
    }
    arc.writeInt(0);
    writeString(arc, String(path.pathName()));
    arc.writeInt(path.linkedElementIndex(0));
    arc.writeInt(path.linkedElementIndex(1));
    writeIdList(arc, path, 0);
    writeIdList(arc, path, 1);
    arc.writeInt(kRecordBlockFollows);
    arc.writeInt(0);
    path.writeBody(arc);
}

void writePathSlot(ARCBase& arc, const FStroke::Basis* path) {
    if (arc.formatLevel <= 0) {
        arc.writeInt(kRecordEnd);
        return;
    }
    arc.writeInt(kRecordBlockFollows);
    if (!path) {
        arc.writeInt(0);
        return;
    }
    BuffArc content(kPathBlockCapacity, kPathBlockGrowth);
    writePathContent(content, *path);
    // The stored length also counts the empty skip block's own length field of 4 bytes: 100 bytes
    // of content are stored as 104, and the reader takes the 4 off again.
    arc.writeInt(content.size() + 4);
    arc.write(content.bytes().data(), content.size());
    arc.writeInt(0);
}

std::unique_ptr<FStroke::Basis> readPathSlot(ARCBase& arc) {
    int32_t marker = 0;
    arc.readInt(marker);
    if (marker == kRecordEnd) return nullptr;
    if (marker != kRecordBlockFollows) throwError(errMalformed);
    int32_t length = 0;
    arc.readInt(length);
    if (length == 0) return nullptr;
    // A negative length, or one of 1 to 3, would make the content size below negative.
    if (length < 4) throwError(errMalformed);
    arc.require(length);
    std::vector<uint8_t> bytes = readDeclaredBytes(arc, length - 4);
    int32_t skipped = 0;
    arc.readInt(skipped);
    if (skipped < 0) throwError(errMalformed);
    arc.require(skipped);
    arc.skip(skipped);
    if (std::unique_ptr<FStroke::Basis> path = readLayerPath(bytes)) return path;
    return std::make_unique<StoredPathContent>(std::move(bytes));
}

}  // namespace JQ
