#pragma once
// The custom zoom dialog (template 654, "ｶｽﾀﾑ"): a percent of 5 to 1600, typed or taken from
// the fixed factors; typing unchecks the fixed factor.

#include <array>

#include "app/dialog_params/zoom_custom_dlg_params.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QRadioButton;

class CZoomCustomDlg : public ParamsDialog<CZoomCustomDlgParams> {
  public:
    enum ControlId : int { kPercent = 2930, kFirstFactor = 2923 };  // 2923..2929: 1600% to 33%
    explicit CZoomCustomDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    std::array<QRadioButton*, 7> factors_{};
    bool guard_ = false;
};
