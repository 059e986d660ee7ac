#include "engine/color/matching/cmm_install.h"

#include <cstdlib>
#include <system_error>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/color/display/display_registry.h"
#include "engine/color/icc/icc_profile_transforms.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"

namespace JQ {

namespace fs = std::filesystem;

fs::path cmmEnvFolder() {
    if (const char* env = std::getenv("LUMICRAFT_ENV"); env && *env) return fs::path(env);
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::path("Env");
    return program.parent_path() / "Env";
}

bool installColorMatchFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    ColorMatchTables tables;
    if (!tables.read(file.c_str())) return false;
    cmm::initColorMatchTables(tables);
    return true;
}

bool installStartupColorMatchTables(const char* defaultName) {
    const fs::path folder = cmmEnvFolder();
    if (installColorMatchFile(folder / "userCMM.ycm")) return true;
    // A user file that is missing, a folder or malformed gives way to the default table.
    return installColorMatchFile(folder /
                                 (defaultName && *defaultName ? defaultName : "defaultCMM.ycm"));
}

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
