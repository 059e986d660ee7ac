// ICC profiles from untrusted bytes: header, tag table, every tag reader, the description and
// the transforms of whatever loads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/icc/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JQ::IccMemorySource source(std::span(data, size));
    try {
        JQ::IccProfileInfo info;
        JQ::probeIccProfile(source, info);
        JQ::readIccDescription(source);
        for (int32_t intent = -1; intent <= 3; ++intent) {
            JQ::IccProfile p;
            if (!p.load(source, intent)) return 0;
            double x, y, z;
            uint16_t a, b, c, d;
            for (uint16_t v : {uint16_t{0}, uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
                p.transform16(v, 0x4000, 0xC000, &x, &y, &z);
                p.cmykToXyz(v, 0x4000, 0xC000, 0x2000, &x, &y, &z);
            }
            for (double v : {0.0, 0.4, 1.2, -0.5}) {
                p.xyzToRgb(v, 0.5, 0.3, &a, &b, &c);
                p.xyzToCmyk(v, 0.5, 0.3, &a, &b, &c, &d);
            }
        }
    } catch (JQ::Err) {
        // Out of memory is the only error a profile may raise.
    }
    return 0;
}
