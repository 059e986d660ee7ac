#pragma once
// One scanned image read whole from a SANE device, samples in TWAIN order (RGB,
// 16-bit samples in host order, 1-bit rows MSB first with 1 = black).
#include <sane/sane.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imgcore/twain/dsm_common/dsm_image.h"

struct SaneFrame {
    int width = 0, height = 0;
    int depth = 0;    // bits per sample
    int samples = 0;  // 1 grey, 3 RGB
    int dpi = 0;
    DsmBytes bytes;  // rows of rowBytes() each
    int rowBytes() const { return int((int64_t(width) * depth * samples + 7) / 8); }
};

// Sets options "name=value,name=value" on an open device; false with the first failure.
bool saneApplyOptions(SANE_Handle h, const std::string& options, std::string* error);
// Scans one image (every frame of it); SANE_STATUS_GOOD when it was read whole.
SANE_Status saneReadFrame(SANE_Handle h, SaneFrame& out);
