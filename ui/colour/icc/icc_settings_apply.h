#pragma once
// What confirmed ICC settings do: the display correction, the colour-matching tables built from
// the chosen profiles over the defaults of Env/defaultCMM.ycm, installed as the program's and
// written to Env/userCMM.ycm (the file the next start loads), and the display redrawn.

#include <cstdint>
#include <filesystem>

#include "ui/colour/icc/icc_settings_block.h"

// False when the tables could not be built: nothing is then installed or written (the display
// correction is set all the same). The file is written beside its place and renamed over it.
bool applyIccSettings(const IccSettingsBlock& block, const std::filesystem::path& envFolder);
// The display as a stored block asks (the cancelled dialog's preview taken back).
void restoreIccDisplay(const IccSettingsBlock& block);

// Whether scanner input and printer output are colour-matched: their modes' "ICC" (a mode out of
// range reads as none), set on OK whether or not the tables could be built.
struct IccMatchFlags {
    uint8_t scanner = 0;
    uint8_t printer = 0;
};
IccMatchFlags iccMatchFlags(const IccSettingsBlock& block);
