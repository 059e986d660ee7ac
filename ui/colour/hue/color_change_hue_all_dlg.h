/*
 * Declares the hue shift window and the function that runs it. HueShiftWindow receives the control
 * ids and the record, this class adds the strip colours and its own preview and OK steps, and
 * runColorChangeHueAllDlg() returns true after OK.
 */
#pragma once
// "すべての色相を変換" (template 161): shifts every hue and changes saturation and lightness.

#include "ui/colour/hue/hue_shift_window.h"

class UZudColorChangeHueAllDlg;

class ColorChangeHueAllDlg : public HueShiftWindow {
  public:
    static constexpr int kTemplate = 161;
    static constexpr HueShiftIds kIds{.hueSlider = 1654,
                                      .hueEdit = 1653,
                                      .saturationSlider = 1656,
                                      .saturationEdit = 1655,
                                      .lightnessSlider = 1658,
                                      .lightnessEdit = 1657,
                                      .preview = 1659,
                                      .reset = 1650,
                                      .referenceStrip = 1651,
                                      .resultStrip = 1652};

    explicit ColorChangeHueAllDlg(UZudColorChangeHueAllDlg& command, QWidget* parent = nullptr);

    // The colours of the strips' columns, 0x00BBGGRR.
    static uint32_t referenceColumn(int column);
    // column counts from 0 to columns - 1; columns is a divisor and must not be 0.
    static uint32_t resultColumn(const HueShiftParams& record, int column, int columns);

  protected:
    // Does nothing while the working record equals the one last previewed.
    void previewTick() override;
    void OnOK() override;
};

bool runColorChangeHueAllDlg(UZudColorChangeHueAllDlg& command, QWidget* parent);
