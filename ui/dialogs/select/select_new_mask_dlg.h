#pragma once
// The display-mask dialog (template 657, "選択範囲を表示ﾏｽｸにする"): replace the layer's display
// mask by the selection or add the selection to it.

#include "app/dialog_params/select_new_mask_params.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QRadioButton;

class CSelectNewMask : public ParamsDialog<SelectNewMaskParams> {
  public:
    enum ControlId : int { kReplace = 2943, kAdd = 2944 };
    explicit CSelectNewMask(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    QRadioButton* choices_[2] = {};
};
