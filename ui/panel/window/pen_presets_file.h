#pragma once
// The pen presets' file at start and at shut-down: Env/PenBrush.dat read at start (a damaged file
// kept aside and named to the user, the factory set in its place), and written at shut-down
// through a new file that replaces the old one only when whole, so a failed write leaves the
// presets of the last good save in place.

#include <filesystem>

namespace JQ {
struct PenPresetLists;
class CCommandPanel;
}  // namespace JQ

// Reads envFolder/PenBrush.dat into the panel, else the factory set beside the program; a file
// that is there but does not read is moved aside first. True when the user's file read.
bool loadPenPresetsAtStart(JQ::CCommandPanel& panel, const std::filesystem::path& envFolder,
                           const std::filesystem::path& programFolder);
// Saves the lists as envFolder/PenBrush.dat; false (the old file untouched) on any failure, which
// is noted for the user (end_file_notices).
bool savePenPresetsReplacing(JQ::PenPresetLists& lists, const std::filesystem::path& envFolder);
