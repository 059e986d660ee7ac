// engine_probe histogram: computeHistogram (kind RGB: grey = (76 R + 151 G + 29 B) >> 8) of a
// PAM whose alpha is the opacity; pixels of alpha 0 do not count.
#include "tests/tools/engine_probe/histogram_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/storage/region/histogram.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/region_pam.h"

namespace engine_probe {

int histogramCommand(int argc, char** argv) {
    bool perChannel = false, wrong = false;
    const char* in = nullptr;
    for (int i = 0; i < argc; ++i) {
        long flag = 0;
        if (const char* v = optionValue(argv[i], "per-channel")) {
            wrong |= !parseInt(v, 0, 1, flag);
            perChannel = flag != 0;
        } else {
            wrong |= in != nullptr;
            in = argv[i];
        }
    }
    if (!in || wrong) {
        std::fputs("usage: engine_probe histogram [per-channel=1] IN.pam\n", stderr);
        return exitUsage;
    }
    JQ::installTreeServices();
    std::unique_ptr<JQ::FBitmap> layer = readPamLayer(in);
    if (!layer) return exitUsage;
    std::vector<uint32_t> counters(4 * 256);
    int32_t histograms = 0, pixels = 0;
    JQ::computeHistogram(*layer, counters.data(), histograms, pixels, perChannel, nullptr, nullptr,
                         JQ::histogramRGB);
    // "pixels N", "histograms H", then "H BIN COUNT" for every non-zero counter.
    std::printf("pixels %d\nhistograms %d\n", pixels, histograms);
    for (int32_t h = 0; h < histograms; ++h)
        for (int b = 0; b < 256; ++b)
            if (counters[size_t(h * 256 + b)])
                std::printf("%d %d %u\n", h, b, counters[size_t(h * 256 + b)]);
    return exitOk;
}

}  // namespace engine_probe
