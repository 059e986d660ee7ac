/*
 * Puts confirmed colour settings into effect. applyIccSettings works on a limited copy of the
 * block: it reads the default tables, sets the display, builds new tables from the chosen
 * profiles, then installs and saves them. restoreIccDisplay does the display part alone, so it
 * also serves to undo a preview.
 */
#include "ui/colour/icc/icc_settings_apply.h"

#include <system_error>

#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/display/display_settings.h"

namespace {

// Maps an unknown mode to 0, since restoreIccDisplay may get a block that was not limited.
int32_t iccDisplayMode(int32_t monitorMode) {
    return monitorMode == 1 || monitorMode == 2 ? monitorMode : 0;
}

}  // namespace

IccMatchFlags iccMatchFlags(const IccSettingsBlock& blockIn) {
    IccSettingsBlock block = blockIn;
    block.limit();
    return {uint8_t(block.scannerMode == 1 ? 1 : 0), uint8_t(block.printerMode == 1 ? 1 : 0)};
}

void restoreIccDisplay(const IccSettingsBlock& block) {
    const int32_t mode = iccDisplayMode(block.monitorMode);
    JQ::setDisplayColorMode(mode);
    if (mode == 1) JQ::setDisplayGamma(block.gamma);
}

bool applyIccSettings(const IccSettingsBlock& blockIn, const std::filesystem::path& envFolder) {
    IccSettingsBlock block = blockIn;
    block.limit();
    JQ::ColorMatchTables defaults;
    try {
        defaults.read((envFolder / "defaultCMM.ycm").string().c_str());
    } catch (...) {
        // A damaged default file counts as none: the build then has no fallback.
        defaults = JQ::ColorMatchTables();
    }
    JQ::ColorMatchTables tables;
    restoreIccDisplay(block);
    // A profile counts only when its mode is ICC and a path is set; CMYK has no mode, so its path
    // alone decides.
    if (block.monitorMode == 2 && !block.paths[IccSettingsBlock::monitor].empty())
        tables.setMonitorProfile(block.paths[IccSettingsBlock::monitor].c_str());
    if (block.scannerMode == 1 && !block.paths[IccSettingsBlock::scanner].empty())
        tables.setScannerProfile(block.paths[IccSettingsBlock::scanner].c_str(), false);
    if (block.printerMode == 1 && !block.paths[IccSettingsBlock::printer].empty())
        tables.setPrinterProfile(block.paths[IccSettingsBlock::printer].c_str());
    if (!block.paths[IccSettingsBlock::cmyk].empty())
        tables.setCmykProfile(block.paths[IccSettingsBlock::cmyk].c_str(), block.intent, 0.15);
    // Leaving here keeps the installed tables and the user file as they were.
    if (!tables.build(&defaults)) return false;
    JQ::cmm::initColorMatchTables(tables);
    // The write replaces the old tables only once the new file is whole.
    tables.write((envFolder / "userCMM.ycm").string().c_str());
    // Every view rebuilds its display on a change of mode.
    JQ::setDisplayColorMode(0);
    // restoreIccDisplay has already set this mode, so repeating it would be no change; the step
    // through 0 makes mode 1 or 2 count as one after the new tables are in.
    JQ::setDisplayColorMode(iccDisplayMode(block.monitorMode));
    return true;
}
