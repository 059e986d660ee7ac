// engine_probe fractal: iteration counts over a size x size square as a 16-bit grey PAM, walked
// block by block as the full render does (row 0 at yMin); with a colouring, the final render's
// RGB picture of a size x size document instead.
#include "tests/tools/engine_probe/fractal_command.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/gradation_command.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/fractal/fractal_colour.h"
#include "tools/params/fractal/fractal_params.h"
#include "tools/params/fractal/fractal_render.h"

namespace engine_probe {

namespace {

// Reads exactly count comma-separated numbers. Too few make a getline or parse fail, and the
// closing getline must find nothing more, so "1,2,3" is refused for a count of 2. Values read
// before a failure are already in out.
bool fractalParseReals(const std::string& text, double* out, int count) {
    std::stringstream list(text);
    std::string field;
    for (int i = 0; i < count; ++i) {
        if (!std::getline(list, field, ',') || !parseDouble(field, out[i])) return false;
    }
    return !std::getline(list, field, ',');
}

// "R,G,B/R,G,B" (16-bit words) into color1 and color2, opaque.
bool fractalParseColourPair(const std::string& text, JQ::FractalColor16 (&out)[2]) {
    std::stringstream list(text);
    std::string colour;
    // The array reference fixes the number of colours at two. Each is cut out at the slash first
    // and then split at its commas, so "65535,0,0/0,0,65535" gives red and then blue, and a fourth
    // component in either one is refused below.
    for (JQ::FractalColor16& c : out) {
        if (!std::getline(list, colour, '/')) return false;
        std::stringstream parts(colour);
        std::string field;
        for (int i = 0; i < 3; ++i) {
            long v = 0;
            if (!std::getline(parts, field, ',') || !parseInt(field, 0, 65535, v)) return false;
            c[static_cast<size_t>(i)] = static_cast<uint16_t>(v);
        }
        if (std::getline(parts, field, ',')) return false;
        c[3] = 0xFFFF;
    }
    return !std::getline(list, colour, '/');
}

// The final render of a side x side document, read back as red, green, blue samples.
std::vector<uint16_t> fractalFinalPicture(const JQ::FractalSettings& s,
                                          const JQ::FractalColors& colours, int32_t side) {
    JQ::FractalParams p;
    // The callback turns the count n of a point into its colour, so the choice of colour stays in
    // colorOfPoint and the walk over the picture in renderFull.
    const JQ::FractalPicture pic =
        JQ::renderFull(p, s, side, side, [&](int32_t x, int32_t y, int32_t n) {
            return JQ::colorOfPoint(s, colours, side, x, y, n);
        });
    std::vector<uint16_t> samples;
    // At the largest side the command accepts, 4096, this is 50331648 samples, so reserving once
    // spares repeated copying of a large buffer.
    samples.reserve(static_cast<size_t>(side) * static_cast<size_t>(side) * 3);
    std::vector<uint16_t> red(static_cast<size_t>(side)), green(red.size()), blue(red.size());
    // These pointers go into the three row buffers, which are refilled for each row and must not
    // be resized while the loop runs.
    uint16_t* rows[3] = {red.data(), green.data(), blue.data()};
    for (int32_t r = 0; r < side; ++r) {
        pic.layer->getRowChecked({0, r}, side, rows);
        // The layer delivers separate planes, but writePam16 wants red, green and blue side by
        // side for each pixel.
        for (size_t i = 0; i < red.size(); ++i) {
            samples.push_back(red[i]);
            samples.push_back(green[i]);
            samples.push_back(blue[i]);
        }
    }
    return samples;
}

}  // namespace

// Options may come in any order, and an argument that matches none of them is taken as the output
// path. argv must start at the first option, because a command word left in front would be taken
// for that path.
int fractalCommand(int argc, char** argv) {
    JQ::FractalSettings s;
    // kind starts at -1 to mark it as not given, which the check after the loop turns into the
    // usage text. The other values are defaults that can stand.
    long kind = -1, max = 100, size = 100, coloring = -1, step = 50;
    JQ::FractalColor16 pair[2] = {{0, 0, 0, 0xFFFF}, {0, 0, 0, 0xFFFF}};
    bool coloured = false, wrong = false;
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
        } else if (const char* v = optionValue(argv[i], "coloring")) {
            wrong |= !parseInt(v, 0, 9, coloring);
            coloured = true;
        } else if (const char* v = optionValue(argv[i], "step")) {
            wrong |= !parseInt(v, 1, 99, step);
            coloured = true;
        } else if (const char* v = optionValue(argv[i], "colors")) {
            wrong |= !fractalParseColourPair(v, pair);
            coloured = true;
        } else {
            // A second bare argument is an error, which also catches a misspelt option given along
            // with the path.
            wrong |= out != nullptr;
            out = argv[i];
        }
    }
    if (!out || wrong || kind < 0) {
        std::fputs(
            "usage: engine_probe fractal kind=K window=X0,X1,Y0,Y1 [k=RE,IM] [max=N] "
            "[size=N] [coloring=0..9] [step=1..99] [colors=R,G,B/R,G,B] OUT.pam\n",
            stderr);
        return exitUsage;
    }
    s.kind = static_cast<int32_t>(kind);
    s.maxIterations = static_cast<int32_t>(max);
    if (coloured) {
        // step= or colors= alone also selects the coloured picture; coloring is then still -1 and
        // is raised to 0 here.
        s.coloring = static_cast<int32_t>(std::max(coloring, 0L));
        s.colorStep = static_cast<int32_t>(step);
        JQ::FractalColors colours;
        colours.setColors(pair[0], pair[1]);
        const int32_t side = static_cast<int32_t>(size);
        return writePam16(out, side, side, 3, fractalFinalPicture(s, colours, side)) ? exitOk
                                                                                     : exitUsage;
    }
    JQ::FractalParams p;
    p.width = p.height = static_cast<int32_t>(size);
    p.size = static_cast<double>(size);
    // With blocks of one pixel, each step of the loop below yields the count of a single pixel, as
    // the size x size grey picture needs. The geometry is filled in before beginRender starts the
    // walk.
    p.blockSize = 1;
    p.beginRender(s);
    std::vector<uint16_t> counts;
    counts.reserve(static_cast<size_t>(size * size));
    while (p.rowsLeft != 0) {
        // The count belongs to the current block, so it is taken before advancing. max= stops at
        // 65535, so a count up to that maximum fits the 16-bit sample.
        counts.push_back(static_cast<uint16_t>(p.iterateKind()));
        p.advanceBlock();
    }
    return writePam16(out, p.width, p.height, 1, counts) ? exitOk : exitUsage;
}

}  // namespace engine_probe
