/*
 * Builds the three value rows and keeps them, the result strip and working_ in step. Slider moves
 * and typed text both end in onValue, which writes one field, shows it in its row, repaints the
 * strip and reports the change. The constructor works on a limited copy of the saved record;
 * nothing here writes saved_, so storing it is left to the derived window.
 */
#include "ui/colour/hue/hue_shift_window.h"

#include <QCheckBox>
#include <QPushButton>

#include "filters/hue/hue_record_limits.h"
#include "ui/colour/base/colour_strip.h"
#include "ui/dialogs/dialog_item.h"

HueShiftWindow::HueShiftWindow(int32_t templateId, CFilterDialog& command, const QString& caption,
                               HueShiftParams& saved, const HueShiftIds& ids, QWidget* parent)
    : ColourFilterWindow(templateId, command, caption, parent),
      saved_(saved),
      working_(limitHueShift(saved)) {
    setFixedSize(300, 196);
    auto row = [this](const char* label, int y, int sliderId, int editId, int low, int high,
                      int32_t HueShiftParams::*field, ColourValueRow& target) {
        // The handlers are made before target is filled, so they hold its address; the rows are
        // members and outlive this lambda.
        ColourValueRow* r = &target;
        target = addValueRow(
            label, 8, y, sliderId, editId, low, high, 4,
            [this, field, r](int v) { onValue(field, *r, v, false); },
            [this, field, r, low, high](const QString& text) {
                // The text is brought to a number with the row's limits here, since onValue stores
                // what it gets unchecked.
                onValue(field, *r, colourEditValue(text, low, high), true);
            });
    };
    row("色相", 64, ids.hueSlider, ids.hueEdit, -180, 180, &HueShiftParams::hue, hue_);
    row("彩度", 90, ids.saturationSlider, ids.saturationEdit, -100, 100,
        &HueShiftParams::saturation, saturation_);
    row("明度", 116, ids.lightnessSlider, ids.lightnessEdit, -100, 100, &HueShiftParams::lightness,
        lightness_);
    addButtons(166, ids.preview, ids.reset);
    connect(previewBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating()) return;
        working_.preview = on ? 1 : 0;
        restartPreview();
    });
    connect(resetButton_, &QPushButton::clicked, this, [this] { onReset(); });
}

void HueShiftWindow::setStrips(ColourStrip* reference, ColourStrip* result) {
    // Across the window, whose width the buttons row may have widened.
    reference->setGeometry(8, 8, width() - 16, 20);
    result->setGeometry(8, 32, width() - 16, 20);
    // Only the result strip is kept, because the reference does not depend on the record. Until
    // this call result_ is null, hence the tests before update().
    result_ = result;
}

bool HueShiftWindow::OnInitDialog() {
    ColourFilterWindow::OnInitDialog();
    showRecord();
    return true;
}

void HueShiftWindow::showRecord() {
    setUpdating(true);
    previewBox_->setChecked(working_.preview != 0);
    setUpdating(false);
    showValue(hue_, working_.hue);
    showValue(saturation_, working_.saturation);
    showValue(lightness_, working_.lightness);
    if (result_) result_->update();
}

void HueShiftWindow::onValue(int32_t HueShiftParams::*field, ColourValueRow& row, int value,
                             bool typed) {
    // The member pointer lets one function serve hue, saturation and lightness.
    working_.*field = value;
    showValue(row, value, typed);
    if (result_) result_->update();
    valueChanged();
}

void HueShiftWindow::onReset() {
    // Taken before the defaults overwrite the flag; showRecord alone would not restart the
    // preview.
    const bool wasOn = working_.preview != 0;
    working_ = HueShiftParams{};
    showRecord();
    if (wasOn) restartPreview();
}

void HueShiftWindow::OnCancel() {
    // A tick after the null record below could apply the preview again, so the timer stops first.
    stopPreviewTimer();
    if (working_.preview) applyRecord(nullptr);
    ColourFilterWindow::OnCancel();
}
