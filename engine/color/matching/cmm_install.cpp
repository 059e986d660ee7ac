/*
 * Chooses which colour-matching tables the process starts with and hands them to the lookups.
 * Registration sets the service hooks and gives JQGlobal a callback; when it runs, the candidate
 * files are tried in turn and rule-built tables are the last resort. Both routes fill a local
 * ColorMatchTables and end in cmm::initColorMatchTables, and the outcome is kept for later
 * queries.
 */
#include "engine/color/matching/cmm_install.h"

#include <cstdlib>
#include <system_error>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/color/display/display_registry.h"
#include "engine/color/icc/icc_profile_transforms.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"

namespace JQ {

namespace fs = std::filesystem;

namespace {
ColorMatchStartup g_lastStartup;
}

// An empty variable counts as unset. If the program's own path cannot be read, the result is Env
// relative to the working directory.
fs::path cmmEnvFolder() {
    if (const char* env = std::getenv("LUMICRAFT_ENV"); env && *env) return fs::path(env);
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::path("Env");
    return program.parent_path() / "Env";
}

bool installColorMatchFile(const fs::path& file) {
    ColorMatchTables tables;
    if (!tables.read(file.c_str())) return false;
    cmm::initColorMatchTables(tables);
    return true;
}

void installPlainRuleTables() {
    ColorMatchTables tables;
    fillDefaultColorMatchTables(tables);
    cmm::initColorMatchTables(tables);
}

ColorMatchStartup installStartupColorMatchTables(const char* defaultName) {
    const fs::path folder = cmmEnvFolder();
    const fs::path defaultFile =
        folder / (defaultName && *defaultName ? defaultName : "defaultCMM.ycm");
    ColorMatchStartup result;
    // A damaged file is passed over like a missing one; its error stays in the outcome.
    auto tryFile = [](const fs::path& file, int32_t& error) {
        try {
            return installColorMatchFile(file);
        } catch (const Err& e) {
            // Running out of memory says nothing about the file, so it goes to the caller instead
            // of selecting the next source.
            if (e == errMemory) throw;
            error = e;
            return false;
        }
    };
    if (tryFile(folder / "userCMM.ycm", result.userFileError))
        result.source = CmmSource::userFile;
    else if (tryFile(defaultFile, result.defaultFileError))
        result.source = CmmSource::defaultFile;
    else {
        // No table file reads (a new Env folder, a damaged or missing default): the tables the
        // default file is made from, so no lookup ever meets absent tables.
        installPlainRuleTables();
        result.source = CmmSource::plainRules;
    }
    // Not reached when an error propagates, so the previous outcome then stays.
    g_lastStartup = result;
    return result;
}

const ColorMatchStartup& lastColorMatchStartup() {
    return g_lastStartup;
}

// The display hook is called at the end of a table installation, so it has to be set beforehand
// for the views to hear of it.
void installColorMatchServices() {
    setProfileLoader(loadIccProfileTransforms);
    cmm::setDisplayChangeHook(notifyDisplayViews);
}

void registerColorMatchInstaller() {
    installColorMatchServices();
    JQGlobal::setCmmInstaller(
        [](const char* fileName) { installStartupColorMatchTables(fileName); });
}

}  // namespace JQ
