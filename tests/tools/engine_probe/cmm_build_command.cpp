// engine_probe cmm-build: colour-matching tables built from ICC profiles over a fallback, written
// as a .ycm file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/icc/icc_profile.h"
#include "engine/color/icc/icc_profile_transforms.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_match_tables.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"

namespace engine_probe {

namespace {

// Turns command-line options into profile settings, checks each named profile, then builds the
// tables over a fallback and writes them. Options are fully parsed and cross-checked before a file
// is opened. The profile checks come after the settings are stored, because the CMYK check needs
// the intent the tables ended up with. Bad arguments and files that cannot be opened or written
// return exitUsage, while a profile the reader rejects returns exitRefused.
int cmmBuildUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe cmm-build: %s\n"
                 "usage: engine_probe cmm-build OUT.ycm [fallback=F.ycm] [monitor=P] "
                 "[scanner=P [linearize=1]] [printer=P] [cmyk=P [intent=N] [threshold=T]]\n",
                 why);
    return exitUsage;
}

// A null path means the option was not given. The strings point into argv and are not copied.
struct BuildOptions {
    const char* fallback = nullptr;
    const char* monitor = nullptr;
    const char* scanner = nullptr;
    const char* printer = nullptr;
    const char* cmyk = nullptr;
    long linearize = 0;
    long intent = -1;
    double threshold = 0.15;
};

// Fills options from name=value arguments; false on anything else.
bool parseOptions(int argc, char** argv, BuildOptions& o, bool& sawCmykOnly) {
    sawCmykOnly = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const char* v = nullptr;
        // optionValue gives null when the name does not match, so the chain stops at the first
        // match. A repeated option overrides the earlier one.
        if ((v = optionValue(arg, "fallback")))
            o.fallback = v;
        else if ((v = optionValue(arg, "monitor")))
            o.monitor = v;
        else if ((v = optionValue(arg, "scanner")))
            o.scanner = v;
        else if ((v = optionValue(arg, "printer")))
            o.printer = v;
        else if ((v = optionValue(arg, "cmyk")))
            o.cmyk = v;
        else if ((v = optionValue(arg, "linearize"))) {
            if (!parseInt(v, 0, 1, o.linearize)) return false;
        } else if ((v = optionValue(arg, "intent"))) {
            if (!parseInt(v, -1, 3, o.intent)) return false;
            // Recorded separately because the value cannot tell: intent=-1 equals the default but
            // still requires cmyk=.
            sawCmykOnly = true;
        } else if ((v = optionValue(arg, "threshold"))) {
            if (!parseDouble(v, o.threshold) || o.threshold < 0 || o.threshold > 1) return false;
            sawCmykOnly = true;
        } else
            return false;
    }
    return true;
}

// exitOk when the profile opens and the reader takes it, else the exit code and a message.
int checkProfile(const char* path, int32_t intent) {
    if (!path) return exitOk;
    // Opened only to tell a missing file, reported with errno, from one that exists but is no
    // usable profile.
    if (FILE* f = std::fopen(path, "rb"))
        std::fclose(f);
    else {
        std::fprintf(stderr, "%s: %s\n", path, std::strerror(errno));
        return exitUsage;
    }
    if (JQ::loadIccProfileTransforms(path, intent)) return exitOk;
    std::fprintf(stderr, "%s: profile refused\n", path);
    return exitRefused;
}

}  // namespace

int cmmBuildCommand(int argc, char** argv) {
    if (argc < 1) return cmmBuildUsage("an output file is needed");
    const char* out = argv[0];
    BuildOptions o;
    bool sawCmykOnly = false;
    if (!parseOptions(argc - 1, argv + 1, o, sawCmykOnly))
        return cmmBuildUsage("unknown or malformed option");
    if (sawCmykOnly && !o.cmyk) return cmmBuildUsage("intent= and threshold= go with cmyk=");
    // linearize=0 is the default and passes without a scanner; only linearize=1 needs one.
    if (o.linearize && !o.scanner) return cmmBuildUsage("linearize= goes with scanner=");

    JQ::ColorMatchTables fallback;
    if (o.fallback) {
        bool read = false;
        // A failed read may return false or throw; both end in the same message, as read stays
        // false.
        try {
            read = fallback.read(o.fallback);
        } catch (const JQ::Err&) {
        }
        if (!read) {
            std::fprintf(stderr, "%s: not a readable colour-matching table file\n", o.fallback);
            return exitUsage;
        }
    } else {
        readDefaultTables(fallback);
    }
    JQ::ColorMatchTables tables;
    // Null paths are passed on for the monitor, scanner and printer. The CMYK setter is called
    // only with a path, so otherwise the intent and threshold keep the tables' own defaults.
    tables.setMonitorProfile(o.monitor);
    tables.setScannerProfile(o.scanner, o.linearize != 0);
    tables.setPrinterProfile(o.printer);
    if (o.cmyk) tables.setCmykProfile(o.cmyk, static_cast<int32_t>(o.intent), o.threshold);
    // The build passes over a profile it cannot read; the probe refuses it first, at the intent
    // the build will use.
    for (const char* path : {o.monitor, o.scanner, o.printer})
        if (const int status = checkProfile(path, JQ::iccChooseIntent); status != exitOk)
            return status;
    // Uses the intent held by the tables, so it must follow setCmykProfile. Without cmyk= the path
    // is null and the check passes.
    if (const int status = checkProfile(o.cmyk, tables.renderingIntent); status != exitOk)
        return status;

    JQ::installColorMatchServices();
    // The build fails when a grid can be filled neither from a profile nor from the fallback, and
    // then no output is written.
    if (!tables.build(&fallback)) return cmmBuildUsage("a grid has neither profile nor fallback");
    if (!tables.write(out)) {
        std::fprintf(stderr, "%s: cannot write\n", out);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
