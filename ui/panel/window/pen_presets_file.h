#pragma once
// The shut-down save of the pen presets: written beside the file under a temporary name and
// renamed over it only when complete, so a failed write leaves the presets of the last good
// save in place.

#include <filesystem>

namespace JQ {
struct PenPresetLists;
}

// Saves the lists as envFolder/PenBrush.dat; false (the old file untouched) on any failure.
bool savePenPresetsReplacing(JQ::PenPresetLists& lists, const std::filesystem::path& envFolder);
