#pragma once
// The option panels that are plain choices over record bytes: EPS save (preview, encoding,
// line end), PSD open (2.5-compatible image) and Photo CD open (size, grey conversion).
#include "imgcore/dialogs/jq_file_sub_dlg.h"

// A record byte of a panel's record, or a spare one when the record is too short.
class RecordBytes {
  public:
    uint8_t& at(iIMGIO::DLGINFO* info, int offset);

  private:
    uint8_t spare_ = 0;
};

namespace EPS_FILE::EPSDLG {
inline constexpr int IDC_PREVIEW = 1104, IDC_ENCODING = 1105, IDC_LINE_END = 1106;
class saveDlg : public JQFileSubDlg<JQSaveOptDlg, iIMGIO::DLGINFO> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_SAVE_EPS_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    JQDLGCtl::ComboBox preview, encoding;
    JQDLGCtl::RadioBtn lineEnd;

  private:
    RecordBytes bytes_;
};
saveDlg& savePanel();
}  // namespace EPS_FILE::EPSDLG

namespace PSD_FILE::PSDDLG {
inline constexpr int IDC_COMPATIBLE = 1083;
class loadDlg : public JQFileSubDlg<JQOpenOptDlg, iIMGIO::DLGINFO> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_PSD_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    void command(int id, HWND control, int code) override;
    JQDLGCtl::CheckBox compatible;

  private:
    RecordBytes bytes_;
};
loadDlg& loadPanel();
}  // namespace PSD_FILE::PSDDLG

namespace PCD_FILE::PCDDLG {
inline constexpr int IDC_SIZE = 1062, IDC_GREY = 1065;
class loadDlg : public JQFileSubDlg<JQOpenOptDlg, iIMGIO::DLGINFO> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_PCD_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    JQDLGCtl::ComboBox size;
    JQDLGCtl::CheckBox grey;

  private:
    RecordBytes bytes_;
};
loadDlg& loadPanel();
}  // namespace PCD_FILE::PCDDLG
