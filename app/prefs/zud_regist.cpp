/*
 * Loads the preferences from the settings store into one shared object and pushes part of them
 * into the running program. read has to come before apply, because the fields start at zero and
 * the real defaults are given only in read. storeSaveFolder writes a single value back, under the
 * same length rule that read applies.
 */
#include "app/prefs/zud_regist.h"

#include <cstdlib>

#include "app/env/program_folder.h"
#include "platform/settings/user_settings.h"

namespace {

constexpr char kRegistSection[] = "Status";
constexpr int32_t kBoxIds[4] = {830, 833, 832, 831};  // by code 0 to 3
constexpr int32_t kBookBoxId = 834;
constexpr int32_t kTrueColourDepth = 23;

// Red is in the low byte, then green, then blue. The factor 257 maps 0 to 255 exactly onto 0 to
// 65535, since 255 x 257 = 65535. The default 65280 is 0x00FF00 and so gives full green.
ColorSpec colourOfWindowsValue(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return ColorSpec::rgb(int32_t(v & 0xFF) * 257, int32_t((v >> 8) & 0xFF) * 257,
                          int32_t((v >> 16) & 0xFF) * 257);
}

}  // namespace

bool CZudRegist::read(const platform::UserSettings& settings) {
    auto number = [&](const char* key, int32_t fallback) {
        return settings.readInt(kRegistSection, key).value_or(fallback);
    };
    // Missing, empty and overlong texts all take the fallback; a size of exactly 259 is kept.
    auto folder = [&](const char* key, const std::string& fallback) {
        std::optional<std::string> text = settings.readString(kRegistSection, key);
        if (!text || text->empty() || text->size() > kMaxFolderText) return fallback;
        return *text;
    };
    displayHighDither = number("displayHighDither", 1);
    displayTrueDither = number("displayTrueDither", 0);
    displayCorrectEnlar = number("displayCorrectEnlar", 0);
    displayCorrectReduce = number("displayCorrectReduce", 1);
    stretchCorrect = number("stretchCorrect", 1);
    selMoveMode = number("selMoveMode", 0);
    moveClip = number("moveClip", 1);
    // The setting counts mebibytes: 16 becomes 16777216 bytes. Widening before the shift keeps
    // large settings from overflowing 32 bits.
    undoMax = int64_t(number("undoMax", 16)) << 20;
    dispCache = number("dispCache", 1250);
    drawCache = number("drawCache", 1000);
    pressTime = number("pressTime", 300);
    const int32_t boxDefaults[5] = {0, 1, 2, 3, 0};
    // Keys count from 1 and the array from 0. The first four hold box codes, while the fifth is a
    // switch whose 0 selects the book box.
    for (size_t i = 0; i < 5; ++i)
        toolBox[i] = number(("toolBox" + std::to_string(i + 1)).c_str(), boxDefaults[i]);
    mouseBrushType = number("mouseBrushType", 0);
    mouseBrushSize = number("mouseBrushSize", 1);
    mouseBrushShow = number("mouseBrushShow", 0);
    mouseSelectType = number("mouseSelectType", 0);
    unit = number("unit", 0) != 0 ? 1 : 0;
    valueFormat = number("valueFormat", 0);
    twainTrans = number("twainTrans", 1);
    cmykWarningColor = colourOfWindowsValue(number("cmykWarningColor", 65280));
    quickMaskColor = colourOfWindowsValue(number("quickMaskColor", 255));
    // Nothing remembered yet: File Open and Save As start in the user's home folder, as desktop
    // programs here do, not among the program's own files.
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the program folder.
    const std::string startFolder = home && *home ? std::string(home) : getProgramFolder().string();
    loadDirName = folder("LoadDirName", startFolder);
    saveDirName = folder("SaveDirName", startFolder);
    pluginDirName1 = folder("PluginDirName1", "");
    pluginDirName2 = folder("PluginDirName2", "");
    pluginDirEnable1 = number("PluginDirEnable1", 0);
    pluginDirEnable2 = number("PluginDirEnable2", 0);
    return true;
}

bool CZudRegist::storeSaveFolder(platform::UserSettings& settings, const std::string& folder) {
    if (folder.empty() || folder.size() > kMaxFolderText) return false;
    // Set before the write, so this run uses the new folder even when the write fails and the
    // answer is false.
    saveDirName = folder;
    return settings.writeString(kRegistSection, "SaveDirName", folder);
}

// Codes 0, 1, 2, 3 and a final 0 give 830, 833, 832, 831, 834. A code outside 0 to 3 is left out,
// not replaced, which makes the list shorter than five.
std::vector<int32_t> CZudRegist::boxOrder() const {
    std::vector<int32_t> boxes;
    for (size_t i = 0; i < 4; ++i)
        if (toolBox[i] >= 0 && toolBox[i] <= 3) boxes.push_back(kBoxIds[toolBox[i]]);
    boxes.push_back(toolBox[4] == 0 ? kBookBoxId : -1);
    return boxes;
}

bool CZudRegist::apply(RegistTargets& targets) const {
    // Each branch turns one of the two display settings off before setting the other from its
    // preference, so a change of depth leaves no stale value.
    if (targets.screenDepth() > kTrueColourDepth) {
        targets.setDisplayDither(0);
        targets.setDisplayAltConversion(displayTrueDither);
    } else {
        targets.setDisplayAltConversion(0);
        targets.setDisplayDither(displayHighDither);
    }
    targets.applyToViews(displayCorrectEnlar, displayCorrectReduce, cmykWarningColor);
    targets.setMoveMode(selMoveMode);
    // Integer division drops the remainder: the defaults 1250 and 1000 become 312 and 125.
    targets.setDisplayCacheSize(dispCache / 4);
    targets.setDrawCacheSize(drawCache / 8);
    targets.applyBoxOrder(boxOrder());
    // Only the exact value 1 counts as on.
    targets.setPenOptions(mouseBrushSize == 1, mouseBrushShow == 1);
    return true;
}

CZudRegist& getRegist() {
    static CZudRegist regist;
    return regist;
}
