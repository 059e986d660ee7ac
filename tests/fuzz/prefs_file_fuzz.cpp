// Fuzz target of the preference settings file: the input is the user's Lumicraft.ini, read
// through the settings store into the preferences and pushed into stand-in targets. Folder texts
// stay within their fields or keep their defaults.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/env/program_folder.h"
#include "app/prefs/zud_regist.h"
#include "fuzz_temp_folder.h"
#include "platform/settings/user_settings.h"

namespace {

namespace fs = std::filesystem;

struct NullTargets : RegistTargets {
    int32_t screenDepth() override { return 32; }
    void setDisplayDither(int32_t) override {}
    void setDisplayAltConversion(int32_t) override {}
    void applyToViews(int32_t, int32_t, const ColorSpec&) override {}
    void setMoveMode(int32_t) override {}
    void setDisplayCacheSize(int32_t) override {}
    void setDrawCacheSize(int32_t) override {}
    void applyBoxOrder(const std::vector<int32_t>&) override {}
    void setPenOptions(bool, bool) override {}
};

// The settings file in a folder of this process's own; Qt settles the folder once per process.
const fs::path& settingsFile() {
    static const FuzzTempFolder home("prefs_fuzz");
    static const fs::path file = [] {
        fs::create_directories(home.path() / "Corvane");
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        return home.path() / "Corvane" / "Lumicraft.ini";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& file = settingsFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The store reads a file again only when its size or time changed: each input gets a time
    // of its own.
    static time_t stamp = 1000000000;
    ++stamp;
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    utimensat(AT_FDCWD, file.c_str(), times, 0);

    CZudRegist regist;
    regist.read(platform::UserSettings());
    // A folder text is the file's (within its field) or the default.
    static const std::string program = getProgramFolder().string();
    for (const std::string* text :
         {&regist.loadDirName, &regist.saveDirName, &regist.pluginDirName1, &regist.pluginDirName2})
        if (text->size() > CZudRegist::kMaxFolderText && *text != program) std::abort();
    NullTargets targets;
    regist.apply(targets);
    return 0;
}
