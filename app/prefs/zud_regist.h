#pragma once
// The user's preferences, read once from the settings section "Status" at start-up; the
// preferences dialog changes them in memory for the rest of the run. Only the folder where
// Save As last went is written back, as it changes, so the next run starts there.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/native/doc_file_info.h"

namespace platform {
class UserSettings;
}

// What the preferences are pushed into; the windows side implements it, tests use fakes.
class RegistTargets {
  public:
    virtual ~RegistTargets() = default;
    // Colour planes times bits per pixel of the screen.
    virtual int32_t screenDepth() = 0;
    virtual void setDisplayDither(int32_t on) = 0;
    virtual void setDisplayAltConversion(int32_t on) = 0;
    // Every view takes the zoom corrections and the CMYK warning colour, and redraws.
    virtual void applyToViews(int32_t correctEnlarge, int32_t correctReduce,
                              const ColorSpec& cmykWarning) = 0;
    virtual void setMoveMode(int32_t selectionOnly) = 0;
    virtual void setDisplayCacheSize(int32_t size) = 0;
    virtual void setDrawCacheSize(int32_t size) = 0;
    // Five box ids (830 tools, 831 colour, 832 pen, 833 option, 834 book, -1 none); the panel
    // takes only a list of exactly five.
    virtual void applyBoxOrder(const std::vector<int32_t>& boxes) = 0;
    // Only when the command panel has a current tool parameter record.
    virtual void setPenOptions(bool showSize, bool alwaysShow) = 0;
};

class CZudRegist {
  public:
    // The longest folder text kept (the folder fields hold 259 characters and a NUL).
    static constexpr size_t kMaxFolderText = 259;

    int32_t displayHighDither = 0, displayTrueDither = 0, displayCorrectEnlar = 0;
    int32_t displayCorrectReduce = 0, stretchCorrect = 0, selMoveMode = 0, moveClip = 0;
    int64_t undoMax = 0;  // bytes
    int32_t dispCache = 0, drawCache = 0, pressTime = 0;
    std::array<int32_t, 5> toolBox{};
    int32_t mouseBrushType = 0, mouseBrushSize = 0, mouseBrushShow = 0, mouseSelectType = 0;
    int32_t unit = 0, valueFormat = 0, twainTrans = 0;
    ColorSpec cmykWarningColor, quickMaskColor;
    std::string loadDirName, saveDirName, pluginDirName1, pluginDirName2;
    int32_t pluginDirEnable1 = 0, pluginDirEnable2 = 0;

    // Reads every value (a missing one takes its default); a folder text past 259 characters
    // is refused and the default kept. Always true.
    bool read(const platform::UserSettings& settings);
    // Save As went to the folder: it becomes saveDirName, here and in the settings (a text
    // that read would refuse is neither). False when it is refused or cannot be written.
    bool storeSaveFolder(platform::UserSettings& settings, const std::string& folder);
    bool apply(RegistTargets& targets) const;
    // The five box ids apply hands on.
    std::vector<int32_t> boxOrder() const;
};

// The global preferences object.
CZudRegist& getRegist();
