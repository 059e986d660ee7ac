// engine_probe color: the colour-matching lookups on stdin lines of 16-bit values.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/color/matching/color_lookups.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"

namespace engine_probe {

namespace {

namespace cmm = JQ::cmm;

// One conversion: how many values a line holds, and what it prints for them.
struct Conversion {
    const char* name;
    // A line with any other number of values is an error. The largest count in the table is 4,
    // which is the size of the array colorCommand passes in.
    size_t inputs;
    // A plain function pointer, so the table can be constexpr; each function prints its own result
    // line.
    void (*run)(const uint16_t* in);
};

void printValues(const uint16_t* v, int count) {
    for (int i = 0; i < count; ++i) std::printf(i ? " %u" : "%u", v[i]);
    std::printf("\n");
}

// The lookup is a template argument, so each one yields a separate function with the signature the
// table needs.
template <void (*toCmyk)(uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*, uint16_t*, uint16_t*)>
void rgbToCmyk(const uint16_t* in) {
    uint16_t out[4];
    toCmyk(in[0], in[1], in[2], &out[0], &out[1], &out[2], &out[3]);
    printValues(out, 4);
}

template <void (*toRgb)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t*, uint16_t*, uint16_t*)>
void cmykToRgb(const uint16_t* in) {
    uint16_t out[3];
    toRgb(in[0], in[1], in[2], in[3], &out[0], &out[1], &out[2]);
    printValues(out, 3);
}

template <void (*match)(uint16_t*, uint16_t*, uint16_t*)>
void rgbToRgb(const uint16_t* in) {
    // The match functions change their arguments in place, so they work on a copy of the read-only
    // input.
    uint16_t out[3] = {in[0], in[1], in[2]};
    match(&out[0], &out[1], &out[2]);
    printValues(out, 3);
}

// The interpolated round-trip error, then 1 inside the printable gamut or 0 outside.
void gamut(const uint16_t* in) {
    std::printf("%u %d\n", cmm::rgbGamutError16(in[0], in[1], in[2]),
                cmm::isInCmykGamut(in[0], in[1], in[2]) ? 1 : 0);
}

constexpr Conversion kConversions[] = {
    {"rgb2cmyk", 3, rgbToCmyk<cmm::rgbToCmyk16>},
    {"rgb2cmyk-fine", 3, rgbToCmyk<cmm::rgbToCmyk16Fine>},
    {"cmyk2rgb", 4, cmykToRgb<cmm::cmykToRgb16>},
    {"cmyk2rgb-fine", 4, cmykToRgb<cmm::cmykToRgb16Fine>},
    {"match3", 3, rgbToRgb<cmm::matchRgbTable3>},
    {"match5", 3, rgbToRgb<cmm::matchRgbTable5>},
    {"match7", 3, rgbToRgb<cmm::matchRgbTable7>},
    {"match6-fine", 3, rgbToRgb<cmm::matchRgbTable6Fine>},
    {"match7-fine", 3, rgbToRgb<cmm::matchRgbTable7Fine>},
    {"gamut", 3, gamut},
};

int colorUsage(const char* why) {
    std::fprintf(
        stderr,
        "engine_probe color: %s\n"
        "usage: engine_probe color CONV [cmm=F.ycm]   (values on stdin, one colour a line)\n"
        "       CONV: rgb2cmyk[-fine] cmyk2rgb[-fine] match3 match5 match7 match6-fine "
        "match7-fine gamut\n",
        why);
    return exitUsage;
}

}  // namespace

// Finds the conversion by name, installs the tables, then answers stdin line by line, one output
// line for each input line.
int colorCommand(int argc, char** argv) {
    if (argc < 1) return colorUsage("a conversion is needed");
    const Conversion* conversion = nullptr;
    for (const Conversion& c : kConversions)
        if (std::strcmp(argv[0], c.name) == 0) conversion = &c;
    if (!conversion) return colorUsage("unknown conversion");
    const char* cmmPath = nullptr;
    // An argument other than cmm= is refused; if cmm= is repeated, the last one counts.
    for (int i = 1; i < argc; ++i)
        if (!(cmmPath = optionValue(argv[i], "cmm"))) return colorUsage("options: cmm=F.ycm");
    // The path is still null without cmm=, which leaves the choice of tables to
    // installProbeTables.
    if (const int status = installProbeTables(cmmPath); status != exitOk) return status;

    std::vector<std::string> words;
    for (int line = 0; nextLine(words, line);) {
        // Cleared for each line, so no value carries over from the line before.
        uint16_t in[4] = {};
        bool ok = words.size() == conversion->inputs;
        // Stops at the first bad word; a wrong count skips the loop and reaches the same error.
        for (size_t c = 0; ok && c < conversion->inputs; ++c) {
            long v = 0;
            ok = parseInt(words[c], 0, 65535, v);
            in[c] = static_cast<uint16_t>(v);
        }
        if (!ok) {
            // Results for earlier lines have already been printed, so a failing run can still
            // leave partial output.
            std::fprintf(stderr, "line %d: want %zu values 0..65535\n", line, conversion->inputs);
            return exitUsage;
        }
        conversion->run(in);
    }
    return exitOk;
}

}  // namespace engine_probe
