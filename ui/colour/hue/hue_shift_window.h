#pragma once
// The frame of the two hue-shift windows: hue (-180..180), saturation and lightness
// (-100..100) on sliders with four-character edits, a reference strip and a strip that shows
// the record. The windows differ in their ids, their strips and when OK and the preview apply.

#include <optional>

#include "filters/hue/hue_records.h"
#include "ui/colour/base/colour_filter_window.h"

class ColourStrip;

struct HueShiftIds {
    int hueSlider, hueEdit, saturationSlider, saturationEdit, lightnessSlider, lightnessEdit;
    int preview, reset, referenceStrip, resultStrip;
};

class HueShiftWindow : public ColourFilterWindow {
  public:
    const HueShiftParams& working() const { return working_; }

  protected:
    HueShiftWindow(int32_t templateId, CFilterDialog& command, const QString& caption,
                   HueShiftParams& saved, const HueShiftIds& ids, QWidget* parent);

    // The strips, made by the derived window in its constructor.
    void setStrips(ColourStrip* reference, ColourStrip* result);
    bool OnInitDialog() override;
    void OnCancel() override;
    bool previewOn() const override { return working_.preview != 0; }

    void showRecord();
    void onReset();

    HueShiftParams& saved_;  // the command's record
    HueShiftParams working_;
    std::optional<HueShiftParams> lastPreview_;  // none before the first preview

  private:
    void onValue(int32_t HueShiftParams::*field, ColourValueRow& row, int value, bool typed);

    ColourValueRow hue_, saturation_, lightness_;
    ColourStrip* result_ = nullptr;
};
