#pragma once
// The image-filter plug-ins of the user's two plug-in folders (each only when enabled), collected
// once at start-up. An entry's place in the list is its menu identity: entry j has the command
// id 35201 + j.

#include <cstdint>

#include "engine/filter/plugin/scan/plugin_folder_scan.h"

class CZudRegist;

inline constexpr int32_t kFirstPluginCommand = 35201;

// The preferences' two plug-in folders, in order.
std::vector<PluginFolder> pluginFoldersOf(const CZudRegist& regist);

// The plug-in list of the preferences' enabled folders, in list order. Without a reader each file
// is loaded as an image-filter plug-in in its own runner process, so a broken module lists
// nothing and leaves the program running.
std::vector<PluginEntry> scanPlugins(const CZudRegist& regist, const PluginEntryReader& reader);
