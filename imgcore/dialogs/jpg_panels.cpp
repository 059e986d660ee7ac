/*
 * Supplies the JPEG option panels of the open and save dialogs and registers them, with their
 * control layouts, during static initialisation. Each panel moves values between its controls and
 * the byte record behind info_: onInit binds the controls, onLoadInfo shows the record and
 * onStoreInfo writes it back. The save record holds the preset index at 10, the progressive flag
 * at 11 and the RGB flag at 12, then five bytes each of quality from 13, smoothing from 18 and
 * sampling from 23.
 */
#include "imgcore/dialogs/jpg_panels.h"

#include "imgcore/core/format_panels.h"
#include "imgcore/formats/jpeg/jpg_io.h"

namespace JPG_FILE::JPGDLG {

namespace {

const DialogControl kJpgOpenControls[] = {
    {CtlKind::Group, -1, 0, 0, 168, 50, "JPEGﾌｧｲﾙｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 21, 24, 8, "解像度", CTL_RIGHT},
    {CtlKind::Edit, IDC_RESOLUTION, 34, 19, 24, 12, ""},
    {CtlKind::Label, -1, 59, 21, 12, 8, "dpi"},
    {CtlKind::Check, IDC_GREY, 90, 21, 49, 8, "ｸﾞﾚｰ階調化"},
};
const DialogControl kJpgSaveControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "JPEG保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Group, -1, 6, 14, 155, 42, "               "},
    {CtlKind::Label, -1, 11, 14, 30, 8, "圧縮設定", CTL_RIGHT},
    {CtlKind::Combo, IDC_PRESET, 43, 12, 79, 77, nullptr},
    {CtlKind::Label, -1, 11, 28, 30, 8, "圧縮率", CTL_RIGHT},
    {CtlKind::Edit, IDC_QUALITY, 43, 26, 25, 12, ""},
    {CtlKind::UpDown, IDC_QUALITY_SPIN, 71, 40, 8, 12, nullptr},
    {CtlKind::Label, -1, 11, 42, 30, 8, "ｽﾑｰｼﾞﾝｸﾞ", CTL_RIGHT},
    {CtlKind::Edit, IDC_SMOOTHING, 43, 40, 25, 12, ""},
    {CtlKind::UpDown, IDC_SMOOTHING_SPIN, 81, 40, 8, 12, nullptr},
    {CtlKind::Label, -1, 73, 29, 28, 8, "ｻﾝﾌﾟﾘﾝｸﾞ", CTL_RIGHT},
    {CtlKind::Combo, IDC_SAMPLING, 103, 26, 53, 58, nullptr},
    {CtlKind::Button, IDC_RESET, 103, 41, 53, 12, "初期値に戻す"},
    {CtlKind::Check, IDC_PROGRESSIVE, 6, 57, 70, 8, "プログレッシブ形式"},
    {CtlKind::Check, IDC_TO_RGB, 6, 67, 93, 8, "RGB形式に変換して保存"},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
const DialogTemplate kJpgTemplates[] = {
    {"IDD_0_OPEN_JPG_OPTIONS", 168, 50, kJpgOpenControls},
    {"IDD_0_SAVE_JPG_OPTIONS", 165, 95, kJpgSaveControls},
};

struct JpgPanelInstaller {
    JpgPanelInstaller() {
        for (const DialogTemplate& t : kJpgTemplates) registerDialogTemplate(&t);
        registerFormatPanel("JPEG", false, &loadPanel());
        registerFormatPanel("JPEG", true, &savePanel());
    }
};
const JpgPanelInstaller jpgPanelInstaller;

}  // namespace

// A function-local static is built on the first call, so the installer gets a finished panel even
// during static initialisation.
loadDlg& loadPanel() {
    static loadDlg panel;
    return panel;
}

saveDlg& savePanel() {
    static saveDlg panel;
    return panel;
}

// ---- open

int loadDlg::onInit(HWND, LPARAM) {
    grey.bind(*this, IDC_GREY);
    return 1;
}

int loadDlg::onLoadInfo(int) {
    if (info_ && info_->size > 10) grey.setCheck(reinterpret_cast<uint8_t*>(info_)[10] != 0);
    JpgIO::panelHoldsLoadRecord = true;
    return 1;
}

int loadDlg::onStoreInfo() {
    if (info_ && info_->size > 10)
        reinterpret_cast<uint8_t*>(info_)[10] = uint8_t(grey.isChecked());
    JpgIO::panelHoldsLoadRecord = false;
    return 1;
}

// ---- save

uint8_t& saveDlg::recordByte(int offset) {
    // Beyond the record's end a zeroed spare byte stands in: reads give 0 and writes are lost, so
    // callers need no size check.
    if (!info_ || offset >= info_->size) return spare_ = 0, spare_;
    return reinterpret_cast<uint8_t*>(info_)[offset];
}

bool saveDlg::cmykSource() const {
    const auto* d = static_cast<const SaveImageDesc*>(desc_);
    return d && d->pix.model == PIXMODEL_CMYK;
}

int saveDlg::onInit(HWND, LPARAM) {
    preset.bind(*this, IDC_PRESET);
    sampling.bind(*this, IDC_SAMPLING);
    preset.resetContent();
    sampling.resetContent();
    progressive.bind(*this, IDC_PROGRESSIVE);
    toRgb.bind(*this, IDC_TO_RGB);
    reset.bind(*this, IDC_RESET);
    quality.attach(*this, IDC_QUALITY, IDC_QUALITY_SPIN);
    quality.setRange(0, 100);
    smoothing.attach(*this, IDC_SMOOTHING, IDC_SMOOTHING_SPIN);
    smoothing.setRange(0, 100);
    for (const Preset& p : jpgPresetTable) preset.addString(p.text);
    for (const Sampling& s : jpgSamplingTable) sampling.addString(s.text);
    return 1;
}

int saveDlg::onLoadInfo(int) {
    progressive.setCheck(recordByte(11) != 0);
    toRgb.setCheck(recordByte(12) != 0);
    // Comes before showPreset, which tests the cmykList_ set here.
    setupSampling();
    showPreset(recordByte(10));
    return 1;
}

int saveDlg::onStoreInfo() {
    recordByte(10) = static_cast<uint8_t>(preset.getCurSel());
    recordByte(11) = static_cast<uint8_t>(progressive.isChecked());
    // Reads the controls, so it must run before the lists are emptied.
    keepPreset(recordByte(10));
    // For other sources setupSampling forces the box on, and storing that would overwrite the kept
    // choice.
    if (cmykSource()) recordByte(12) = static_cast<uint8_t>(toRgb.isChecked());
    preset.resetContent();
    sampling.resetContent();
    return 1;
}

void saveDlg::command(int id, HWND, int code) {
    if (id == IDC_PRESET && code == CBN_SELCHANGE) {
        // The combo has already moved, but byte 10 still names the old preset, so the fields are
        // kept there first. With the ordinary sampling list, going from 1 to 3 stores them in
        // bytes 14, 19 and 24, then shows 16, 21 and 26.
        keepPreset(recordByte(10));
        showPreset(preset.getCurSel());
    } else if (id == IDC_TO_RGB && code == BN_CLICKED) {
        recordByte(12) = static_cast<uint8_t>(toRgb.isChecked());
        setupSampling();
    } else if (id == IDC_RESET && code == BN_CLICKED) {
        // Restores all five presets, not just the one shown; the preset index and the two flags
        // stay.
        for (int i = 0; i < 5; ++i) {
            recordByte(13 + i) = static_cast<uint8_t>(jpgPresetTable[i].quality);
            recordByte(18 + i) = static_cast<uint8_t>(jpgPresetTable[i].smoothing);
            recordByte(23 + i) = static_cast<uint8_t>(jpgPresetTable[i].sampling);
        }
        showPreset(recordByte(10));
    } else if ((id == IDC_QUALITY || id == IDC_SMOOTHING) && code == EN_KILLFOCUS) {
        JQDLGCtl::NumEdit& edit = id == IDC_QUALITY ? quality : smoothing;
        // Rewrites the text from the number read out of it, so the field shows what keepPreset
        // would store.
        edit.setValue(edit.getValue());
    }
}

void saveDlg::showPreset(int index) {
    // An index of -1 becomes 0 and a stored 200 becomes 4, which keeps the offsets below within 13
    // to 27; the corrected index is written back.
    index = std::clamp(index, 0, 4);
    recordByte(10) = static_cast<uint8_t>(index);
    preset.setCurSel(index);
    quality.setValue(recordByte(13 + index));
    smoothing.setValue(recordByte(18 + index));
    if (!cmykList_) sampling.setCurSel(recordByte(23 + index));
}

void saveDlg::keepPreset(int index) {
    index = std::clamp(index, 0, 4);
    recordByte(10) = static_cast<uint8_t>(index);
    recordByte(13 + index) = static_cast<uint8_t>(quality.getValue());
    recordByte(18 + index) = static_cast<uint8_t>(smoothing.getValue());
    // The CMYK list has just one entry, whose index 0 would overwrite the preset's own sampling.
    if (!cmykList_) recordByte(23 + index) = static_cast<uint8_t>(sampling.getCurSel());
}

// The single CMYK entry is offered for a CMYK source with byte 12 at 0. With byte 12 set, such a
// source gets the ordinary list; so do other sources, with the box ticked and disabled while byte
// 12 keeps its value.
void saveDlg::setupSampling() {
    if (cmykSource()) {
        toRgb.enable();
        toRgb.setCheck(recordByte(12) != 0);
        cmykList_ = recordByte(12) == 0;
    } else {
        toRgb.setCheck(1);
        toRgb.disable();
        cmykList_ = false;
    }
    sampling.resetContent();
    if (cmykList_) {
        sampling.addString("CMYK 1:1:1:1");
        sampling.setCurSel(0);
    } else {
        for (const Sampling& s : jpgSamplingTable) sampling.addString(s.text);
        sampling.setCurSel(recordByte(23 + std::clamp<int>(recordByte(10), 0, 4)));
    }
}

}  // namespace JPG_FILE::JPGDLG
