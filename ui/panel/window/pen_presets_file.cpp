#include "ui/panel/window/pen_presets_file.h"

#include <system_error>

#include "tools/params/presets/pen_presets.h"

bool savePenPresetsReplacing(JQ::PenPresetLists& lists, const std::filesystem::path& envFolder) {
    const std::filesystem::path target = envFolder / JQ::kPenPresetFileName;
    std::filesystem::path partial = target;
    partial += ".partial";
    std::error_code error;
    if (!JQ::savePenPresets(lists, partial)) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}
