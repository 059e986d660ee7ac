#pragma once
// The Filter menu's plug-in items (35201 + entry index): the image-filter plug-in the application
// found at that index runs at once on the view's target with the drawing colours as its paints,
// as one undo step, with the document busy meanwhile. Not recorded; the repeat command keeps the
// last filter command it had.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/filter/plugin/scan/plugin_folder_scan.h"

class CZudView;

inline constexpr int32_t kPluginFilterFirstCommand = 35201;
inline constexpr int32_t kPluginFilterLastCommand = 35900;

// The application's plug-in entry of an index, or none; the program installs it with the list it
// scanned at start-up (tests install their own).
using PluginEntryLookup = std::function<std::optional<PluginEntry>(int32_t index)>;
void installPluginEntryLookup(PluginEntryLookup lookup);
bool pluginEntryLookupInstalled();

// Enabled on a document that is not busy, for an index with an entry.
bool pluginFilterApplies(CZudView& view, int32_t commandId);
// Runs the entry of the command's index; true when the plug-in ran (its own error or cancel
// included), false when nothing could run.
bool runPluginFilter(CZudView& view, int32_t commandId);
