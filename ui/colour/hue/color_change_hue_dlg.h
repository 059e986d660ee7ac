#pragma once
// "色相を変換" (template 160): replaces a source colour, within a tolerance, by a target colour,
// by transparency, or transparency by the colour. Both colours are HLS triples; the source is
// picked from the image, the target picked or set on its three sliders.

#include <array>

#include "filters/hue/hue_records.h"
#include "ui/colour/base/colour_filter_window.h"

class ColourSwatch;
class QComboBox;
class QGroupBox;
class QToolButton;
class ScreenColourPicker;
class UZudColorChangeHueDlg;

class ColorChangeHueDlg : public ColourFilterWindow {
  public:
    static constexpr int kTemplate = 160;
    enum ControlId : int {
        idSourceGroup = 1620,
        idTargetGroup = 1621,
        idSaturationEdit = 1623,
        idLightnessEdit = 1624,
        idMethod = 1625,
        idPreview = 1626,
        idPickSource = 1627,
        idPickTarget = 1628,
        idTolerance = 1629,
        idSourceSwatch = 1630,
        idTargetSwatch = 1631,
        idHueEdit = 1634,
        idLightness = 1635,
        idSaturation = 1636,
        idHue = 1637,
        idToleranceEdit = 1638,
        idReset = 1639,
    };

    ColorChangeHueDlg(UZudColorChangeHueDlg& command, QWidget* parent = nullptr);
    ~ColorChangeHueDlg() override;

    const HueReplaceParams& working() const { return working_; }
    ScreenColourPicker& picker() { return *picker_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool previewOn() const override { return working_.preview != 0; }
    void previewTick() override;

  private:
    void buildControls();
    void showRecord();
    void showMethod();
    void onMethod(int method);
    void onPickButton(int mode, bool checked);
    void onPicked(uint32_t shown);
    void onReset();

    HueReplaceParams saved_;
    HueReplaceParams working_;
    HueReplaceParams lastApplied_;  // all zero until a preview
    QComboBox* method_ = nullptr;
    QGroupBox* sourceGroup_ = nullptr;
    QGroupBox* targetGroup_ = nullptr;
    ColourSwatch* sourceSwatch_ = nullptr;
    ColourSwatch* targetSwatch_ = nullptr;
    QToolButton* pickSource_ = nullptr;
    QToolButton* pickTarget_ = nullptr;
    ColourValueRow tolerance_, hue_, saturation_, lightness_;
    ScreenColourPicker* picker_ = nullptr;
};

// Runs the window over the command; true after OK.
bool runColorChangeHueDlg(UZudColorChangeHueDlg& command, QWidget* parent);
