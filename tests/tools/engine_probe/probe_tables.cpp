/*
 * Loads colour-matching tables for the probe, either into a caller's object or as the installed
 * set.
 */
#include "tests/tools/engine_probe/probe_tables.h"

#include <cstdio>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "tests/tools/engine_probe/engine_probe.h"

namespace engine_probe {

void readDefaultTables(JQ::ColorMatchTables& tables) {
    try {
        // A false return and a JQ::Err are treated alike: both lead to the built-in tables.
        if (tables.read((JQ::cmmEnvFolder() / "defaultCMM.ycm").c_str())) return;
    } catch (const JQ::Err&) {
    }
    JQ::fillDefaultColorMatchTables(tables);
}

int installProbeTables(const char* cmmPath) {
    // Runs before either way of installing tables.
    JQ::installColorMatchServices();
    if (cmmPath) {
        bool installed = false;
        try {
            installed = JQ::installColorMatchFile(cmmPath);
        } catch (const JQ::Err&) {
        }
        // A named file that fails is an error, with no fallback to the start-up tables.
        if (!installed) {
            std::fprintf(stderr, "%s: not a readable colour-matching table file\n", cmmPath);
            return exitUsage;
        }
        return exitOk;
    }
    JQ::installStartupColorMatchTables("defaultCMM.ycm");
    return exitOk;
}

}  // namespace engine_probe
