#pragma once
// The grid dialog (template 156, "ｸﾞﾘｯﾄﾞ"): horizontal and vertical steps of 2 to 100 pixels,
// grid shown and snapping.

#include "app/dialog_params/show_glid_dlg_params.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QCheckBox;

class CShowGlidDlg : public ParamsDialog<CShowGlidDlgParams> {
  public:
    enum ControlId : int { kStepY = 1472, kStepX = 1473, kShown = 1806, kSnap = 2963 };
    explicit CShowGlidDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    QCheckBox* shown_ = nullptr;
    QCheckBox* snap_ = nullptr;
};
