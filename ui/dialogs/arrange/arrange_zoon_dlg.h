#pragma once
// The scale dialog (template 152, "倍率指定拡大・縮小"): the new size by value or percentage, in
// pixels or millimetres, with the keep-aspect link.

#include <memory>

#include "app/dialog_params/arrange_zoon_dlg_params.h"
#include "ui/dialogs/arrange/size_link_fields.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class CArrangeZoonDlg : public ParamsDialog<CArrangeZoonDlgParams> {
  public:
    enum ControlId : int {
        kUnit = 2863,
        kWidthPercent = 1406,
        kWidth = 1410,
        kHeightPercent = 1408,
        kHeight = 1412,
        kOldWidth = 1419,
        kOldHeight = 1421,
        kKeepAspect = 1423,
    };
    explicit CArrangeZoonDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    std::unique_ptr<SizeLinkFields> fields_;
};
