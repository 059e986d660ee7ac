// engine_probe zoom-step STEP SCALE up|down: prints the next zoom factor.
#include "tests/tools/engine_probe/zoom_step_command.h"

#include <cstdio>
#include <cstring>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/panel/zoom_step.h"

namespace engine_probe {

int zoomStepCommand(int argc, char** argv) {
    long step = 0;
    double scale = 0;
    // The count is tested first, so argv is read only when all three operands are there; argv[0]
    // is already STEP here, not the subcommand.
    const bool ok = argc == 3 && parseInt(argv[0], -1000000, 1000000, step) &&
                    parseDouble(argv[1], scale) &&
                    (std::strcmp(argv[2], "up") == 0 || std::strcmp(argv[2], "down") == 0);
    if (!ok) {
        std::fputs("usage: engine_probe zoom-step STEP SCALE up|down\n", stderr);
        return exitUsage;
    }
    const bool up = std::strcmp(argv[2], "up") == 0;
    // Seventeen significant digits let the printed double read back as the same value; the range
    // check on STEP makes the cast lossless.
    std::printf("%.17g\n", JQ::nextZoomFactor(scale, up, static_cast<int32_t>(step)));
    return exitOk;
}

}  // namespace engine_probe
