/*
 * Moves single bytes of an options record into list boxes, radio buttons and check boxes and back
 * again. A static installer registers the dialog templates and the panels under their format names
 * while the library loads. In each panel onInit binds the controls and fills the lists, onLoadInfo
 * selects what the record holds, and onStoreInfo writes the choices back. The calls must come in
 * that order, because a list needs its rows before a selection can be set. The record is reached
 * through RecordBytes, which absorbs missing and short records.
 */
#include "imgcore/dialogs/choice_panels.h"

#include "imgcore/core/format_panels.h"
#include "imgcore/formats/pcd/pcd_decoder.h"

namespace {

const DialogControl kEpsSaveControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "EPS保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 6, 16, 40, 8, "プレビュー", CTL_RIGHT},
    {CtlKind::Combo, EPS_FILE::EPSDLG::IDC_PREVIEW, 50, 14, 80, 50, nullptr},
    {CtlKind::Label, -1, 6, 32, 40, 8, "エンコード", CTL_RIGHT},
    {CtlKind::Combo, EPS_FILE::EPSDLG::IDC_ENCODING, 50, 30, 60, 40, nullptr},
    {CtlKind::Group, -1, 6, 46, 153, 28, "行末ｺｰﾄﾞ"},
    {CtlKind::Radio, 1106, 12, 58, 40, 10, "CR+LF", CTL_GROUP},
    {CtlKind::Radio, 1107, 58, 58, 30, 10, "CR"},
    {CtlKind::Radio, 1108, 94, 58, 30, 10, "LF"},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
const DialogControl kPsdOpenControls[] = {
    {CtlKind::Group, -1, 0, 0, 168, 50, "PSDﾌｧｲﾙｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 21, 24, 8, "解像度", CTL_RIGHT},
    {CtlKind::Edit, IDC_RESOLUTION, 34, 19, 24, 12, ""},
    {CtlKind::Label, -1, 59, 21, 12, 8, "dpi"},
    {CtlKind::Check, PSD_FILE::PSDDLG::IDC_COMPATIBLE, 84, 16, 80, 20, "2.5互換ｲﾒｰｼﾞで\n読み込む"},
};
const DialogControl kPcdOpenControls[] = {
    {CtlKind::Group, -1, 0, 0, 168, 50, "ﾌｫﾄCDｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 14, 24, 8, "ｻｲｽﾞ", CTL_RIGHT},
    {CtlKind::Combo, PCD_FILE::PCDDLG::IDC_SIZE, 34, 12, 128, 60, nullptr},
    {CtlKind::Label, -1, 8, 32, 24, 8, "解像度", CTL_RIGHT},
    {CtlKind::Edit, IDC_RESOLUTION, 34, 30, 24, 12, ""},
    {CtlKind::Label, -1, 59, 32, 12, 8, "dpi"},
    {CtlKind::Check, PCD_FILE::PCDDLG::IDC_GREY, 90, 32, 60, 8, "ｸﾞﾚｰ階調化"},
};
// These names are the same strings the panels return from templateName(), so a rename has to be
// made in both places.
const DialogTemplate kChoiceTemplates[] = {
    {"IDD_0_SAVE_EPS_OPTIONS", 165, 95, kEpsSaveControls},
    {"IDD_0_OPEN_PSD_OPTIONS", 168, 50, kPsdOpenControls},
    {"IDD_0_OPEN_PCD_OPTIONS", 168, 50, kPcdOpenControls},
};

// The row index is the value kept in record byte 10, so the order is part of the record's meaning:
// 1 stands for the 1-bit TIFF preview.
const char* const kEpsPreviewTexts[3] = {"なし", "TIFF ( 1ﾋﾞｯﾄ )", "TIFF ( 8ﾋﾞｯﾄ )"};
const char* const kEpsEncodingTexts[2] = {"ASCII", "ﾊﾞｲﾅﾘ"};

struct ChoicePanelInstaller {
    // Each panel is a local static built by its first call, so registration does not depend on the
    // order in which source files are initialised.
    ChoicePanelInstaller() {
        for (const DialogTemplate& t : kChoiceTemplates) registerDialogTemplate(&t);
        registerFormatPanel("EPS", true, &EPS_FILE::EPSDLG::savePanel());
        registerFormatPanel("PSD", false, &PSD_FILE::PSDDLG::loadPanel());
        registerFormatPanel("ﾌｫﾄCD", false, &PCD_FILE::PCDDLG::loadPanel());
    }
};
const ChoicePanelInstaller choicePanelInstaller;

}  // namespace

// The offset counts from the start of the record. A null record or an offset at or past its size
// yields the spare byte, set to 0 first, so reads give 0 and writes are lost. With size 11, offset
// 10 reaches the record and offset 11 the spare.
uint8_t& RecordBytes::at(iIMGIO::DLGINFO* info, int offset) {
    if (!info || offset >= info->size) return spare_ = 0, spare_;
    return reinterpret_cast<uint8_t*>(info)[offset];
}

// ---- EPS save

namespace EPS_FILE::EPSDLG {

saveDlg& savePanel() {
    static saveDlg panel;
    return panel;
}

int saveDlg::onInit(HWND, LPARAM) {
    preview.attach(*this, IDC_PREVIEW);
    encoding.attach(*this, IDC_ENCODING);
    preview.resetContent();
    encoding.resetContent();
    // The group covers three consecutive ids from 1106, so the template must keep 1106 to 1108 for
    // CR+LF, CR and LF in that order.
    lineEnd.attach(*this, IDC_LINE_END, 3);
    lineEnd.clear();
    for (const char* t : kEpsPreviewTexts) preview.addString(t);
    for (const char* t : kEpsEncodingTexts) encoding.addString(t);
    return 1;
}

int saveDlg::onLoadInfo(int) {
    preview.setCurSel(bytes_.at(info_, 10));
    encoding.setCurSel(bytes_.at(info_, 11));
    lineEnd.setSel(bytes_.at(info_, 12));
    return 1;
}

// The selections are read before resetContent, which would discard them. onInit fills the lists
// again on the next use.
int saveDlg::onStoreInfo() {
    bytes_.at(info_, 10) = static_cast<uint8_t>(preview.getCurSel());
    bytes_.at(info_, 11) = static_cast<uint8_t>(encoding.getCurSel());
    bytes_.at(info_, 12) = static_cast<uint8_t>(lineEnd.getSel());
    preview.resetContent();
    encoding.resetContent();
    return 1;
}

}  // namespace EPS_FILE::EPSDLG

// ---- PSD open

namespace PSD_FILE::PSDDLG {

loadDlg& loadPanel() {
    static loadDlg panel;
    return panel;
}

int loadDlg::onInit(HWND, LPARAM) {
    compatible.bind(*this, IDC_COMPATIBLE);
    compatible.uncheck();
    return 1;
}

int loadDlg::onLoadInfo(int) {
    compatible.setCheck(bytes_.at(info_, 10) != 0);
    return 1;
}

int loadDlg::onStoreInfo() {
    bytes_.at(info_, 10) = static_cast<uint8_t>(compatible.isChecked());
    return 1;
}

// A click updates byte 10 at once, so the record follows the box while the panel is still open.
void loadDlg::command(int id, HWND, int code) {
    if (id == IDC_COMPATIBLE && code == BN_CLICKED)
        bytes_.at(info_, 10) = static_cast<uint8_t>(compatible.isChecked());
}

}  // namespace PSD_FILE::PSDDLG

// ---- Photo CD open

namespace PCD_FILE::PCDDLG {

loadDlg& loadPanel() {
    static loadDlg panel;
    return panel;
}

int loadDlg::onInit(HWND, LPARAM) {
    size.bind(*this, IDC_SIZE);
    size.resetContent();
    grey.bind(*this, IDC_GREY);
    grey.uncheck();
    // One row per table entry, in table order, so byte 10 is an index into pcdSizeTable.
    for (const PcdSize& s : pcdSizeTable) size.addString(s.text);
    return 1;
}

// Any non-zero byte 11 checks the grey box; a record too short for that byte leaves it unchecked.
int loadDlg::onLoadInfo(int) {
    size.setCurSel(bytes_.at(info_, 10));
    grey.setCheck(bytes_.at(info_, 11) != 0);
    return 1;
}

int loadDlg::onStoreInfo() {
    bytes_.at(info_, 10) = static_cast<uint8_t>(size.getCurSel());
    bytes_.at(info_, 11) = static_cast<uint8_t>(grey.isChecked());
    size.resetContent();
    return 1;
}

}  // namespace PCD_FILE::PCDDLG
