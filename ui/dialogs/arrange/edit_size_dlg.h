#pragma once
// The canvas-size dialog (template 158, "画像ｻｲｽﾞ"): the new canvas by value or percentage and
// the anchor where the old image stays, with memory estimates before and after.

#include <QRadioButton>
#include <array>
#include <memory>

#include "app/dialog_params/edit_size_params.h"
#include "ui/dialogs/arrange/size_link_fields.h"
#include "ui/dialogs/form/zud_dialog_runner.h"

class QLabel;

class CEditSizeDlg : public ParamsDialog<EditSizeParams> {
  public:
    enum ControlId : int {
        kUnit = 1516,
        kWidthPercent = 1518,
        kWidth = 1502,
        kHeightPercent = 1519,
        kHeight = 1503,
        kOldWidth = 2941,
        kOldHeight = 2942,
        kEstimateNow = 2954,
        kEstimateAfter = 2956,
        kFirstAnchor = 1506,  // 1506..1514, top left to bottom right row by row
    };
    explicit CEditSizeDlg(QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    std::unique_ptr<SizeLinkFields> fields_;
    std::array<QRadioButton*, 9> anchors_{};
    QLabel* estimateNow_ = nullptr;
    QLabel* estimateAfter_ = nullptr;
};

// "約%dKﾊﾞｲﾄ" of the size's bytes at three per pixel.
QString sizeEstimateText(int32_t width, int32_t height);
