#pragma once
// The preferences dialog "環境設定" (template 555): four pages on a tab bar editing copies of
// the preferences record. OK writes every page into the record, in page order; Cancel leaves
// the record alone ("初期設定" only resets the page shown). It keeps no parameter block.

#include <array>

#include "ui/dialogs/zud_dialog.h"

class CZudRegist;
class CSetupPage;
class CSetupDspDlg;
class CSetupMemDlg;
class CSetupToolDlg;
class CSetupOthDlg;
class FDlgTabCtrl;

class CSetupDlg : public CZudDialog {
  public:
    static constexpr int32_t kTemplateId = 555;
    enum ControlId : int { kReset = 1973, kTabs = 1974 };

    explicit CSetupDlg(CZudRegist& regist, QWidget* parent = nullptr);

    FDlgTabCtrl& tabs() const { return *tabs_; }
    CSetupPage& page(int index) const { return *pages_[size_t(index)]; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CZudRegist& regist_;
    FDlgTabCtrl* tabs_ = nullptr;
    std::array<CSetupPage*, 4> pages_{};
};

// Installed as the application's preferences command: runs the dialog on the program's record
// and, on OK, applies it at once. True on OK.
bool runSetupDialog();
