#pragma once
// The "一般" page (template 175): display corrections and editing options as seven check
// boxes, and two buttons that act at once (forget dialog positions, reset the tools).

#include <array>

#include "ui/dialogs/setup/setup_page.h"

class CSetupDspDlg : public CSetupPage {
  public:
    static constexpr int32_t kTemplateId = 175;
    enum ControlId : int { kResetPositions = 1928, kResetTools = 1930 };

    explicit CSetupDspDlg(const CZudRegist& regist, QWidget* parent = nullptr);
    void resetDefaults() override;
    void writeBack(CZudRegist& regist) const override;

  private:
    void showValues(const std::array<int32_t, 7>& values);
    std::array<QAbstractButton*, 7> checks_{};
};
