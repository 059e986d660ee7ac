// engine_probe fractal: iteration counts over a size x size square as a 16-bit grey PAM, walked
// block by block as the full render does (row 0 at yMin).
#include "tests/tools/engine_probe/fractal_command.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/gradation_command.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/fractal/fractal_params.h"

namespace engine_probe {

namespace {

bool fractalParseReals(const std::string& text, double* out, int count) {
    std::stringstream list(text);
    std::string field;
    for (int i = 0; i < count; ++i) {
        if (!std::getline(list, field, ',') || !parseDouble(field, out[i])) return false;
    }
    return !std::getline(list, field, ',');
}

}  // namespace

int fractalCommand(int argc, char** argv) {
    JQ::FractalSettings s;
    long kind = -1, max = 100, size = 100;
    bool wrong = false;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "kind")) {
            wrong |= !parseInt(v, 0, 6, kind);
        } else if (const char* v = optionValue(argv[i], "window")) {
            double w[4];
            wrong |= !fractalParseReals(v, w, 4);
            s.xMin = w[0], s.xMax = w[1], s.yMin = w[2], s.yMax = w[3];
        } else if (const char* v = optionValue(argv[i], "k")) {
            double k[2];
            wrong |= !fractalParseReals(v, k, 2);
            s.kRe = k[0], s.kIm = k[1];
        } else if (const char* v = optionValue(argv[i], "max")) {
            wrong |= !parseInt(v, 0, 65535, max);
        } else if (const char* v = optionValue(argv[i], "size")) {
            wrong |= !parseInt(v, 1, 4096, size);
        } else {
            wrong |= out != nullptr;
            out = argv[i];
        }
    }
    if (!out || wrong || kind < 0) {
        std::fputs(
            "usage: engine_probe fractal kind=K window=X0,X1,Y0,Y1 [k=RE,IM] [max=N] "
            "[size=N] OUT.pam\n",
            stderr);
        return exitUsage;
    }
    s.kind = static_cast<int32_t>(kind);
    s.maxIterations = static_cast<int32_t>(max);
    JQ::FractalParams p;
    p.width = p.height = static_cast<int32_t>(size);
    p.size = static_cast<double>(size);
    p.blockSize = 1;
    p.beginRender(s);
    std::vector<uint16_t> counts;
    counts.reserve(static_cast<size_t>(size * size));
    while (p.rowsLeft != 0) {
        counts.push_back(static_cast<uint16_t>(p.iterateKind()));
        p.advanceBlock();
    }
    return writePam16(out, p.width, p.height, 1, counts) ? exitOk : exitUsage;
}

}  // namespace engine_probe
