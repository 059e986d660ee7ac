// engine_probe transform OP IN.pam OUT.pam: a 16-bit RGB layer with the alpha as its opacity
// plane goes through one geometric transform; the new canvas comes out with its opacity as alpha.
#include "tests/tools/engine_probe/transform_command.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/transform/distortion.h"
#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/rotation.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

// Prints the reason with the usage text and hands back exitUsage, so a caller can refuse its
// arguments in one return statement.
int transformUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe transform: %s\n"
                 "usage: engine_probe transform OP IN.pam OUT.pam\n"
                 "       OP: mirror-tb, mirror-lr, turn:N, rotate:DEG[:nearest],\n"
                 "           distort:x0,y0,x1,y1,x2,y2,x3,y3\n",
                 why);
    return exitUsage;
}

// Filled by parseOperation and read by transformLayer. The kind decides which other fields count:
// turns for turn, degrees and nearest for rotate, quad for distort; the two mirrors need none.
struct Operation {
    enum Kind { mirrorTopBottom, mirrorLeftRight, turn, rotate, distort } kind = turn;
    long turns = 0;
    double degrees = 0;
    bool nearest = false;
    JQ::Quad quad{};
};

// The numbers of "a,b,c" into out; false unless every field is a number.
bool parseNumbers(const std::string& text, std::vector<double>& out) {
    size_t start = 0;
    while (true) {
        // For "1,2" the first pass takes one character and the second starts at 2, where find
        // gives npos. npos minus start is still longer than the rest of the text, so substr stops
        // at its end.
        const size_t comma = text.find(',', start);
        double v = 0;
        if (!parseDouble(text.substr(start, comma - start), v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// A prefix is matched with rfind at position 0, which looks only at the start of the text. On
// false, out may already hold a kind or some corners, so the caller must not use it.
bool parseOperation(const std::string& op, Operation& out) {
    if (op == "mirror-tb") return out.kind = Operation::mirrorTopBottom, true;
    if (op == "mirror-lr") return out.kind = Operation::mirrorLeftRight, true;
    if (op.rfind("turn:", 0) == 0) {
        out.kind = Operation::turn;
        return parseInt(op.substr(5), -1000000, 1000000, out.turns);
    }
    if (op.rfind("rotate:", 0) == 0) {
        out.kind = Operation::rotate;
        std::string angle = op.substr(7);
        const size_t colon = angle.find(':');
        if (colon != std::string::npos) {
            // For "rotate:30:nearest" the angle text is "30:nearest" with the colon at 2. The part
            // after the colon must be exactly "nearest", and the resize then leaves "30" for
            // parseDouble.
            if (angle.substr(colon + 1) != "nearest") return false;
            out.nearest = true;
            angle.resize(colon);
        }
        return parseDouble(angle, out.degrees) && std::isfinite(out.degrees);
    }
    if (op.rfind("distort:", 0) == 0) {
        out.kind = Operation::distort;
        std::vector<double> v;
        // Eight numbers make four x,y corners: v[2 * i] and v[2 * i + 1] become quad[i], so the
        // fifth and sixth numbers are quad[2].
        if (!parseNumbers(op.substr(8), v) || v.size() != 8) return false;
        for (int i = 0; i < 4; ++i) {
            // This must come before the size test: a NaN compares false with 65535 and would pass
            // there.
            if (!std::isfinite(v[2 * i]) || !std::isfinite(v[2 * i + 1])) return false;
            if (std::fabs(v[2 * i]) > 65535 || std::fabs(v[2 * i + 1]) > 65535) return false;
            out.quad[i] = {float(v[2 * i]), float(v[2 * i + 1])};
        }
        return true;
    }
    return false;
}

// The layer from the PAM; null (with the message printed) on a read error.
std::unique_ptr<JQ::FBitmap> readLayer(PamReader& in, const char* path) {
    // Relies on the caller having checked for four samples a pixel and a MAXVAL of 255 or 65535.
    const PamHeader& h = in.header();
    auto layer = std::make_unique<JQ::FBitmapRGB>(h.width, h.height, 0, 16, true);
    layer->newOpeque(0, 16);
    // Multiplying by 257 repeats the byte in both halves, so 8-bit samples fill the 16-bit range
    // exactly: 255 becomes 65535 and 128 becomes 32896.
    const int widen = h.maxval == 255 ? 257 : 1;
    // One row, held as four runs of width samples: red, green, blue, alpha. The pointers below
    // lead into this vector, so it must not be resized while they are in use.
    std::vector<uint16_t> samples(size_t(h.width) * 4);
    uint16_t* rows[3] = {samples.data(), samples.data() + h.width, samples.data() + 2 * h.width};
    uint16_t* alpha[1] = {samples.data() + 3 * size_t(h.width)};
    for (int y = 0; y < h.height; ++y) {
        const std::span<const uint16_t> row = in.row(y);
        if (row.empty()) {
            std::fprintf(stderr, "%s: read error\n", path);
            return nullptr;
        }
        // Turns interleaved pixels into the four runs: at width 10, blue (c = 2) of pixel 3 moves
        // from row[14] to samples[23].
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 4; ++c)
                samples[size_t(c) * h.width + x] =
                    static_cast<uint16_t>(row[size_t(x) * 4 + c] * widen);
        layer->putRow({0, y}, h.width, rows, false);
        layer->opequePlane->putRow({0, y}, h.width, alpha, false);
    }
    return layer;
}

// The reverse of readLayer. The size comes from the layer handed in, as a transformed canvas can
// differ in size from the input picture.
int writeLayer(JQ::FBitmap& layer, const char* path) {
    PamHeader header;
    header.width = layer.width;
    header.height = layer.height;
    header.maxval = 65535;
    PamWriter out;
    if (!out.create(path, header)) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return exitUsage;
    }
    const int w = layer.width;
    std::vector<uint16_t> samples(size_t(w) * 4);
    uint16_t* rows[3] = {samples.data(), samples.data() + w, samples.data() + 2 * w};
    std::vector<uint8_t> bytes(size_t(w) * 8);
    for (int y = 0; y < layer.height; ++y) {
        // The buffer serves every row, so it is cleared first; a sample the two reads below left
        // unwritten would otherwise repeat the row above.
        std::fill(samples.begin(), samples.end(), uint16_t{0});
        layer.getRowChecked({0, y}, w, rows);
        layer.getOpequeRow({0, y}, w, samples.data() + 3 * size_t(w));
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const uint16_t v = samples[size_t(c) * w + x];
                // PAM stores 16-bit samples high byte first: 0x1234 goes out as 0x12, 0x34.
                bytes[size_t(x) * 8 + c * 2] = static_cast<uint8_t>(v >> 8);
                bytes[size_t(x) * 8 + c * 2 + 1] = static_cast<uint8_t>(v);
            }
        }
        if (!out.put(0, y, bytes)) {
            std::fprintf(stderr, "%s: cannot write\n", path);
            return exitUsage;
        }
    }
    if (!out.finish()) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return exitUsage;
    }
    return exitOk;
}

// Takes over the layer. A mirror changes it in place and returns the same object; the other
// operations return the engine's new canvas, and the input is freed on return. A null canvas is
// passed on for the caller to report.
std::unique_ptr<JQ::FBitmap> transformLayer(std::unique_ptr<JQ::FBitmap> layer,
                                            const Operation& op) {
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
    switch (op.kind) {
        case Operation::mirrorTopBottom:
        case Operation::mirrorLeftRight:
            JQ::mirror(*layer, op.kind == Operation::mirrorTopBottom,
                       op.kind == Operation::mirrorLeftRight, true);
            return layer;
        case Operation::turn:
            // The remainder keeps the sign of turns, so the engine gets -3 to 3: 5 becomes 1 and
            // -5 becomes -1.
            return JQ::createRotated90(*layer, int32_t(op.turns % 4), true);
        case Operation::rotate: {
            const double r = op.degrees * kRadiansPerDegree;
            // The engine takes the sine and cosine rather than the angle. These are rounded
            // values: at 90 degrees the cosine comes out tiny but not exactly 0.
            return JQ::createRotated(*layer, float(std::sin(r)), float(std::cos(r)), true,
                                     op.nearest, nullptr);
        }
        case Operation::distort:
            return JQ::createDistorted(*layer, op.quad, true, false, nullptr);
    }
    return nullptr;
}

}  // namespace

// argv[0] is the operation, not a program name. OUT is created only in the last step, so a bad
// operation, an unreadable input or a failed transform leaves an existing file untouched.
int transformCommand(int argc, char** argv) {
    if (argc != 3) return transformUsage("an operation and two files are needed");
    Operation op;
    if (!parseOperation(argv[0], op)) return transformUsage("unknown operation");
    PamReader in;
    std::string error;
    if (!in.open(argv[1], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return exitUsage;
    }
    const PamHeader& h = in.header();
    // readLayer depends on this test: it steps four samples per pixel and scales only for MAXVAL
    // 255, so samples of another range would be stored unscaled.
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA" || (h.maxval != 255 && h.maxval != 65535)) {
        std::fprintf(stderr, "%s: want TUPLTYPE RGB_ALPHA at MAXVAL 255 or 65535\n", argv[1]);
        return exitUsage;
    }
    std::unique_ptr<JQ::FBitmap> layer = readLayer(in, argv[1]);
    if (!layer) return exitUsage;
    std::unique_ptr<JQ::FBitmap> result = transformLayer(std::move(layer), op);
    if (!result) {
        std::fprintf(stderr, "engine_probe transform: the engine made no canvas\n");
        return exitUsage;
    }
    return writeLayer(*result, argv[2]);
}

}  // namespace engine_probe
