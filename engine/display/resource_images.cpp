/*
 * Keeps encoded images by id and decodes one on request through an installable reader function. A
 * load looks up the bytes, has the reader make a bitmap, and returns that bitmap or a new plane or
 * RGB target it was drawn into. Table and reader are process-wide, and both must be set before a
 * load can succeed.
 */
#include "engine/display/resource_images.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/transfer.h"

namespace JQ {

namespace {

// The normal compose mode: the loaded picture drawn over the new, empty target.
constexpr int32_t kComposeNormal = 1;

std::map<uint32_t, std::vector<uint8_t>>& resourceTable() {
    static std::map<uint32_t, std::vector<uint8_t>> table;
    return table;
}

NativeImageReader& installedReader() {
    static NativeImageReader reader = nullptr;
    return reader;
}

std::unique_ptr<FBitmap> drawnInto(std::unique_ptr<FBitmap> target, FBitmap& loaded) {
    composeFrom(*target, kComposeNormal, loaded, false);
    return target;
}

}  // namespace

void setResourceImage(uint32_t id, std::vector<uint8_t> bytes) {
    // Storing under an id already present replaces its bytes.
    resourceTable()[id] = std::move(bytes);
}

void clearResourceImages() {
    resourceTable().clear();
}

void setNativeImageReader(NativeImageReader reader) {
    installedReader() = reader;
}

bool nativeImageReaderInstalled() {
    return installedReader() != nullptr;
}

FBitmap* loadResourceImage(uint32_t id, bool asPlane, bool asRGB, bool sixteenBit) {
    const auto found = resourceTable().find(id);
    if (found == resourceTable().end() || installedReader() == nullptr) return nullptr;
    // The result is owned from here on, so it is freed if a converted target is returned in its
    // place.
    std::unique_ptr<FBitmap> loaded(installedReader()(found->second));
    if (!loaded) return nullptr;
    const int32_t depth = sixteenBit ? 16 : 8;
    const int32_t w = loaded->width;
    const int32_t h = loaded->height;
    // A plane request wins when both flags are set.
    if (asPlane) {
        // The shortcut holds for 8-bit requests only; a 16-bit request is always redrawn into a
        // new target.
        if (!sixteenBit && loaded->isPlane()) return loaded.release();
        std::unique_ptr<FBitmap> plane(FBitmap::createPlane(w, h, 0, depth, nullptr));
        return drawnInto(std::move(plane), *loaded).release();
    }
    if (asRGB) {
        if (!sixteenBit && loaded->kind() == kindRGB) return loaded.release();
        return drawnInto(std::make_unique<FBitmapRGB>(w, h, 0, depth, true), *loaded).release();
    }
    // With neither flag set the picture goes out as decoded, and sixteenBit has no effect.
    return loaded.release();
}

}  // namespace JQ
