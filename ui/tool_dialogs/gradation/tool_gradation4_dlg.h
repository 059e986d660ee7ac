/*
 * Declares the dialog so that opening it, choosing a model and the base class's applyFamily() hook
 * all lead to applyModel(), while arrange() permutes the stops without touching the model.
 */
#pragma once
// The four-colour gradation dialog (template 372): a colour per corner, a colour model, and
// buttons that rearrange the corners.

#include "ui/tool_dialogs/gradation/gradation_dialog.h"

class ToolGradation4Dlg : public GradationDialog {
  public:
    static constexpr int32_t kTemplateId = 372;
    enum : int {
        kIdModelLabel = 3942,
        kIdModel = 3943,
        // The corner ids are not consecutive: 3941 is followed by 3944 to 3946, so code must list
        // them instead of counting up.
        kIdTopLeft = 3941,
        kIdTopRight = 3944,
        kIdBottomLeft = 3945,
        kIdBottomRight = 3946,
        kIdFlipVertical = 3947,
        kIdFlipHorizontal = 3948,
        kIdTurnLeft = 3949,
        kIdTurnRight = 3950,
        kIdDiagonals = 3951,
        kIdSwapTop = 3952,
        kIdSwapLeft = 3953,
        kIdSwapRight = 3954,
        kIdSwapBottom = 3955,
        kIdRegister = 3956,
    };

    explicit ToolGradation4Dlg(QWidget* parent = nullptr);

    void applyModel();
    // One of the arrangement buttons 3947..3955.
    void arrange(int buttonId);

  protected:
    bool OnInitDialog() override;
    int32_t familyType() const override { return 0; }
    int paletteRows() const override { return 5; }
    std::vector<JQ::GradationStop> defaultStops() const override;
    // The order matches the corner numbers 0 to 3 by which arrange() indexes the stops.
    std::vector<int> swatchIds() const override {
        return {kIdTopLeft, kIdTopRight, kIdBottomLeft, kIdBottomRight};
    }
    void applyFamily() override { applyModel(); }
};
