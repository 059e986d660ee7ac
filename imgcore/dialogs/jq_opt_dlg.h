#pragma once
// The two panel bases: every open panel has a resolution field (1066), every save panel an
// owner-drawn background choice (1115).
#include "imgcore/dialogs/jq_dialog.h"
#include "imgcore/dialogs/jq_dlgctl.h"

inline constexpr int IDC_RESOLUTION = 1066;
inline constexpr int IDC_BACKGROUND = 1115;

// The background combo's items; the index is the record's background choice.
struct BackgroundEntry {
    const char* text;
    int symbol;  // for COLOR_t::symbolCol
};
extern const BackgroundEntry backgroundEntries[3];

// Shows a record's resolution in a field (the screen's for 0) and locks an imposed one.
void showRecordResolution(JQDLGCtl::NumEdit& field, const iIMGIO::DLGINFO* info);
// Shows a file's larger resolution (the screen's when it names none); a locked field stays.
void showFileResolution(JQDLGCtl::NumEdit& field, const PixInfo_t& file);

class JQOpenOptDlg : public JQDialog {
  public:
    int onInitDialog(HWND focus, LPARAM lParam) override;
    void onDestroy() override;
    // Shows the record's resolution (the screen's for 0); an imposed one cannot be edited.
    void loadInfo(iIMGIO::DLGINFO* info, const void* desc);
    void storeInfo();
    // A single file whose facts were read shows its resolution (the screen's when it has none).
    void onFileInfo(uint32_t kindFlags, const FileNotify* rec);

    JQDLGCtl::NumEdit resolution;
};

class JQSaveOptDlg : public JQDialog {
  public:
    int onInitDialog(HWND focus, LPARAM lParam) override;
    void onDestroy() override;
    void onDrawItem(DRAWITEMSTRUCT* di) override;
    void loadInfo(iIMGIO::DLGINFO* info, const void* desc);
    // Keeps the choice and empties the list (onInit fills it again).
    void storeInfo();
    void onFileInfo(uint32_t, const FileNotify*) {}
    // Paints one background item: its name after a swatch of the colour it stands for.
    void drawBackgroundItem(const DRAWITEMSTRUCT* di);

    JQDLGCtl::CTLBgCol background;
};
