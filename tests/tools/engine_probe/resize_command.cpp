// engine_probe resize: createResized of an RGB layer (alpha as its opacity plane).
#include "tests/tools/engine_probe/resize_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/storage/resample/create_resized.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/region_pam.h"

namespace engine_probe {

namespace {

int resizeUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe resize: %s\n"
                 "usage: engine_probe resize KIND WxH IN.pam OUT.pam\n"
                 "       KIND: 0 interpolating, 1 nearest neighbour, 2 zoom engine\n",
                 why);
    return exitUsage;
}

// Parses "WxH" with both sides in 1 .. 65536.
bool parseSize(const char* text, long& width, long& height) {
    const std::string s(text);
    const size_t x = s.find('x');
    return x != std::string::npos && parseInt(s.substr(0, x), 1, 65536, width) &&
           parseInt(s.substr(x + 1), 1, 65536, height);
}

}  // namespace

int resizeCommand(int argc, char** argv) {
    if (argc != 4) return resizeUsage("wrong number of arguments");
    long kind = 0, width = 0, height = 0;
    if (!parseInt(argv[0], 0, 2, kind)) return resizeUsage("KIND is 0, 1 or 2");
    if (!parseSize(argv[1], width, height)) return resizeUsage("size is WxH, each 1 to 65536");
    std::unique_ptr<JQ::FBitmap> layer = readPamLayer(argv[2]);
    if (!layer) return exitUsage;
    std::unique_ptr<JQ::FBitmap> out(
        JQ::createResized(*layer, int32_t(width), int32_t(height), true, int32_t(kind), nullptr));
    if (!out) {
        std::fputs("engine_probe resize: no result\n", stderr);
        return exitEngineError;
    }
    return writePamLayer(*out, argv[3]) ? exitOk : exitUsage;
}

}  // namespace engine_probe
