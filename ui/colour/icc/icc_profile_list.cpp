/*
 * Scans a folder for colour profiles and sorts the usable ones into four lists, each in file-name
 * order. Names are collected and sorted first; then each file is probed and its description read,
 * and one that fails a step is passed over without a message.
 */
#include "ui/colour/icc/icc_profile_list.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/color/icc/icc_profile.h"
#include "ui/colour/icc/icc_settings_block.h"

std::string iccColourFolder() {
    const char* own = std::getenv("LUMICRAFT_ICC_DIR");
    std::string folder = own && *own ? own : "/usr/share/color/icc/";
    // An empty variable counts as unset, so back() always has a character to look at.
    if (folder.back() != '/') folder += '/';
    return folder;
}

IccProfileLists listIccProfiles(const std::string& folderIn) {
    IccProfileLists out;
    // An empty name stays empty instead of becoming "/", which would list the root.
    out.folder = folderIn.empty() || folderIn.back() == '/' ? folderIn : folderIn + '/';
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the loop and gives empty lists, not
    // an exception.
    for (std::filesystem::directory_iterator it(out.folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = out.folder + name;
        if (path.size() >= IccSettingsBlock::kTextBytes) continue;
        JQ::IccProfileInfo info;
        if (!JQ::probeIccProfile(path.c_str(), info) || !info.usable) continue;
        const std::unique_ptr<char[]> description = JQ::readIccDescription(path.c_str());
        if (!description || !*description.get()) continue;
        // Stays -1 for a class that none of the lists takes.
        int list = -1;
        if (info.deviceClass == JQ::iccMonitor)
            list = IccSettingsBlock::monitor;
        else if (info.deviceClass == JQ::iccScanner)
            list = IccSettingsBlock::scanner;
        else if (info.deviceClass == JQ::iccPrinter)
            list = info.colorSpace == JQ::iccSpaceCmyk ? IccSettingsBlock::cmyk
                                                       : IccSettingsBlock::printer;
        if (list < 0) continue;
        out.lists[size_t(list)].push_back({name, cutIccText(description.get())});
    }
    return out;
}
