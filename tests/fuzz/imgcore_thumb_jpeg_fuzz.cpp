// Fuzz target: the thumbnail JPEG decoder over a stream in memory, into a target of its size.
#include <vector>

#include "imgcore/formats/jpeg/thumb_jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0, bits = 0;
    ThumbJpeg::frameSize(data, size, &w, &h, &bits);
    // A target of the frame's size when small, else a fixed one (larger frames are refused).
    if (w <= 0 || h <= 0 || w > 512 || h > 512) w = h = 64;
    std::vector<uint8_t> target(static_cast<size_t>(w) * h * 4, 0);
    ThumbJpeg tj;
    tj.decode(target.data(), w * 4, w, h, data, size, 1);
    return 0;
}
