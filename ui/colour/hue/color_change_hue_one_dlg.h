/*
 * Declares the one-hue window, which hands its control ids and strip colours to the base and
 * decides itself when the preview and OK apply the record.
 */
#pragma once
// "単一色相に変換" (template 159): turns the picture into tones of one hue.

#include "ui/colour/hue/hue_shift_window.h"

class UZudColorChangeHueOneDlg;

class ColorChangeHueOneDlg : public HueShiftWindow {
  public:
    static constexpr int kTemplate = 159;
    // The base constructor already reads these ids, so they are static; the initialisers keep the
    // field order of HueShiftIds, as C++ requires.
    static constexpr HueShiftIds kIds{.hueSlider = 1671,
                                      .hueEdit = 1674,
                                      .saturationSlider = 1672,
                                      .saturationEdit = 1675,
                                      .lightnessSlider = 1673,
                                      .lightnessEdit = 1676,
                                      .preview = 1679,
                                      .reset = 1670,
                                      .referenceStrip = 1677,
                                      .resultStrip = 1678};

    explicit ColorChangeHueOneDlg(UZudColorChangeHueOneDlg& command, QWidget* parent = nullptr);

    // Both column functions are static, so a colour depends on the arguments alone.
    static uint32_t referenceColumn(int column);
    static uint32_t resultColumn(const HueShiftParams& record, int column);

  protected:
    void previewTick() override;
    void OnOK() override;
};

bool runColorChangeHueOneDlg(UZudColorChangeHueOneDlg& command, QWidget* parent);
