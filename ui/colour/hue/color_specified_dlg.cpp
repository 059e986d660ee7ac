/*
 * Edits a radius and a colour in working_ and previews them from a timer tick. The slider turns
 * its position into text and hands it to onEdit, so radii from both controls are checked there; a
 * new colour arrives through the screen picker's callback. The tick and OK compare the record's
 * saved bytes with those last applied, to avoid running the filter twice for the same values.
 */
#include "ui/colour/hue/color_specified_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "filters/hue/hue_record_limits.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "ui/colour/base/colour_swatch.h"
#include "ui/colour/base/pick_button.h"
#include "ui/colour/base/screen_colour_picker.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/dialogs/blur_radius_sliders.h"

namespace {

// One decimal holds the slider's half and whole steps exactly, which matters because onSlider has
// this text parsed back.
QString radiusText(float radius) {
    return QString::asprintf("%.1f", static_cast<double>(radius));
}

}  // namespace

ColorSpecifiedDlg::ColorSpecifiedDlg(UZudColorSpecifiedDlg& command, QWidget* parent)
    : ColourFilterWindow(kTemplate, command, QStringLiteral("指定色"), parent),
      working_(limitColorSpecified(UZudColorSpecifiedDlg::staticRecord())) {
    setFixedSize(300, 110);
    radius_ = addValueRow(
        "半径", 8, 8, idRadius, idRadiusEdit, 0, 56, 4, [this](int v) { onSlider(v); },
        [this](const QString& text) { onEdit(text); });
    swatch_ = new ColourSwatch(this);
    swatch_->setGeometry(74, 40, 40, 22);
    setDialogItemId(*swatch_, idSwatch);
    pick_ = makePickButton(this, idPick, QRect(118, 40, 24, 22));
    addButtons(80, idPreview, idReset);
    connect(previewBox_, &QCheckBox::toggled, this, [this](bool on) {
        // showRecord also sets this box; the flag keeps that from counting as a click.
        if (updating()) return;
        working_.preview = on ? 1 : 0;
        restartPreview();
    });
    connect(resetButton_, &QPushButton::clicked, this, [this] { onReset(); });
    connect(pick_, &QToolButton::toggled, this, [this](bool on) {
        if (!updating()) picker_->setMode(on ? 1 : 0);
    });
    picker_ = new ScreenColourPicker(
        *this,
        [this](const PickedColour& picked) {
            JQ::ColorSpec colour = picked.document;
            // A CMYK pick keeps its four ink values instead of being turned into RGB.
            if (colour.model == JQ::ColorSpec::modelCmyk)
                working_.colour.setCMYK(colour.cyanValue, colour.magentaValue, colour.yellowValue,
                                        colour.blackValue);
            else
                working_.colour.setRGB(colour.red(), colour.green(), colour.blue());
            swatch_->setColorRef(swatchColour(working_));
            valueChanged();
        },
        [this] {
            // The button is released under the flag, so its toggled handler does not call setMode
            // again.
            setUpdating(true);
            pick_->setChecked(false);
            setUpdating(false);
        });
    // The window owns the picker as its Qt parent, so the destructor has nothing to delete.
    picker_->setParent(this);
    for (QWidget* w : {static_cast<QWidget*>(pick_), static_cast<QWidget*>(okButton_),
                       static_cast<QWidget*>(cancelButton_)})
        picker_->exclude(w);
}

ColorSpecifiedDlg::~ColorSpecifiedDlg() = default;

uint32_t ColorSpecifiedDlg::swatchColour(ColorSpecifiedParams record) {
    JQ::ColorSpec& c = record.colour;
    // Channels are 16-bit: 65535 gives 255 and 32768 gives 128. The clamp keeps a channel from
    // spilling into its neighbour's byte.
    const auto high = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 65535) >> 8); };
    return high(c.red()) | high(c.green()) << 8 | high(c.blue()) << 16;
}

ColorSpecifiedDlg::RecordBytes ColorSpecifiedDlg::bytesOf(const ColorSpecifiedParams& record) {
    // Zeroed first, so bytes that save might leave alone still compare equal.
    RecordBytes bytes{};
    record.save(bytes);
    return bytes;
}

bool ColorSpecifiedDlg::OnInitDialog() {
    ColourFilterWindow::OnInitDialog();
    showRecord();
    picker_->start();
    return true;
}

void ColorSpecifiedDlg::showRecord() {
    setUpdating(true);
    radius_.slider->setValue(radiusToSliderPos(working_.radius));
    radius_.edit->setText(radiusText(working_.radius));
    previewBox_->setChecked(working_.preview != 0);
    setUpdating(false);
    swatch_->setColorRef(swatchColour(working_));
}

void ColorSpecifiedDlg::onSlider(int position) {
    // The edit's handler takes the value, as typing it would.
    const QString text = radiusText(sliderToRadius(position));
    radius_.edit->setText(text);
    onEdit(text);
}

void ColorSpecifiedDlg::onEdit(const QString& text) {
    bool ok = false;
    float radius = text.trimmed().toFloat(&ok);
    // Empty or unreadable text, infinity and NaN count as the smallest radius.
    if (!ok || !std::isfinite(radius)) radius = 2.0f;
    // From 2 to 10 in halves is 16 steps, from 10 to 50 in wholes 40 more, which fills the
    // slider's 0..56.
    radius = std::clamp(radius, 2.0f, 50.0f);
    const bool changed = radius != working_.radius;
    working_.radius = radius;
    // A typed 7.3 lies between two steps: the slider goes to a step, while the record keeps 7.3.
    if (sliderToRadius(radius_.slider->value()) != radius) {
        setUpdating(true);
        radius_.slider->setValue(radiusToSliderPos(radius));
        setUpdating(false);
    }
    swatch_->update();
    if (changed) valueChanged();
}

void ColorSpecifiedDlg::onReset() {
    // Read before the reset, which may replace the flag. showRecord sets the box silently, so the
    // preview has to be restarted by hand below.
    const bool wasOn = working_.preview != 0;
    if (resetHasFocus()) working_ = ColorSpecifiedParams{};
    showRecord();
    if (wasOn) restartPreview();
}

void ColorSpecifiedDlg::previewTick() {
    const RecordBytes now = bytesOf(working_);
    if (lastApplied_ && now == *lastApplied_) return;
    applyRecord(working_.preview ? &working_ : nullptr);
    // Stored with the preview off too, so an unchanged record is not sent again at each tick.
    lastApplied_ = now;
}

void ColorSpecifiedDlg::OnOK() {
    picker_->stop();
    stopPreviewTimer();
    UZudColorSpecifiedDlg::staticRecord() = working_;
    const RecordBytes now = bytesOf(working_);
    // With the preview off, the last tick passed no record, so equal bytes do not mean that the
    // filter has run.
    if (!working_.preview || !lastApplied_ || now != *lastApplied_) applyRecord(&working_);
    ColourFilterWindow::OnOK();
}

void ColorSpecifiedDlg::OnCancel() {
    picker_->stop();
    stopPreviewTimer();
    if (working_.preview) applyRecord(nullptr);
    ColourFilterWindow::OnCancel();
}

bool runColorSpecifiedDlg(UZudColorSpecifiedDlg& command, QWidget* parent) {
    ColorSpecifiedDlg dialog(command, parent);
    return dialog.DoModal() == CZudDialog::kIdOk;
}
