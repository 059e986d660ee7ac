// The PSD reader's records: what the header and the layer section say, where each section and
// channel lies, and how a layer's channels become the planes of one or two pixel blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imgcore/core/pixel_types.h"
#include "imgcore/formats/common/byte_reader.h"

namespace PSD_FILE {

// How much of the layer structure a file has (the values are what callers test for).
enum : int32_t {
    PSD_LEVEL_FLAT = 25,             // no layer section: the merged image is the only image
    PSD_LEVEL_LAYERS = 30,           // layers; the merged image is Photoshop's placeholder
    PSD_LEVEL_LAYERS_MERGED = 3025,  // layers and a merged image worth delivering
};

// Channel slots of a layer: where each channel id is kept.
enum : int {
    PSD_SLOT_ALPHA = 0,   // id -1
    PSD_SLOT_COLOUR = 1,  // ids 0..3 take slots 1..4
    PSD_SLOT_MASK = 5,    // id -2
    PSD_SLOTS = 6,
};

struct PSDResolution_t {
    double hRes = 72.0, vRes = 72.0;
    int32_t hResUnit = 1, widthUnit = 1, vResUnit = 1, heightUnit = 1;
};

struct PSDInfo_t {
    int32_t level = PSD_LEVEL_FLAT;
    int32_t channels = 0;  // the file's channel count
    int32_t mode = 0;      // the file's colour mode (0 bitmap .. 4 CMYK)
    int64_t fileLength = 0;
    int32_t transparency = 0;  // the merged image carries a transparency channel
    int32_t targetLayer = 0;
    PixCaps_t caps;
    PSDResolution_t resolution;
    PsThumbInfo thumb;
    int32_t currentLayer = 0;
    int32_t currentBlock = 0;  // 0 pixels, 1 mask
};

struct PSDSpan_t {
    int64_t pos = 0, len = 0;
    bool present() const { return len > 0; }
};

struct PSDSections_t {
    PSDSpan_t colorData, resources, layerMask, imageData;
    PSDSpan_t res1005, res1006, res1024, res1033, res1036;
};

struct PSDChannel_t {
    int32_t id = 0;
    int32_t compression = -1;  // -1 until read
    int64_t pos = 0;
    int64_t len = 0;
    std::vector<int64_t> rowPos;  // absolute file position of each row of the channel's block
};

struct PSDBlock_t {
    int32_t model = 0;
    int32_t bitsPerSample = 8;
    int32_t channels = 0;
    int32_t planeSlot[5] = {-1, -1, -1, -1, -1};  // the slot feeding each plane
    int32_t constAlpha = 255;  // fill outside the rectangle; also the opacity field
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

struct PSDLayer_t {
    std::string name;
    int32_t visible = 1;
    int32_t protect = 0;
    int32_t opacity = 255;
    int32_t clipping = 0;
    int32_t blend = 1;
    int32_t subImages = 1;
    PSDBlock_t block[2];                                 // pixels, mask
    int32_t slot[PSD_SLOTS] = {-1, -1, -1, -1, -1, -1};  // index into `channel`
    std::vector<PSDChannel_t> channel;
};

}  // namespace PSD_FILE
