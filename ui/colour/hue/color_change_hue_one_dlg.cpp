/*
 * Draws the strips of the one-hue change and applies it, on top of the shared slider window. One
 * strip is fixed, the other is computed from the record being edited. The preview tick and OK both
 * send that record through applyRecord and share lastPreview_, so OK skips a record the preview
 * has already applied.
 */
#include "ui/colour/hue/color_change_hue_one_dlg.h"

#include "filters/hue/hls_colour.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "ui/colour/base/colour_strip.h"
#include "ui/dialogs/dialog_item.h"

ColorChangeHueOneDlg::ColorChangeHueOneDlg(UZudColorChangeHueOneDlg& command, QWidget* parent)
    : HueShiftWindow(kTemplate, command, QStringLiteral("単一色相に変換"),
                     UZudColorChangeHueOneDlg::staticRecord(), kIds, parent) {
    auto* reference =
        new ColourStrip(this, 180, 180, true, [](int k, int) { return referenceColumn(k); });
    auto* result = new ColourStrip(this, 200, 200, false,
                                   [this](int k, int) { return resultColumn(working_, k); });
    setDialogItemId(*reference, kIds.referenceStrip);
    setDialogItemId(*result, kIds.resultStrip);
    setStrips(reference, result);
}

uint32_t ColorChangeHueOneDlg::referenceColumn(int column) {
    // Steps of 2 degrees from 180: column 90 gives 360, so hue 0 lies mid-strip, like the slider's
    // zero.
    return hlsToColorRef(2 * (90 + column), 100, 50);
}

uint32_t ColorChangeHueOneDlg::resultColumn(const HueShiftParams& record, int column) {
    int32_t hue = record.hue;
    if (hue < 0) hue += 360;
    // Column 100 with saturation 20 gives (100 + 40) / 2 = 70.
    return hlsToColorRef(hue, (column + 2 * record.saturation) / 2,
                         (column + 2 * record.lightness) / 2);
}

void ColorChangeHueOneDlg::previewTick() {
    if (lastPreview_ && working_ == *lastPreview_) return;
    if (working_.preview) {
        applyRecord(&working_);
        lastPreview_ = working_;
    } else {
        applyRecord(nullptr);
    }
}

void ColorChangeHueOneDlg::OnOK() {
    // Stopped first, so no tick comes between saving the record and applying it.
    stopPreviewTimer();
    saved_ = working_;
    if (!(lastPreview_ && working_ == *lastPreview_)) applyRecord(&working_);
    HueShiftWindow::ColourFilterWindow::OnOK();
}

bool runColorChangeHueOneDlg(UZudColorChangeHueOneDlg& command, QWidget* parent) {
    ColorChangeHueOneDlg dialog(command, parent);
    return dialog.DoModal() == CZudDialog::kIdOk;
}
