#pragma once
// The Filter-menu command "ﾄｰﾝｶｰﾌﾞ/ﾚﾍﾞﾙ補正(&T)...": the tone-curve dialog's state with the
// command's run interface. Its window (in ui/) edits `state`, asks for histograms and the
// target's model here, and previews through apply; without a window the command applies its
// current state at once. The parameter block is the serialised state, of variable size.

#include <array>
#include <cstdint>

#include "filters/filter_base.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/tone_curve_state.h"

class UZudToneCurveDlg : public CFilterBase, public CFilterDialog {
  public:
    static constexpr int32_t kCommandId = 33406;
    static constexpr int32_t kMacroId = 505;

    ToneCurveState state;
    // Per curve, the target's 256-bin histogram (filled when the window opens).
    std::array<std::array<uint32_t, 256>, ToneCurveState::kCurveCount> histograms{};

    UZudToneCurveDlg() : CFilterDialog(kToneCurveTemplate) {}

    // Non-null: preview the state's current tables as a tone-curve filter; null: no filter,
    // which restores the picture.
    void apply(const void* tables) override;
    // The state's curves as they stand (levels curves as their exact ramps in levels mode).
    void applyLast() override;
    // Fills the histograms of the model's curves from the target (composite, then each channel).
    virtual void getHistograms(int32_t model);
    // The target's model by its channel count: none 0, one grey (1), three RGB (2), four CMYK
    // (3), any other 4.
    virtual int32_t targetColorModel();

    int32_t macroId() const override { return kMacroId; }
    // The legacy 8940-byte block or a serialised state; false (state unchanged) when refused.
    bool loadParams(const uint8_t* blob, int32_t size) override;
    int32_t paramSize() override;
    // False unless size is exactly paramSize.
    bool saveParams(uint8_t* blob, int32_t size) override;
    void setTarget(UZudPinsel* pinsel) override { target_ = pinsel; }
    bool runsFromMenu() const override { return true; }
    // Through the tone-curve window when one is registered, else the current state at once.
    int runModal() override { return runFilterWindow(templateId, *this); }

  private:
    UZudPinsel* target_ = nullptr;
};

// Registers the command's maker with the filter factory.
void registerToneCurveCommandMaker();
