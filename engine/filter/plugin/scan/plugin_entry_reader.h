#pragma once
// The filter entries of one plug-in file, read by loading it as an image-filter plug-in in a
// runner process of its own and releasing it at once: a module that crashes while loading, or
// whose runner fails, lists nothing.

#include "engine/filter/plugin/scan/plugin_folder_scan.h"

namespace JQ::Pinsel {

std::vector<PluginEntryText> readPluginEntriesThroughRunner(const std::filesystem::path& path);

}  // namespace JQ::Pinsel
