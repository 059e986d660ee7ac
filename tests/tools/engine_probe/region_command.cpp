// engine_probe region: mask operations on the red channel of a PAM (grow, shrink, border), or
// a colour-range selection of the whole image; the resulting mask is written as grey.
#include "tests/tools/engine_probe/region_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/region/color_range_mask.h"
#include "engine/storage/region/grow_mask.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/region_pam.h"

namespace engine_probe {

namespace {

int regionUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe region: %s\n"
                 "usage: engine_probe region OP IN.pam OUT.pam\n"
                 "       OP: grow:N, shrink:N, border:OUT:IN (on the red channel as a mask),\n"
                 "           colour-range:R,G,B:RANGE (16-bit values; RANGE 0 to 65535)\n",
                 why);
    return exitUsage;
}

// The fields of "name:a:b..." split at sep after the name.
std::vector<std::string> fieldsAfter(const std::string& op, size_t start, char sep) {
    // Splitting "border:3:1" from position 7 at ':' gives "3" and "1". Empty fields are kept, so
    // "1,,2" yields three, and there is always at least one; callers rely on the count and on
    // parseInt refusing empty text.
    std::vector<std::string> out;
    size_t from = start;
    for (;;) {
        const size_t at = op.find(sep, from);
        out.push_back(op.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

bool startsWith(const std::string& s, const char* prefix) {
    // rfind limited to position 0 tests only the start of the string.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

int regionCommand(int argc, char** argv) {
    if (argc != 3) return regionUsage("wrong number of arguments");
    JQ::installTreeServices();
    const std::string op = argv[0];
    std::unique_ptr<JQ::FBitmap> out;
    if (startsWith(op, "colour-range:")) {
        const std::vector<std::string> f = fieldsAfter(op, std::strlen("colour-range:"), ':');
        if (f.size() != 2) return regionUsage("colour-range:R,G,B:RANGE");
        const std::vector<std::string> rgb = fieldsAfter(f[0], 0, ',');
        long range = 0;
        JQ::PixVec colour;
        // Each value is range-checked before the cast to 16 bits. The number of values is checked
        // after the loop, so a colour with two or four components is refused before it is used.
        for (const std::string& v : rgb) {
            long value = 0;
            if (!parseInt(v, 0, 65535, value)) return regionUsage("colour values are 0 to 65535");
            colour.add(static_cast<uint16_t>(value));
        }
        if (rgb.size() != 3 || !parseInt(f[1], 0, 65535, range))
            return regionUsage("colour-range:R,G,B:RANGE");
        // The input is read only after the whole operation has parsed, so a bad OP is reported
        // without touching the files.
        std::unique_ptr<JQ::FBitmap> layer = readPamLayer(argv[1]);
        if (!layer) return exitUsage;
        // out takes ownership of the returned bitmap; the layer is needed only for this call.
        out.reset(JQ::createColorRangeMask(*layer, &colour, static_cast<uint16_t>(range), 16,
                                           nullptr, JQ::luminanceHighlights, false, true, true));
    } else {
        const bool grow = startsWith(op, "grow:"), shrink = startsWith(op, "shrink:");
        const bool border = startsWith(op, "border:");
        if (!grow && !shrink && !border) return regionUsage("unknown OP");
        // A matched prefix ends in ':', so find cannot fail here.
        const std::vector<std::string> f = fieldsAfter(op, op.find(':') + 1, ':');
        long a = 0, b = 0;
        // border needs exactly two counts, grow and shrink one. The field count is tested first
        // because it makes f[1] valid for border. "grow:5:2" is refused.
        if (f.size() != (border ? 2u : 1u) || !parseInt(f[0], 0, 4096, a) ||
            (border && !parseInt(f[1], 0, 4096, b)))
            return regionUsage("pixel counts are 0 to 4096");
        std::unique_ptr<JQ::FBitmap> mask = readPamRedPlane(argv[1]);
        if (!mask) return exitUsage;
        // grow and shrink share one function, with the flag choosing the direction: "shrink:3"
        // passes 3 and true. For border, a is the outer count and b the inner.
        out.reset(border ? JQ::borderMask(*mask, int32_t(a), int32_t(b), nullptr)
                         : JQ::growMask(*mask, int32_t(a), shrink, nullptr));
    }
    // A null result is an engine error, whereas a failed read or write returns the usage code.
    if (!out) {
        std::fputs("engine_probe region: no result\n", stderr);
        return exitEngineError;
    }
    return writePamLayer(*out, argv[2]) ? exitOk : exitUsage;
}

}  // namespace engine_probe
