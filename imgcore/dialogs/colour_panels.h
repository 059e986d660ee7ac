#pragma once
// The save panels of the formats that reduce colours (BMP, GIF, PNG): a colour-reduction list,
// a dither list, the format's own check box or radio group, the note shown for CMYK sources,
// and the background choice of the base.
#include "imgcore/dialogs/jq_file_sub_dlg.h"
#include "imgcore/formats/common/format_io.h"

inline constexpr int IDC_CMYK_NOTE = 1128;

// What distinguishes one format's panel.
struct ColourPanelSpec {
    const char* templateName;
    const ColourRow* rows;
    int rowCount;
    int colourId, ditherId;    // lists for record bytes 10 and 11
    bool ditherFollowsMethod;  // the dither list only for rows that reduce colours
    int checkId = 0, checkByte = 0;
    int radioFirst = 0, radioCount = 0, radioByte = 0;
};

class ColourReductionPanel : public JQFileSubDlg<JQSaveOptDlg, iIMGIO::DLGINFO> {
  public:
    explicit ColourReductionPanel(const ColourPanelSpec& spec) : spec_(spec) {}
    const char* templateName(HWND, int) override { return spec_.templateName; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    void command(int id, HWND control, int code) override;

    JQDLGCtl::ComboBox colours, dither;
    JQDLGCtl::CheckBox check;
    JQDLGCtl::RadioBtn radio;
    JQDLGCtl::Label cmykNote;

  private:
    uint8_t& recordByte(int offset);
    void followMethod();
    const ColourPanelSpec& spec_;
    uint8_t spare_ = 0;
};

namespace BMP_FILE::BMPDLG {
ColourReductionPanel& savePanel();
}
namespace GIF_FILE::GIFDLG {
ColourReductionPanel& savePanel();
}
namespace PNG_FILE::PNGDLG {
ColourReductionPanel& savePanel();
}
