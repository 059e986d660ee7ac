#pragma once
// Where the program's preferences take effect: the display dither by the screen's depth, every
// open view's corrections, warning colour and rulers' unit with a redraw, the display cache, and
// through hooks what the tool panels own (move mode, drawing cache, box order, pen options).

#include <functional>

#include "app/prefs/zud_regist.h"

struct RegistHooks {
    std::function<void(int32_t selectionOnly)> setMoveMode;
    std::function<void(int32_t size)> setDrawCacheSize;
    std::function<void(const std::vector<int32_t>& boxes)> applyBoxOrder;
    std::function<void(bool showSize, bool alwaysShow)> setPenOptions;
    // After the preferences dialog was confirmed: the command panel's boxes show again what the
    // preferences change in them (the colour numbers in the value format).
    std::function<void()> rebuildToolBox;
};
RegistHooks& registHooks();

class ProgramRegistTargets : public RegistTargets {
  public:
    int32_t screenDepth() override;
    void setDisplayDither(int32_t on) override;
    void setDisplayAltConversion(int32_t on) override;
    void applyToViews(int32_t correctEnlarge, int32_t correctReduce,
                      const ColorSpec& cmykWarning) override;
    void setMoveMode(int32_t selectionOnly) override;
    void setDisplayCacheSize(int32_t size) override;
    void setDrawCacheSize(int32_t size) override;
    void applyBoxOrder(const std::vector<int32_t>& boxes) override;
    void setPenOptions(bool showSize, bool alwaysShow) override;
};
