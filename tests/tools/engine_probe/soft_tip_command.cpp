// engine_probe soft-tip: builds the tip with FormBasePen::buildSoftTip and writes it as an N x N
// PAM at MAXVAL 65535, the coverage in R, G and B, alpha full.
#include "tests/tools/engine_probe/soft_tip_command.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/tree/tip/form_base_pen.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

// Brush sizes stop well below this; it keeps the tip loops and positions in range.
constexpr double kMaxTipRadius = 2048.0;

int softTipUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe soft-tip: %s\n"
                 "usage: engine_probe soft-tip R HARDNESS ASPECT ANGLE OUT.pam\n",
                 why);
    return exitUsage;
}

// Both bounds are accepted. The tests run left to right, so out is examined just after parseDouble
// has succeeded; on false the caller must not use it.
bool parseInRange(const char* text, double lo, double hi, double& out) {
    return parseDouble(text, out) && std::isfinite(out) && out >= lo && out <= hi;
}

// Takes the picture's size from the tip itself and streams it top row first, reusing one byte
// buffer. It returns false without a message, so the caller reports the failure.
bool writeTip(JQ::FBitmap16Bit& tip, const char* path) {
    PamHeader header;
    header.width = tip.width;
    header.height = tip.height;
    header.depth = 4;
    header.maxval = 65535;
    header.tupltype = "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < tip.height; ++y) {
        bytes.clear();
        for (int32_t x = 0; x < tip.width; ++x) {
            const uint16_t c = tip.getPixel({x, y});
            for (const uint16_t s : {c, c, c, uint16_t{0xFFFF}}) {
                // High byte first, as PAM wants at this maxval; the second cast keeps the low
                // eight bits, so 0xABCD becomes 0xAB, 0xCD.
                bytes.push_back(static_cast<uint8_t>(s >> 8));
                bytes.push_back(static_cast<uint8_t>(s));
            }
        }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

}  // namespace

int softTipCommand(int argc, char** argv) {
    if (argc != 5) return softTipUsage("expected R HARDNESS ASPECT ANGLE OUT.pam");
    double radius = 0, hardness = 0, aspect = 0, angle = 0;
    if (!parseInRange(argv[0], 0.0, kMaxTipRadius, radius))
        return softTipUsage("R must be a number from 0 to 2048");
    if (!parseInRange(argv[1], 0.0, 100.0, hardness))
        return softTipUsage("HARDNESS must be a number from 0 to 100");
    if (!parseInRange(argv[2], 1.0, 100.0, aspect))
        return softTipUsage("ASPECT must be a number from 1 to 100");
    if (!parseInRange(argv[3], -3600.0, 3600.0, angle))
        return softTipUsage("ANGLE must be a number from -3600 to 3600");
    JQ::Pinsel::FormBasePen pen;
    // buildSoftTip must come before writeTip, which reads the finished tip through pen.tipPlane.
    // The range checks above also keep the narrowing to float within its range.
    pen.buildSoftTip(static_cast<float>(radius), static_cast<float>(hardness),
                     static_cast<float>(aspect), static_cast<float>(angle));
    if (!writeTip(*pen.tipPlane, argv[4])) {
        std::fprintf(stderr, "engine_probe soft-tip: cannot write %s\n", argv[4]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
