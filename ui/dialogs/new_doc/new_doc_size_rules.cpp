/*
 * Converts lengths between pixels and millimetres at a given resolution, estimates an image's
 * memory in kilobytes and supplies the table of ready-made sizes.
 */
#include "ui/dialogs/new_doc/new_doc_size_rules.h"

#include <algorithm>

float newDocMmFromPixels(int32_t pixels, int32_t resolution) {
    // The added 0.5 is worth about 0.02 pixel and keeps truncation on the way back from losing
    // one: 640 pixels at 72 give 225.78 mm, from which newDocPixelsFromMm gets 640.04 and returns
    // 640.
    return (float(pixels) * 25.4f + 0.5f) / float(resolution);
}

int32_t newDocPixelsFromMm(float mm, int32_t resolution) {
    return int32_t((float(resolution) * mm + 0.5f) * 0.03937008f);
}

int32_t newDocPixelsHeld(float mm, int32_t resolution) {
    return std::clamp(newDocPixelsFromMm(mm, resolution), 1, kNewDocMaxPixels);
}

int32_t newDocPixelsWhileTyping(float mm, int32_t resolution) {
    return int32_t(float(resolution) * mm * 0.03937008f);
}

int64_t newDocEstimateKb(int32_t width, int32_t height) {
    // 640 by 480 gives 900; 10 by 10 is only 300 bytes, truncates to 0 and is reported as 1.
    const int64_t kb = int64_t(width) * height * 3 / 1024;
    return kb == 0 ? 1 : kb;
}

const std::array<NewDocPreset, 17>& newDocPresets() {
    static const std::array<NewDocPreset, 17> presets = {{
        {"ﾌﾘｰｻｲｽﾞ", 0, 0},
        {"320×200", 320, 200},
        {"320×240", 320, 240},
        {"640×400", 640, 400},
        {"640×480", 640, 480},
        {"800×600", 800, 600},
        {"1024×768", 1024, 768},
        {"1280×1024", 1280, 1024},
        {"1600×1200", 1600, 1200},
        {"200×320", 200, 320},
        {"240×320", 240, 320},
        {"400×640", 400, 640},
        {"480×640", 480, 640},
        {"600×800", 600, 800},
        {"768×1024", 768, 1024},
        {"1024×1280", 1024, 1280},
        {"1200×1600", 1200, 1600},
    }};
    return presets;
}
