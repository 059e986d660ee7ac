#pragma once
// The "その他" page (template 176): units, how 16-bit colour values are shown, the scanner
// transfer, the CMYK warning and quick-mask colours, and the plug-in folders button.

#include "app/native/doc_file_info.h"
#include "ui/dialogs/setup/setup_page.h"

class CcColorSelectBtn;
class QComboBox;

class CSetupOthDlg : public CSetupPage {
  public:
    static constexpr int32_t kTemplateId = 176;
    enum ControlId : int {
        kPixel = 1939,
        kMillimetre = 1940,
        kValueFormat = 1941,
        kTransferAll = 1942,
        kTransferParts = 1943,
        kWarningColor = 2945,
        kQuickMaskColor = 2946,
        kPluginFolders = 2959,
    };

    explicit CSetupOthDlg(const CZudRegist& regist, QWidget* parent = nullptr);
    void resetDefaults() override;
    void writeBack(CZudRegist& regist) const override;

  private:
    void showValues();
    void pickColor(ColorSpec& colour, CcColorSelectBtn* button);

    int32_t unit_ = 0, valueFormat_ = 0, twainTrans_ = 1;
    ColorSpec warning_, quickMask_;
    QComboBox* format_ = nullptr;
    CcColorSelectBtn* warningButton_ = nullptr;
    CcColorSelectBtn* quickMaskButton_ = nullptr;
};
