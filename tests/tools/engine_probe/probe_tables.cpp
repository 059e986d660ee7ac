#include "tests/tools/engine_probe/probe_tables.h"

#include <cstdio>

#include "engine/color/matching/cmm_install.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "tests/tools/engine_probe/engine_probe.h"

namespace engine_probe {

void readDefaultTables(JQ::ColorMatchTables& tables) {
    if (!tables.read((JQ::cmmEnvFolder() / "defaultCMM.ycm").c_str()))
        JQ::fillDefaultColorMatchTables(tables);
}

int installProbeTables(const char* cmmPath) {
    JQ::installColorMatchServices();
    if (cmmPath) {
        if (!JQ::installColorMatchFile(cmmPath)) {
            std::fprintf(stderr, "%s: not a readable colour-matching table file\n", cmmPath);
            return exitUsage;
        }
        return exitOk;
    }
    if (JQ::installStartupColorMatchTables("defaultCMM.ycm")) return exitOk;
    JQ::ColorMatchTables tables;
    JQ::fillDefaultColorMatchTables(tables);
    JQ::cmm::initColorMatchTables(tables);
    return exitOk;
}

}  // namespace engine_probe
