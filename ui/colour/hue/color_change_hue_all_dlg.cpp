/*
 * Supplies the strips and the apply rules of the window that shifts all hues. Both strips begin at
 * hue 180 when nothing is shifted and so have red in the middle. The result strip reads working_
 * at each paint, while previewTick() and OnOK() pass the same record to applyRecord().
 */
#include "ui/colour/hue/color_change_hue_all_dlg.h"

#include "filters/hue/hls_colour.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "ui/colour/base/colour_strip.h"
#include "ui/dialogs/dialog_item.h"

ColorChangeHueAllDlg::ColorChangeHueAllDlg(UZudColorChangeHueAllDlg& command, QWidget* parent)
    : HueShiftWindow(kTemplate, command, QStringLiteral("すべての色相を変換"),
                     UZudColorChangeHueAllDlg::staticRecord(), kIds, parent) {
    auto* reference =
        new ColourStrip(this, 360, 360, true, [](int k, int) { return referenceColumn(k); });
    auto* result = new ColourStrip(this, 0, 360, false,
                                   [this](int k, int n) { return resultColumn(working_, k, n); });
    setDialogItemId(*reference, kIds.referenceStrip);
    setDialogItemId(*result, kIds.resultStrip);
    setStrips(reference, result);
}

uint32_t ColorChangeHueAllDlg::referenceColumn(int column) {
    // Column 180 stays at 360, column 181 wraps to 1.
    int32_t hue = 180 + column;
    if (hue > 360) hue -= 360;
    return hlsToColorRef(hue, 100, 50);
}

uint32_t ColorChangeHueAllDlg::resultColumn(const HueShiftParams& record, int column, int columns) {
    // One wrap covers a record hue from -180 to 180. Hue 30 at column 90 of 180 gives 30 + 180 +
    // 180 = 390, so 30.
    int32_t hue = record.hue + 180 + mulDivRounded(column, 360, columns);
    if (hue > 360) hue -= 360;
    if (hue < 0) hue += 360;
    // Lightness -100 to 100 becomes 0 to 100, with 0 at 50.
    return hlsToColorRef(hue, record.saturation + 100, (record.lightness + 100) / 2);
}

void ColorChangeHueAllDlg::previewTick() {
    if (lastPreview_ && working_ == *lastPreview_) return;
    applyRecord(working_.preview ? &working_ : nullptr);
    lastPreview_ = working_;
}

void ColorChangeHueAllDlg::OnOK() {
    stopPreviewTimer();
    saved_ = working_;
    // Skipped when the preview has already applied this very record.
    if (!(working_.preview && lastPreview_ && working_ == *lastPreview_)) applyRecord(&working_);
    // Calls ColourFilterWindow's version directly, passing over HueShiftWindow.
    HueShiftWindow::ColourFilterWindow::OnOK();
}

bool runColorChangeHueAllDlg(UZudColorChangeHueAllDlg& command, QWidget* parent) {
    ColorChangeHueAllDlg dialog(command, parent);
    return dialog.DoModal() == CZudDialog::kIdOk;
}
