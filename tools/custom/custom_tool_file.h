#pragma once
// The custom tool file (Env/CustomTool.dat, and the default set CustomTool.ini in the same form):
// the Env header with the tag "vqi", the tools, then the panels that hold their buttons.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "tools/custom/custom_tool_chip_command.h"

using CustomToolList = std::vector<std::unique_ptr<CCustomToolChipCommand>>;

// A panel window's id and screen rectangle (right and bottom exclusive).
struct CustomToolPanelRecord {
    int32_t id = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const CustomToolPanelRecord&) const = default;
};

// Counts beyond this are refused before anything is made.
inline constexpr int32_t kMaxCustomTools = 10000;
inline constexpr int32_t kMaxCustomToolPanels = 10000;

// Appends the tools and panels read, each as soon as it is read, so a failure keeps what came
// before it. False for a missing file, a refused header, a bad count or a short or malformed
// record.
bool readCustomToolFile(const std::filesystem::path& path, CustomToolList& tools,
                        std::vector<CustomToolPanelRecord>& panels);
bool readCustomToolBytes(std::span<const uint8_t> bytes, CustomToolList& tools,
                         std::vector<CustomToolPanelRecord>& panels);

// Writes through a temporary file that replaces the old one only once complete, so a failed
// save never leaves a short file behind (every custom tool would be lost at the next start).
bool writeCustomToolFile(const std::filesystem::path& path, const CustomToolList& tools,
                         std::span<const CustomToolPanelRecord> panels);
std::vector<uint8_t> customToolFileBytes(const CustomToolList& tools,
                                         std::span<const CustomToolPanelRecord> panels);

// Moves a panel rectangle back onto a screen of width w and height h (its left and top edges
// never above or left of 0).
CustomToolPanelRecord moveOntoScreen(CustomToolPanelRecord panel, int32_t w, int32_t h);

// A panel id not among `taken`: the wanted one, else the next free one after it.
int32_t uniquePanelId(std::span<const int32_t> taken, int32_t wanted);

// The file, else the defaults read in addition to what the file gave before it failed; panel
// ids of the defaults that clash with ids already read are renumbered, tools and panels alike.
// True when the file read.
bool loadCustomToolSets(const std::filesystem::path& file, const std::filesystem::path& defaults,
                        CustomToolList& tools, std::vector<CustomToolPanelRecord>& panels);
