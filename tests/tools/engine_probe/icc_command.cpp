// engine_probe icc: what the reader makes of a profile, and its transforms to and from XYZ.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/color/icc/icc_profile.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

// Codes outside the three known classes print as "?", so an unusual profile still gets a complete
// report.
const char* className(int32_t code) {
    switch (code) {
        case JQ::iccMonitor:
            return "monitor";
        case JQ::iccPrinter:
            return "printer";
        case JQ::iccScanner:
            return "scanner";
        default:
            return "?";
    }
}

// Hands back exitUsage so that a caller can print the message and leave in a single return
// statement.
int usage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe icc: %s\n"
                 "usage: engine_probe icc PROFILE info\n"
                 "       engine_probe icc PROFILE to-xyz|from-xyz [intent=N]\n",
                 why);
    return exitUsage;
}

int refused(const char* path, const char* what) {
    std::fprintf(stderr, "%s: %s\n", path, what);
    return exitRefused;
}

// The load serves as a gate: a profile the reader refuses prints nothing on stdout. The printed
// values come from two further reads by path, probeIccProfile and readIccDescription, not from the
// loaded object.
int info(const char* path) {
    JQ::IccProfile profile;
    if (!profile.load(path, JQ::iccChooseIntent)) return refused(path, "profile refused");
    JQ::IccProfileInfo i;
    JQ::probeIccProfile(path, i);
    const auto text = JQ::readIccDescription(path);
    std::printf("class %s\nspace %s\npcs %s\nusable %d\n", className(i.deviceClass),
                i.colorSpace == JQ::iccSpaceCmyk ? "CMYK" : "RGB",
                i.connectionSpace == JQ::iccPcsLab ? "Lab" : "XYZ", i.usable ? 1 : 0);
    std::printf("perceptual %d\nrelative %d\nsaturation %d\nabsolute %d\ngamut %d\n", i.perceptual,
                i.relativeColorimetric, i.saturation, i.absoluteColorimetric, i.gamut);
    // A null description prints as an empty one, which keeps the line present for whoever parses
    // the output.
    std::printf("description %s\n", text ? text.get() : "");
    return exitOk;
}

int toXyz(const char* path, const JQ::IccProfile& profile) {
    // The same count sets how many words a line needs and, further down, which transform runs:
    // four values go to cmykToXyz, three to transform16.
    const size_t channels = profile.colorSpace == JQ::iccSpaceCmyk ? 4 : 3;
    std::vector<std::string> words;
    for (int line = 0; nextLine(words, line);) {
        long v[4] = {};
        bool ok = words.size() == channels;
        // The word count is tested first, so words[c] stays in range, and the loop stops at the
        // first bad value. For an RGB profile "0 65535 12" passes, while "0 65536 12" and "0 12"
        // end the run.
        for (size_t c = 0; ok && c < channels; ++c) ok = parseInt(words[c], 0, 65535, v[c]);
        if (!ok) {
            std::fprintf(stderr, "line %d: want %zu values 0..65535\n", line, channels);
            return exitUsage;
        }
        double x = 0, y = 0, z = 0;
        const bool done = channels == 4 ? profile.cmykToXyz(v[0], v[1], v[2], v[3], &x, &y, &z)
                                        : profile.transform16(v[0], v[1], v[2], &x, &y, &z);
        // Results are printed as they are computed, so a refusal here comes after the output of
        // the earlier lines.
        if (!done) return refused(path, "no transform to XYZ");
        std::printf("%.6f %.6f %.6f\n", x, y, z);
    }
    return exitOk;
}

int fromXyz(const char* path, const JQ::IccProfile& profile) {
    const bool cmyk = profile.colorSpace == JQ::iccSpaceCmyk;
    std::vector<std::string> words;
    for (int line = 0; nextLine(words, line);) {
        double xyz[3];
        bool ok = words.size() == 3;
        for (size_t c = 0; ok && c < 3; ++c) ok = parseDouble(words[c], xyz[c]);
        if (!ok) {
            std::fprintf(stderr, "line %d: want X Y Z\n", line);
            return exitUsage;
        }
        // The RGB branch fills three of the four slots.
        uint16_t d[4] = {};
        const bool done =
            cmyk ? profile.xyzToCmyk(xyz[0], xyz[1], xyz[2], &d[0], &d[1], &d[2], &d[3])
                 : profile.xyzToRgb(xyz[0], xyz[1], xyz[2], &d[0], &d[1], &d[2]);
        if (!done) return refused(path, "no transform from XYZ");
        if (cmyk)
            std::printf("%u %u %u %u\n", d[0], d[1], d[2], d[3]);
        else
            std::printf("%u %u %u\n", d[0], d[1], d[2]);
    }
    return exitOk;
}

}  // namespace

int iccCommand(int argc, char** argv) {
    if (argc < 2) return usage("a profile and an action are needed");
    const char* path = argv[0];
    const std::string action = argv[1];
    long intent = JQ::iccChooseIntent;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        // rfind with position 0 matches only a prefix, and substr(7) drops "intent=", so
        // "intent=2" stores 2. When the option is repeated the last value wins.
        if (option.rfind("intent=", 0) != 0 || !parseInt(option.substr(7), -1, 3, intent))
            return usage("options: intent=N with N from -1 to 3");
    }
    if (action != "info" && action != "to-xyz" && action != "from-xyz")
        return usage("actions: info, to-xyz, from-xyz");
    if (action == "info" && argc > 2) return usage("info takes no options");
    // Opens the file once in advance so that an unreadable path gives the system's reason and
    // exitUsage, while a file that opens but does not load gives exitRefused.
    if (!JQ::IccFileSource(path).isOpen()) {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
        return exitUsage;
    }
    if (action == "info") return info(path);
    JQ::IccProfile profile;
    // The chosen intent is fixed at load time, so all the lines read from stdin afterwards go
    // through the same one.
    if (!profile.load(path, static_cast<int32_t>(intent))) return refused(path, "profile refused");
    return action == "to-xyz" ? toXyz(path, profile) : fromXyz(path, profile);
}

}  // namespace engine_probe
