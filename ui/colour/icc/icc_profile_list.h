#pragma once
// The profiles the ICC settings offer: every regular file of the colour folder
// (/usr/share/color/icc/, or LUMICRAFT_ICC_DIR), by name, that the probe accepts and that has a
// description, sorted into the list of its class and colour space.

#include <array>
#include <string>
#include <vector>

struct IccListedProfile {
    std::string file;         // name inside the folder
    std::string description;  // cut to 259 bytes
};

struct IccProfileLists {
    std::string folder;  // with its trailing '/'
    // By IccSettingsBlock::Profile: monitor (display), scanner (input), printer (RGB output),
    // CMYK (CMYK output).
    std::array<std::vector<IccListedProfile>, 4> lists;
};

std::string iccColourFolder();
// A path of 260 bytes or more is left out, never cut.
IccProfileLists listIccProfiles(const std::string& folder);
