/*
 * Fills the seven colour-matching grids from profiles read through an installed loader, or copies
 * them from another set of tables. The setters only record paths and options; build does the work,
 * sizing the tables first, then taking the monitor, scanner and printer grids in turn, and last
 * the four tables that one CMYK profile yields together. The loader is shared by the whole process
 * and must be installed before build for a profile path to change a grid.
 */
#include "engine/color/matching/color_match_tables.h"

#include <cstring>

namespace JQ {

namespace {

// The null value is set during static initialisation, so a loader installed by another file's
// static initialiser is not overwritten afterwards.
constinit ProfileLoader g_profileLoader = nullptr;

std::unique_ptr<ProfileTransforms> loadProfile(const std::string& path, int32_t intent) {
    if (!g_profileLoader) return nullptr;
    return g_profileLoader(path.c_str(), intent);
}

void sizeTable(AlignedBuffer& table, int32_t bytes) {
    // build sizes the tables on each call, so this return is what lets an earlier grid survive
    // when its profile cannot be read.
    if (table.size == bytes && table.raw) return;
    table.allocate(bytes);
    std::memset(table.data(), 0, table.bytes());
}

// Copies the fallback's table, or false when there is no fallback.
bool copyFromFallback(AlignedBuffer& table, const ColorMatchTables* fallback,
                      AlignedBuffer ColorMatchTables::*member) {
    if (!fallback) return false;
    const AlignedBuffer& source = fallback->*member;
    // copyFrom is handed a bare pointer, so the source's length has to be compared here.
    if (source.data() && source.size == table.size) table.copyFrom(source.data());
    return true;
}

// Builds a grid from its profile (an unreadable one leaves the grid as it was) or copies the
// fallback's; false when it has neither.
template <class Build>
bool buildOrCopy(const std::string& path, AlignedBuffer& table, const ColorMatchTables* fallback,
                 AlignedBuffer ColorMatchTables::*member, Build build) {
    if (path.empty()) return copyFromFallback(table, fallback, member);
    // The monitor, scanner and printer profiles load with their own intent; renderingIntent goes
    // to the CMYK profile alone.
    if (auto profile = loadProfile(path, -1)) build(*profile);
    return true;
}

}  // namespace

void setProfileLoader(ProfileLoader loader) {
    g_profileLoader = loader;
}

bool profileLoaderInstalled() {
    return g_profileLoader != nullptr;
}

ColorMatchTables::ColorMatchTables(const char* fileName) {
    if (fileName) read(fileName);
}

void ColorMatchTables::sizeTables() {
    sizeTable(rgbToCmyk, kRgbToCmykBytes);
    sizeTable(gamutError, kGamutErrorBytes);
    sizeTable(cmykToRgb, kCmykToRgbBytes);
    sizeTable(rgbRoundTrip, kRgbGridBytes);
    sizeTable(monitorGrid, kRgbGridBytes);
    sizeTable(scannerGrid, kRgbGridBytes);
    sizeTable(printerGrid, kRgbGridBytes);
}

void ColorMatchTables::setMonitorProfile(const char* path) {
    monitorProfile = path ? path : "";
}

void ColorMatchTables::setScannerProfile(const char* path, bool linearize) {
    scannerProfile = path ? path : "";
    linearizeScanner = linearize ? 1 : 0;
}

void ColorMatchTables::setPrinterProfile(const char* path) {
    printerProfile = path ? path : "";
}

void ColorMatchTables::setCmykProfile(const char* path, int32_t intent, double threshold) {
    cmykProfile = path ? path : "";
    if (intent != -1) renderingIntent = intent;
    gamutThreshold = threshold;
    // The cast truncates: 0.15 * 65535 = 9830.25 is stored as 9830.
    gamutThreshold16 = static_cast<int32_t>(threshold * 65535);
}

bool ColorMatchTables::build(const ColorMatchTables* fallback) {
    sizeTables();
    // The chain stops at the first grid with neither a profile nor a fallback; later grids are not
    // attempted, and earlier ones keep what they were just given.
    const bool haveGrids =
        buildOrCopy(
            monitorProfile, monitorGrid, fallback, &ColorMatchTables::monitorGrid,
            [&](ProfileTransforms& p) { buildDeviceToWorkingGrid(p, monitorGrid.data()); }) &&
        buildOrCopy(scannerProfile, scannerGrid, fallback, &ColorMatchTables::scannerGrid,
                    [&](ProfileTransforms& p) {
                        buildScannerGrid(p, linearizeScanner != 0, scannerGrid.data());
                    }) &&
        buildOrCopy(printerProfile, printerGrid, fallback, &ColorMatchTables::printerGrid,
                    [&](ProfileTransforms& p) { buildWorkingToDeviceGrid(p, printerGrid.data()); });
    if (!haveGrids) return false;
    if (!cmykProfile.empty()) {
        // buildCmykGrids writes through the raw table pointers, so it relies on the sizeTables
        // call above.
        if (auto profile = loadProfile(cmykProfile, renderingIntent))
            buildCmykGrids(*profile, *this);
        return true;
    }
    // A null fallback gets this far when the three RGB grids all had profile paths of their own.
    if (!fallback) return false;
    copyFromFallback(rgbToCmyk, fallback, &ColorMatchTables::rgbToCmyk);
    copyFromFallback(rgbRoundTrip, fallback, &ColorMatchTables::rgbRoundTrip);
    copyFromFallback(cmykToRgb, fallback, &ColorMatchTables::cmykToRgb);
    copyFromFallback(gamutError, fallback, &ColorMatchTables::gamutError);
    // The intent travels with the copied tables, while the gamut threshold stays this object's
    // own.
    renderingIntent = fallback->renderingIntent;
    return true;
}

}  // namespace JQ
