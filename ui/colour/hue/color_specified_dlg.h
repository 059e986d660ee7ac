#pragma once
// "指定色" (template 165): the radius and the colour of the blur that softens only that colour.
// The radius slider runs 0..56 in half pixels up to 10 and whole pixels above.

#include <array>
#include <cstdint>
#include <optional>

#include "filters/hue/hue_records.h"
#include "ui/colour/base/colour_filter_window.h"

class ColourSwatch;
class QToolButton;
class ScreenColourPicker;
class UZudColorSpecifiedDlg;

class ColorSpecifiedDlg : public ColourFilterWindow {
  public:
    static constexpr int kTemplate = 165;
    enum ControlId : int {
        idReset = 1730,
        idPreview = 1731,
        idRadiusEdit = 1732,
        idRadius = 1733,
        idSwatch = 1734,
        idPick = 1735,
    };

    explicit ColorSpecifiedDlg(UZudColorSpecifiedDlg& command, QWidget* parent = nullptr);
    ~ColorSpecifiedDlg() override;

    const ColorSpecifiedParams& working() const { return working_; }
    ScreenColourPicker& picker() { return *picker_; }
    // The swatch's colour: the target's red, green and blue high bytes, 0x00BBGGRR.
    static uint32_t swatchColour(ColorSpecifiedParams record);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool previewOn() const override { return working_.preview != 0; }
    void previewTick() override;

  private:
    using RecordBytes = std::array<uint8_t, ColorSpecifiedParams::kSize>;
    static RecordBytes bytesOf(const ColorSpecifiedParams& record);

    void showRecord();
    void onSlider(int position);
    void onEdit(const QString& text);
    void onReset();

    ColorSpecifiedParams working_;
    std::optional<RecordBytes> lastApplied_;
    ColourValueRow radius_;
    ColourSwatch* swatch_ = nullptr;
    QToolButton* pick_ = nullptr;
    ScreenColourPicker* picker_ = nullptr;
};

bool runColorSpecifiedDlg(UZudColorSpecifiedDlg& command, QWidget* parent);
