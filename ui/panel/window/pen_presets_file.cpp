#include "ui/panel/window/pen_presets_file.h"

#include <system_error>

#include "app/env/damaged_env_files.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/presets/pen_presets.h"
#include "ui/panel/files/end_file_notices.h"

bool loadPenPresetsAtStart(JQ::CCommandPanel& panel, const std::filesystem::path& envFolder,
                           const std::filesystem::path& programFolder) {
    const std::filesystem::path file = envFolder / JQ::kPenPresetFileName;
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(file, ec);
    if (panel.loadStartupPresets(envFolder, programFolder)) return true;
    // The shut-down save writes under the file's name: the damaged file goes out of the way.
    if (present) setDamagedEnvFileAside(file);
    return false;
}

bool savePenPresetsReplacing(JQ::PenPresetLists& lists, const std::filesystem::path& envFolder) {
    // A damaged file that could not be moved aside keeps the user's bytes: nothing over it.
    if (isDamagedEnvFileInPlace(envFolder / JQ::kPenPresetFileName)) return false;
    // The preset file's store replaces the old file only once the new one is whole; the user
    // learns of a failure once the windows are gone.
    if (JQ::saveShutdownPenPresets(lists, envFolder)) return true;
    noteEndFileNotWritten(envFolder / JQ::kPenPresetFileName);
    return false;
}
