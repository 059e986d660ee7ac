// The program's own picture, drawn here, and the start-up that stores it in the native stream.
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/display/resource_images.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

const uint16_t kButtonFaceColours[kButtonFaceColumns][3] = {
    {0xE600, 0xE600, 0xE600}, {0xE800, 0x6800, 0x6800}, {0xE800, 0x9A00, 0x6800},
    {0xE800, 0xDC00, 0x6800}, {0x6800, 0xC500, 0x6800}, {0x7500, 0xDB00, 0xDB00},
    {0x6800, 0x7200, 0xE800}, {0xBA00, 0x6800, 0xE800},
};

namespace {

constexpr int32_t kStreamVersion = 2;
constexpr int32_t kAllFeatures = -1;
constexpr uint8_t kFaceFrame = 0x40;

// One channel of a face pixel: a frame in the label colour, then a one-pixel bevel (light above
// and left, dark below and right; the other way round when pressed) around the face, a little
// darker when pressed. A button's icon covers the face inside the frame, so the frame is where
// the label colour shows; the grey column keeps a dark frame.
uint8_t buttonFaceSample(uint8_t colour, bool grey, int32_t x, int32_t y, bool pressed) {
    const int32_t last = kButtonFaceSide - 1;
    if (x == 0 || y == 0 || x == last || y == last) return grey ? kFaceFrame : colour;
    const auto light = static_cast<uint8_t>(colour + (255 - colour) / 2);
    const auto dark = static_cast<uint8_t>(colour / 2);
    if (x == 1 || y == 1) return pressed ? dark : light;
    if (x == last - 1 || y == last - 1) return pressed ? light : dark;
    return pressed ? static_cast<uint8_t>(colour * 7 / 8) : colour;
}

FBitmap* readNativeImageBytes(std::span<const uint8_t> bytes) {
    try {
        MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
        return readZJX(arc, false, nullptr, nullptr, nullptr, zjxChunkSettings, kStreamVersion,
                       kAllFeatures)
            .release();
    } catch (Err code) {
        if (code != errMalformed) throw;
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<FBitmap> drawBuiltInPicture() {
    const int32_t w = kButtonFaceSide * kButtonFaceColumns, h = 2 * kButtonFaceSide;
    auto root = std::make_unique<FBitmapRoot>(w, h);
    root->initDefaults();
    auto data = std::make_unique<FBitmapGroup>(w, h, 0);
    data->name = String("Data");
    auto layer = std::make_unique<FBitmapRGB>(w, h, 0, 8, true);
    std::vector<uint16_t> channels[3];
    for (auto& c : channels) c.resize(static_cast<size_t>(w));
    uint16_t* const rows[3] = {channels[0].data(), channels[1].data(), channels[2].data()};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t* colour = kButtonFaceColours[x / kButtonFaceSide];
            for (int c = 0; c < 3; ++c) {
                const uint8_t v = buttonFaceSample(static_cast<uint8_t>(colour[c] >> 8),
                                                   x < kButtonFaceSide, x % kButtonFaceSide,
                                                   y % kButtonFaceSide, y >= kButtonFaceSide);
                channels[c][static_cast<size_t>(x)] = static_cast<uint16_t>(v * 257);
            }
        }
        layer->putRowChecked({0, y}, w, rows, false);
    }
    data->appendChild(layer.release(), false);
    root->appendChild(data.release(), false);
    return root;
}

void installResourceImages() {
    setNativeImageReader(&readNativeImageBytes);
    const std::unique_ptr<FBitmap> picture = drawBuiltInPicture();
    BuffArc arc(64 * 1024, 64 * 1024);
    writeZJX(*picture, arc, nullptr, nullptr, 0, zjxChunkSettings, kStreamVersion, kAllFeatures);
    const std::span<const uint8_t> bytes = arc.bytes();
    setResourceImage(kBuiltInImageId, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace JQ
