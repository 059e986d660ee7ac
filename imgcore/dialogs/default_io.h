#pragma once
// The handler that stands last in every format table: its type "すべてのﾌｧｲﾙ" reads nothing,
// but it owns the panels every format shares (preview, file facts, generic options, and the
// save dialog's options and document facts). Installed when the library loads.
#include <memory>

#include "imgcore/dialogs/file_preview.h"
#include "imgcore/dialogs/jq_file_sub_dlg.h"

namespace DEFIO {

using loadInfo_t = iIMGIO::DLGINFO;
using saveInfo_t = iIMGIO::DLGINFO;

// A generic panel: the panel contract without the resolution or background base.
template <class Record>
using SUBDLG = JQFileSubDlg<JQDialog, Record>;

namespace LOADDLG {

inline constexpr int IDC_PICTURE = 1077, IDC_WIDTH = 1075, IDC_HEIGHT = 1076, IDC_COLOURS = 1080;

class PREDLG : public SUBDLG<loadInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_XXX_PREVIEW"; }
    int onInit(HWND, LPARAM) override;
    int onStoreInfo() override;
    void onClosed() override;
    void drawItem(DRAWITEMSTRUCT* di) override;
    int onFileNotify(uint32_t kindFlags, const FileNotify* rec) override;

    JQFilePreview* preview() const { return preview_.get(); }

  private:
    void clearTexts();
    W32Bmp bitmap_;
    std::unique_ptr<JQFilePreview> preview_;
};

inline constexpr int IDC_FILE_SIZE = 1057, IDC_FILE_DATE = 1058, IDC_FILE_TIME = 1060;

class INFDLG : public SUBDLG<loadInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_XXX_IMGINFO"; }
    int onFileNotify(uint32_t kindFlags, const FileNotify* rec) override;
};

inline constexpr int IDC_OPTIONS_GROUP = 1000, IDC_NOT_SUPPORTED = 1001;

class OPTDLG : public SUBDLG<loadInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_OPEN_XXX_OPTIONS"; }
    int onInit(HWND, LPARAM) override;
    int onLoadInfo(int) override;
    int onStoreInfo() override;
    int onFileNotify(uint32_t kindFlags, const FileNotify* rec) override;

    JQDLGCtl::NumEdit resolution;
};

}  // namespace LOADDLG

namespace SAVEDLG {

class OPTDLG : public SUBDLG<saveInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_SAVE_XXX_OPTIONS"; }
};

inline constexpr int IDC_DOC_FORMAT = 1117, IDC_DOC_LAYERS = 1118, IDC_DOC_HEIGHT = 1119,
                     IDC_DOC_WIDTH = 1120, IDC_DOC_SIZE = 1121, IDC_DOC_RESOLUTION = 1122;

class INFDLG : public SUBDLG<saveInfo_t> {
  public:
    const char* templateName(HWND, int) override { return "IDD_0_SAVE_XXX_DOCINFO"; }
    int onFileNotify(uint32_t kindFlags, const FileNotify* rec) override;
};

}  // namespace SAVEDLG

class XxxIO : public iIMGIO {
  public:
    const ImgType_t* loadType() override;
    const ImgType_t* saveType() override;
    int loadOpt(DLGUI* panels[4], int type) override;
    DLGINFO* resetLoadInfo(DLGINFO* info, int type) override;
    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    int saveOpt(DLGUI* panels[4], int type) override;
    DLGINFO* resetSaveInfo(DLGINFO* info, int type) override;
    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;

    LOADDLG::PREDLG loadPreview;
    LOADDLG::INFDLG loadFacts;
    LOADDLG::OPTDLG loadOptions;
    SAVEDLG::OPTDLG saveOptions;
    SAVEDLG::INFDLG saveFacts;
};

// The installed instance.
XxxIO& defaultIO();

}  // namespace DEFIO
