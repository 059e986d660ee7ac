#pragma once
// The radial gradation and radial mosaic dialogs: sliders and edits beside a square pane that
// draws the effect's rings and rays over the picture's rectangle; a click or drag in the pane
// places the centre (percent of the picture, clamped to its edges), previewed once at the
// release.

#include "ui/filter_dialogs/pads/picture_pane_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<367>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<368>::dialogTable();

class FilterRadiationGradDlg : public PicturePaneDialog<367> {
  public:
    static constexpr int kPaneId = 3916;
    FilterRadiationGradDlg(CFilterDialog& command, std::span<int32_t> record,
                           QWidget* parent = nullptr);

  protected:
    void updateEnabling() override { update(); }
    void drawSchematic(QPainter& painter) const override;
    void pointTo(QPoint at) override;
};

class FilterRadiationMozaicDlg : public PicturePaneDialog<368> {
  public:
    static constexpr int kPaneId = 3885;
    FilterRadiationMozaicDlg(CFilterDialog& command, std::span<int32_t> record,
                             QWidget* parent = nullptr);

  protected:
    void updateEnabling() override { update(); }
    void drawSchematic(QPainter& painter) const override;
    void pointTo(QPoint at) override;
};
