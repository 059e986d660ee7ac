#pragma once
// The save panels of the formats that reduce colours (BMP, GIF, PNG): a colour-reduction list,
// a dither list, the format's own check box or radio group, the note shown for CMYK sources,
// and the background choice of the base.
#include "imgcore/dialogs/jq_file_sub_dlg.h"
#include "imgcore/formats/common/format_io.h"

inline constexpr int IDC_CMYK_NOTE = 1128;

// What distinguishes one format's panel.
struct ColourPanelLayout {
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
    explicit ColourReductionPanel(const ColourPanelLayout& panelLayout) : layout_(panelLayout) {}
    const char* templateName(HWND, int) override { return layout_.templateName; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    void command(int id, HWND control, int code) override;

    JQDLGCtl::ComboBox colours, dither;
    JQDLGCtl::CheckBox check;
    JQDLGCtl::RadioBtn radio;
    JQDLGCtl::Label cmykNote;

  protected:
    uint8_t& recordByte(int offset);
    void followMethod();
    bool cmykSource() const;
    const ColourPanelLayout& layout_;

  private:
    uint8_t spare_ = 0;
};

// TIFF adds a compression list (byte 12) and the conversion of CMYK sources (byte 14): for a
// CMYK source saved in full colour the box decides, and the first colour row reads as CMYK.
class TifSavePanel : public ColourReductionPanel {
  public:
    TifSavePanel();
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    void command(int id, HWND control, int code) override;

    JQDLGCtl::ComboBox compression;
    JQDLGCtl::CheckBox toRgb;

  private:
    void applyCmykRules();
    void fillColours();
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
namespace TIF_FILE::TIFDLG {
TifSavePanel& savePanel();
}
