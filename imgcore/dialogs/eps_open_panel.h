#pragma once
// The EPS open panel: the resolution to impose and, in its place, the reason when the
// selected file's header was refused (the text the notification carries from the handler).
#include "imgcore/dialogs/jq_file_sub_dlg.h"

namespace EPS_FILE::EPSDLG {
inline constexpr int IDC_REFUSAL = 1129;
// Shown when the handler gave no reason.
inline constexpr const char* kReadFailedText = "ＥＰＳファイルの読み込みに失敗しました";

class loadDlg : public JQFileSubDlg<JQOpenOptDlg, iIMGIO::DLGINFO> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_EPS_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    int onFileNotify(uint32_t word, const FileNotify* rec) override;
    JQDLGCtl::Label refusal;
};
loadDlg& loadPanel();
}  // namespace EPS_FILE::EPSDLG
