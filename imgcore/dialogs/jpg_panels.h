#pragma once
// The JPEG handler's option panels: grey conversion when opening; quality presets (each with
// its own quality, smoothing and sampling), progressive coding and CMYK conversion when saving.
#include "imgcore/dialogs/jq_file_sub_dlg.h"

namespace JPG_FILE {

using loadInfo_t = iIMGIO::DLGINFO;  // 11 bytes: byte 10 grey conversion
using saveInfo_t = iIMGIO::DLGINFO;  // 28 bytes: see the save panel

namespace JPGDLG {

inline constexpr int IDC_GREY = 1068;
inline constexpr int IDC_PRESET = 1002, IDC_SAMPLING = 1003, IDC_QUALITY = 1108,
                     IDC_QUALITY_SPIN = 1114, IDC_SMOOTHING = 1109, IDC_SMOOTHING_SPIN = 1112,
                     IDC_PROGRESSIVE = 1098, IDC_TO_RGB = 1116, IDC_RESET = 1110;

class loadDlg : public JQFileSubDlg<JQOpenOptDlg, loadInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_JPG_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;

    JQDLGCtl::CheckBox grey;
};

// Record bytes: 10 preset, 11 progressive, 12 CMYK to RGB, 13+i quality, 18+i smoothing and
// 23+i sampling of preset i.
class saveDlg : public JQFileSubDlg<JQSaveOptDlg, saveInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_SAVE_JPG_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    void command(int id, HWND control, int code) override;

    void showPreset(int index);
    void keepPreset(int index);
    void setupSampling();

    JQDLGCtl::ComboBox preset, sampling;
    JQDLGCtl::NumEdit quality, smoothing;
    JQDLGCtl::CheckBox progressive, toRgb;
    JQDLGCtl::Button reset;

  private:
    uint8_t& recordByte(int offset);
    bool cmykSource() const;
    bool cmykList_ = false;  // the sampling list shows only "CMYK 1:1:1:1"
    uint8_t spare_ = 0;      // stands in for bytes a short record lacks
};

loadDlg& loadPanel();
saveDlg& savePanel();

}  // namespace JPGDLG
}  // namespace JPG_FILE
