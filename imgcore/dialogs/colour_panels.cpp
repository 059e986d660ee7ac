/*
 * Runs the save panels that offer a colour count and dithering, with one class steered by a layout
 * table of control ids and record offsets. Loading copies record bytes into the controls, and
 * storing copies them back before the lists are emptied. The TIFF panel builds on the same class
 * but also writes bytes while the user works, because its colour list and its conversion box each
 * depend on what the other last put in the record. Templates and panels are registered by a static
 * installer when the library loads.
 */
#include "imgcore/dialogs/colour_panels.h"

#include "imgcore/core/format_panels.h"
#include "imgcore/formats/bmp/bmp_io.h"
#include "imgcore/formats/gif/gif_io.h"
#include "imgcore/formats/png/png_io.h"
#include "imgcore/formats/tif/tif_io.h"

namespace {

// The row index is stored in record byte 11: 0 for none, 1 for error diffusion.
const char* const kDitherTexts[2] = {"なし", "誤差拡散"};

const DialogControl kBmpControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "BMP保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 6, 16, 30, 8, "色数", CTL_RIGHT},
    {CtlKind::Combo, 1087, 40, 14, 110, 90, nullptr},
    {CtlKind::Label, -1, 6, 32, 30, 8, "ディザ", CTL_RIGHT},
    {CtlKind::Combo, 1088, 40, 30, 60, 40, nullptr},
    {CtlKind::Label, IDC_CMYK_NOTE, 10, 50, 150, 8, "ＲＧＢ形式で保存されます", CTL_HIDDEN},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
const DialogControl kGifControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "GIF保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 6, 16, 30, 8, "色数", CTL_RIGHT},
    {CtlKind::Combo, 1084, 40, 14, 110, 90, nullptr},
    {CtlKind::Label, -1, 6, 32, 30, 8, "ディザ", CTL_RIGHT},
    {CtlKind::Combo, 1085, 40, 30, 60, 40, nullptr},
    {CtlKind::Check, 1086, 10, 48, 100, 10, "インタレース形式"},
    {CtlKind::Label, IDC_CMYK_NOTE, 10, 62, 150, 8, "ＲＧＢ形式で保存されます", CTL_HIDDEN},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
// The five filter buttons need consecutive ids, since the layout names only the first, 1121, and
// the count. Byte 12 then holds the chosen button.
const DialogControl kPngControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "PNG保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 6, 14, 30, 8, "色数", CTL_RIGHT},
    {CtlKind::Combo, 1099, 40, 12, 110, 90, nullptr},
    {CtlKind::Label, -1, 6, 28, 30, 8, "ディザ", CTL_RIGHT},
    {CtlKind::Combo, 1100, 40, 26, 60, 40, nullptr},
    {CtlKind::Check, 1101, 104, 28, 60, 10, "インタレース形式 (Adam7)"},
    {CtlKind::Radio, 1121, 6, 44, 30, 10, "なし", CTL_GROUP},
    {CtlKind::Radio, 1122, 38, 44, 40, 10, "差分（左）"},
    {CtlKind::Radio, 1123, 80, 44, 40, 10, "差分（上）"},
    {CtlKind::Radio, 1124, 6, 56, 30, 10, "平均"},
    {CtlKind::Radio, 1125, 38, 56, 40, 10, "Ｐａｅｔｈ"},
    {CtlKind::Label, IDC_CMYK_NOTE, 10, 68, 150, 8, "ＲＧＢ形式で保存されます", CTL_HIDDEN},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
const DialogControl kTifControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "TIFF保存ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 6, 14, 30, 8, "色数", CTL_RIGHT},
    {CtlKind::Combo, 1090, 40, 12, 110, 90, nullptr},
    {CtlKind::Label, -1, 6, 28, 30, 8, "ディザ", CTL_RIGHT},
    {CtlKind::Combo, 1091, 40, 26, 60, 40, nullptr},
    {CtlKind::Label, -1, 6, 42, 30, 8, "圧縮", CTL_RIGHT},
    {CtlKind::Combo, 1094, 40, 40, 70, 50, nullptr},
    {CtlKind::Radio, 1095, 10, 56, 50, 10, "IBM PC", CTL_GROUP},
    {CtlKind::Radio, 1096, 62, 56, 50, 10, "Macintosh"},
    {CtlKind::Check, 1116, 10, 68, 100, 10, "RGB形式に変換して保存"},
    {CtlKind::Label, -1, 58, 82, 44, 8, "合成する背景", CTL_RIGHT},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 104, 80, 57, 76, nullptr},
};
const char* const kTifCompressionTexts[3] = {"非圧縮", "PackBits 圧縮", "LZW 圧縮"};
// Stands in for the text of row 0 when a CMYK source will be kept as CMYK; fillColours makes that
// choice.
constexpr const char* kTifCmykRow = " CMYK ( 32ﾋﾞｯﾄ )";

const DialogTemplate kColourTemplates[] = {
    {"IDD_0_SAVE_TIF_OPTIONS", 165, 95, kTifControls},
    {"IDD_0_SAVE_BMP_OPTIONS", 165, 95, kBmpControls},
    {"IDD_0_SAVE_GIF_OPTIONS", 165, 95, kGifControls},
    {"IDD_0_SAVE_PNG_OPTIONS", 165, 95, kPngControls},
};

// BMP has neither a check box nor radio buttons, so those fields keep their zero defaults and the
// panel skips them.
const ColourPanelLayout kBmpLayout{
    "IDD_0_SAVE_BMP_OPTIONS", BMP_FILE::bmpColourTable, 9, 1087, 1088, true};
// GIF passes false for ditherFollowsMethod, so its dither list stays usable whichever colour row
// is chosen. The interlace box is kept in byte 12.
const ColourPanelLayout kGifLayout{
    "IDD_0_SAVE_GIF_OPTIONS", GIF_FILE::gifColourTable, 8, 1084, 1085, false, 1086, 12};
// The interlace box goes to byte 13 and the filter to byte 12, so the check byte here differs from
// the one GIF uses.
const ColourPanelLayout kPngLayout{
    "IDD_0_SAVE_PNG_OPTIONS", PNG_FILE::pngColourTable, 9, 1099, 1100, true, 1101, 13, 1121, 5, 12};

// The check id is zero although the template has box 1116: TifSavePanel handles that box itself
// with byte 14. Byte 12 is the compression, which leaves byte 13 for the two byte-order buttons.
const ColourPanelLayout kTifLayout{
    "IDD_0_SAVE_TIF_OPTIONS", TIF_FILE::tifColourTable, 9, 1090, 1091, true, 0, 0, 1095, 2, 13};

struct ColourPanelInstaller {
    ColourPanelInstaller() {
        for (const DialogTemplate& t : kColourTemplates) registerDialogTemplate(&t);
        registerFormatPanel("BMP", true, &BMP_FILE::BMPDLG::savePanel());
        registerFormatPanel("GIF", true, &GIF_FILE::GIFDLG::savePanel());
        registerFormatPanel("PNG", true, &PNG_FILE::PNGDLG::savePanel());
        registerFormatPanel("TIFF", true, &TIF_FILE::TIFDLG::savePanel());
    }
};
const ColourPanelInstaller colourPanelInstaller;

}  // namespace

// The panel holds a reference to its layout, not a copy, so the layout must live as long as the
// panel does.
ColourReductionPanel& BMP_FILE::BMPDLG::savePanel() {
    static ColourReductionPanel panel(kBmpLayout);
    return panel;
}

ColourReductionPanel& GIF_FILE::GIFDLG::savePanel() {
    static ColourReductionPanel panel(kGifLayout);
    return panel;
}

ColourReductionPanel& PNG_FILE::PNGDLG::savePanel() {
    static ColourReductionPanel panel(kPngLayout);
    return panel;
}

TifSavePanel& TIF_FILE::TIFDLG::savePanel() {
    static TifSavePanel panel;
    return panel;
}

// Without a source description the answer is false, and the panel treats the image as not being
// CMYK.
bool ColourReductionPanel::cmykSource() const {
    const auto* d = static_cast<const SaveImageDesc*>(desc_);
    return d && d->pix.model == PIXMODEL_CMYK;
}

// Falls back to a zeroed spare byte when there is no record or it is too short, so callers need no
// checks of their own. With size 13, byte 12 is real while byte 13 reads as 0 and ignores writes.
uint8_t& ColourReductionPanel::recordByte(int offset) {
    if (!info_ || offset >= info_->size) return spare_ = 0, spare_;
    return reinterpret_cast<uint8_t*>(info_)[offset];
}

int ColourReductionPanel::onInit(HWND, LPARAM) {
    colours.attach(*this, layout_.colourId);
    dither.attach(*this, layout_.ditherId);
    colours.resetContent();
    dither.resetContent();
    cmykNote.attach(*this, IDC_CMYK_NOTE);
    // A zero id means the format has no such control. Loading and storing repeat these tests,
    // because the member is not attached to anything in that case.
    if (layout_.checkId) check.attach(*this, layout_.checkId);
    if (layout_.radioFirst) radio.attach(*this, layout_.radioFirst, layout_.radioCount);
    for (int i = 0; i < layout_.rowCount; ++i) colours.addString(layout_.rows[i].text);
    for (const char* t : kDitherTexts) dither.addString(t);
    return 1;
}

// Dithering matters only when colours are reduced, so rows whose method is 0 disable the list, as
// does a missing or out-of-range selection. Layouts that don't ask for this return early and leave
// the list as it was.
void ColourReductionPanel::followMethod() {
    if (!layout_.ditherFollowsMethod) return;
    const int row = colours.getCurSel();
    dither.setEnabled(row >= 0 && row < layout_.rowCount && layout_.rows[row].method != 0);
}

int ColourReductionPanel::onLoadInfo(int) {
    colours.setCurSel(recordByte(10));
    dither.setCurSel(recordByte(11));
    // Must follow setCurSel on the colour list, because it reads the selection from the control
    // and not from the record.
    followMethod();
    if (layout_.radioFirst) {
        // Cleared first so that no button from a record shown earlier stays on.
        radio.clear();
        radio.setSel(recordByte(layout_.radioByte));
    }
    if (layout_.checkId) check.setCheck(recordByte(layout_.checkByte) != 0);
    cmykNote.setVisible(cmykSource());
    return 1;
}

// The lists are emptied only after both selections are in the record. A derived class that needs
// the colour selection must read it before calling this.
int ColourReductionPanel::onStoreInfo() {
    recordByte(10) = static_cast<uint8_t>(colours.getCurSel());
    recordByte(11) = static_cast<uint8_t>(dither.getCurSel());
    if (layout_.radioFirst) recordByte(layout_.radioByte) = static_cast<uint8_t>(radio.getSel());
    if (layout_.checkId) recordByte(layout_.checkByte) = static_cast<uint8_t>(check.isChecked());
    colours.resetContent();
    dither.resetContent();
    return 1;
}

void ColourReductionPanel::command(int id, HWND, int code) {
    if (id == layout_.colourId && code == CBN_SELCHANGE) followMethod();
}

// ---- TIFF

TifSavePanel::TifSavePanel() : ColourReductionPanel(kTifLayout) {}

int TifSavePanel::onInit(HWND focus, LPARAM lParam) {
    ColourReductionPanel::onInit(focus, lParam);
    compression.attach(*this, 1094);
    compression.resetContent();
    for (const char* t : kTifCompressionTexts) compression.addString(t);
    toRgb.attach(*this, 1116);
    return 1;
}

// Rebuilds the list because the text of row 0 depends on the source and on byte 14: for a CMYK
// source, 0 shows the CMYK text and any other value the table's text. Emptying the list loses the
// selection, so it is restored from byte 10, which must be current before the call.
void TifSavePanel::fillColours() {
    colours.resetContent();
    const bool cmykRow = cmykSource() && recordByte(14) == 0;
    for (int i = 0; i < layout_.rowCount; ++i)
        colours.addString(i == 0 && cmykRow ? kTifCmykRow : layout_.rows[i].text);
    colours.setCurSel(recordByte(10));
}

// Conversion is a free choice only for a CMYK source saved with row 0. With another row the box
// still shows byte 14 but cannot be changed.
void TifSavePanel::applyCmykRules() {
    if (cmykSource()) {
        toRgb.setCheck(recordByte(14) != 0);
        toRgb.setEnabled(recordByte(10) == 0);
    } else {
        // For other sources the box is checked for display only; byte 14 is not touched, so an
        // earlier choice survives.
        toRgb.setCheck(1);
        toRgb.disable();
    }
}

int TifSavePanel::onLoadInfo(int param) {
    ColourReductionPanel::onLoadInfo(param);
    compression.setCurSel(recordByte(12));
    // Runs after the base has filled in the selection and replaces the row texts. The row number
    // stays the same, so the dither state set by the base still holds.
    fillColours();
    applyCmykRules();
    return 1;
}

int TifSavePanel::onStoreInfo() {
    recordByte(12) = static_cast<uint8_t>(compression.getCurSel());
    // Byte 14 is written only when the box was a real choice. Otherwise the forced check mark of a
    // non-CMYK source would overwrite the stored setting.
    if (cmykSource() && colours.getCurSel() == 0)
        recordByte(14) = static_cast<uint8_t>(toRgb.isChecked());
    // Comes last because the base empties the colour list that the test above reads.
    return ColourReductionPanel::onStoreInfo();
}

void TifSavePanel::command(int id, HWND control, int code) {
    if (id == 1090 && code == CBN_SELCHANGE) {
        // Stored before the rules run, since applyCmykRules looks at byte 10. Picking row 3 for a
        // CMYK source writes 3 and disables the conversion box.
        recordByte(10) = static_cast<uint8_t>(colours.getCurSel());
        followMethod();
        applyCmykRules();
    } else if (id == 1116 && code == BN_CLICKED) {
        // The byte has to change first, because fillColours reads it to choose the text of row 0.
        recordByte(14) = static_cast<uint8_t>(toRgb.isChecked());
        fillColours();
    } else {
        ColourReductionPanel::command(id, control, code);
    }
}
