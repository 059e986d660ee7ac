#pragma once
// The two-colour gradation dialog (template 370) for the shapes "渦巻き", "反転渦巻き", "円" and
// "ｻｲﾝｶｰﾌﾞ": two swatches, a swap button and one or two parameters with edit and slider.

#include <array>

#include "ui/tool_dialogs/gradation/gradation_dialog.h"

class QLabel;
class QLineEdit;

class ToolGradation2Dlg : public GradationDialog {
  public:
    static constexpr int32_t kTemplateId = 370;
    enum : int {
        kIdFirstLabel = 3931,
        kIdFirstEdit = 3932,
        kIdFirstSlider = 3933,
        kIdSecondLabel = 3934,
        kIdSecondEdit = 3935,
        kIdSecondSlider = 3936,
        kIdSwap = 3937,
        kIdRegister = 3930,
        kIdFirstSwatch = 3938,
        kIdSecondSwatch = 3939,
    };
    // The help topics follow the shape.
    static constexpr int32_t kHelpContext = 131446;

    struct ShapeRange {
        const char* title;
        const char* firstLabel;
        int32_t firstMin, firstMax, firstLength, firstDefault;
        const char* secondLabel;  // null: no second parameter
        int32_t secondMin, secondMax, secondLength, secondDefault;
    };
    static const ShapeRange& shapeRange(int32_t shape);

    // shape 0..3 (commands 35166..35169).
    explicit ToolGradation2Dlg(int32_t shape, QWidget* parent = nullptr);

    int32_t shape() const { return shape_; }
    void applyShape();
    void swapColours();
    void restoreDefaults();
    // The help request: there is no help file, so nothing opens.
    void showHelp() {}

  protected:
    bool OnInitDialog() override;
    int32_t familyType() const override { return 1; }
    int paletteRows() const override { return 3; }
    int paletteScrollEnd() const override { return 22; }
    std::vector<JQ::GradationStop> defaultStops() const override;
    std::vector<int> swatchIds() const override { return {kIdFirstSwatch, kIdSecondSwatch}; }
    void applyFamily() override { applyShape(); }
    void afterCellSelected() override;
    void sliderValue(uint32_t id, int32_t value) override;

  private:
    void editChanged(bool second);

    int32_t shape_;
    // The parameter pair of each shape, set to the defaults at every opening.
    std::array<std::array<int32_t, 2>, 4> remembered_{};
};
