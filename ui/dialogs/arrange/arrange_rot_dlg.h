#pragma once
// The angle dialog (template 151, "角度指定回転"): an angle within ±359.99 degrees and the
// direction of the turn.

#include "app/dialog_params/arrange_rot_dlg_params.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QRadioButton;

class CArrangeRotDlg : public ParamsDialog<CArrangeRotDlgParams> {
  public:
    enum ControlId : int { kAngle = 1402, kClockwise = 1403, kCounterClockwise = 1404 };
    explicit CArrangeRotDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    QRadioButton* turn_[2] = {};
};
