// engine_probe gradation: the evaluator over a size x size square written as a 16-bit PAM.
#include "tests/tools/engine_probe/gradation_command.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/gradation/tool_gradation.h"

namespace engine_probe {

// The caller must pass width * height * depth samples, as the header is written from the three
// sizes and the data from the vector without comparing them. An existing file is overwritten, and
// a failed write can leave a partial one behind.
bool writePam16(const char* path, int32_t width, int32_t height, int32_t depth,
                const std::vector<uint16_t>& samples) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return false;
    }
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 65535\nTUPLTYPE %s\nENDHDR\n", width,
                 height, depth, depth == 1 ? "GRAYSCALE" : "RGB");
    // PAM stores 16-bit samples with the high byte first, so the bytes are split by hand and do
    // not depend on the machine's byte order: 0x1234 becomes 0x12, 0x34.
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (uint16_t v : samples) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // too, because buffered data may only reach the disk here.
    return std::fclose(f) == 0 && ok;
}

namespace {

// "R,G,B[@POS];..." into stops; false on any malformed field.
bool gradationParseStops(const std::string& text, std::vector<JQ::GradationStop>& stops) {
    // Stops are added to those already in the vector, so a second stops= extends the list. Empty
    // text adds none and still succeeds.
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ';')) {
        JQ::GradationStop stop;
        long position = 0;
        // The position is cut off before the colour is split, or it would cling to the blue field.
        // "65535,0,0@500" gives position 500 and leaves "65535,0,0"; without an @ the position is
        // 0.
        const size_t at = item.find('@');
        if (at != std::string::npos) {
            if (!parseInt(item.substr(at + 1), 0, 1000, position)) return false;
            item.resize(at);
        }
        std::stringstream fields(item);
        std::string field;
        long rgb[3];
        for (long& v : rgb) {
            if (!std::getline(fields, field, ',') || !parseInt(field, 0, 65535, v)) return false;
        }
        if (std::getline(fields, field, ',')) return false;
        stop.red = static_cast<uint16_t>(rgb[0]);
        stop.green = static_cast<uint16_t>(rgb[1]);
        stop.blue = static_cast<uint16_t>(rgb[2]);
        stop.position = static_cast<int32_t>(position);
        stops.push_back(stop);
    }
    return true;
}

}  // namespace

int gradationCommand(int argc, char** argv) {
    JQ::ToolGradation g;
    // A kind of -1 means not given and leads to the usage text.
    long kind = -1, p1 = 0, p2 = 0, size = 100;
    bool wrong = false;
    const char* out = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "kind")) {
            wrong |= !parseInt(v, 0, 10, kind);
        } else if (const char* v = optionValue(argv[i], "stops")) {
            wrong |= !gradationParseStops(v, g.stops);
        } else if (const char* v = optionValue(argv[i], "param1")) {
            wrong |= !parseInt(v, -1000000, 1000000, p1);
        } else if (const char* v = optionValue(argv[i], "param2")) {
            wrong |= !parseInt(v, -1000000, 1000000, p2);
        } else if (const char* v = optionValue(argv[i], "size")) {
            wrong |= !parseInt(v, 1, 4096, size);
        } else {
            // Only one bare argument, the output path, is allowed.
            wrong |= out != nullptr;
            out = argv[i];
        }
    }
    if (!out || wrong || kind < 0) {
        std::fputs(
            "usage: engine_probe gradation kind=K stops=R,G,B[@POS];... [param1=N] "
            "[param2=N] [size=N] OUT.pam\n",
            stderr);
        return exitUsage;
    }
    g.kind = static_cast<int32_t>(kind);
    g.param1 = static_cast<int32_t>(p1);
    g.param2 = static_cast<int32_t>(p2);
    g.width = g.height = static_cast<int32_t>(size);
    std::vector<uint16_t> samples;
    samples.reserve(static_cast<size_t>(size * size * 3));
    // Rows form the outer loop because writePam16 expects the samples row by row. All values of
    // colorAt are pushed, so it has to yield exactly three to match the depth of 3 below.
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            for (uint16_t v : g.colorAt(x, y)) samples.push_back(v);
    return writePam16(out, g.width, g.height, 3, samples) ? exitOk : exitUsage;
}

}  // namespace engine_probe
