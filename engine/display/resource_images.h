#pragma once
// Images the program carries among its own resources: native image streams (type "ZJX") kept in
// a table the program fills at start-up, read on request into new bitmaps.

#include <cstdint>
#include <memory>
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
bool nativeImageReaderInstalled();

// The resource as a new bitmap (owned by the caller), null when it is missing or unreadable.
// asPlane: one plane of 8 bits (16 with sixteenBit); a single 8-bit plane comes back as loaded.
// asRGB: an RGB bitmap of planes of that depth; an RGB bitmap comes back as loaded unless
// sixteenBit. Neither: the loaded tree.
FBitmap* loadResourceImage(uint32_t id, bool asPlane, bool asRGB, bool sixteenBit);

// --- the program's own picture (resource_images_builtin.cpp) ---
// Button faces of the custom tool panels: 8 columns by 2 rows of 34 x 34 faces, 272 x 68
// pixels; the column is the label colour, row 0 the normal look and row 1 the pressed one.
inline constexpr int32_t kButtonFaceSide = 34;
inline constexpr int32_t kButtonFaceColumns = 8;
// The label colours of the columns (16-bit red, green, blue).
extern const uint16_t kButtonFaceColours[kButtonFaceColumns][3];
// The picture drawn as a document (root, "Data" group, one 8-bit RGB layer).
std::unique_ptr<FBitmap> drawBuiltInPicture();
// Start-up: installs the native-stream reader and stores the picture as resource 857 in the
// native stream. Needs the tree's and the storage code's services installed first.
void installResourceImages();

}  // namespace JQ
