#pragma once
// The matting dialog (template 168, "ﾏｯﾃｨﾝｸﾞ"): white matte, black matte, or fringe removal of
// a width with a target colour; the width and target take part only in fringe removal.

#include "app/dialog_params/select_mat_dlg_params.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CSelectMatDlg : public ParamsDialog<SelectMatDlgParams> {
  public:
    enum ControlId : int {
        kWhite = 1460,
        kBlack = 1461,
        kFringe = 1462,
        kWidth = 1463,
        kTarget = 1464,
        kTargetLabel = 1465,
    };
    explicit CSelectMatDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void setMode(int mode);

    QRadioButton* modes_[3] = {};
    QLineEdit* width_ = nullptr;
    QComboBox* target_ = nullptr;
    QLabel* targetLabel_ = nullptr;
};
