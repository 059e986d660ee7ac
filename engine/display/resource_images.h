#pragma once
// Images the program carries among its own resources: native image streams (type "ZJX") kept in
// a table the program fills at start-up, read on request into new bitmaps.

#include <cstdint>
#include <span>
#include <vector>

namespace JQ {

class FBitmap;

// The identifier of the program's own picture.
inline constexpr uint32_t kBuiltInImageId = 857;

// Stores (or replaces) the bytes of the "ZJX" resource id.
void setResourceImage(uint32_t id, std::vector<uint8_t> bytes);
void clearResourceImages();

// Reads a native image stream into a new bitmap tree (owned by the caller), null when the bytes
// hold none. The native-stream code installs it; without one every load gives null.
using NativeImageReader = FBitmap* (*)(std::span<const uint8_t> bytes);
void setNativeImageReader(NativeImageReader reader);

// The resource as a new bitmap (owned by the caller), null when it is missing or unreadable.
// asPlane: one plane of 8 bits (16 with sixteenBit); a single 8-bit plane comes back as loaded.
// asRGB: an RGB bitmap of planes of that depth; an RGB bitmap comes back as loaded unless
// sixteenBit. Neither: the loaded tree.
FBitmap* loadResourceImage(uint32_t id, bool asPlane, bool asRGB, bool sixteenBit);

}  // namespace JQ
