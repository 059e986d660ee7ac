/*
 * Turns the stored plug-in preferences into a folder list and scans it with the caller's reader,
 * or through the runner when that is empty.
 */
#include "ui/app/plugin_scan.h"

#include "app/prefs/zud_regist.h"
#include "engine/filter/plugin/scan/plugin_entry_reader.h"

// A disabled folder stays in the list with its flag false.
std::vector<PluginFolder> pluginFoldersOf(const CZudRegist& regist) {
    return {
        {regist.pluginDirEnable1 != 0, regist.pluginDirName1},
        {regist.pluginDirEnable2 != 0, regist.pluginDirName2},
    };
}

std::vector<PluginEntry> scanPlugins(const CZudRegist& regist, const PluginEntryReader& reader) {
    return scanPluginFolders(pluginFoldersOf(regist),
                             reader ? reader : JQ::Pinsel::readPluginEntriesThroughRunner);
}
