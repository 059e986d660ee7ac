/*
 * A window that replaces one colour by another, a colour by transparency, or transparency by a
 * colour. The controls and the picker write into working_, and previewTick() hands that record to
 * applyRecord() when it differs from the last one. While updating() is set, changes of the method,
 * the preview box and the pick buttons are the window's own doing and are ignored. OK keeps the
 * record for the next opening; Cancel does not.
 */
#include "ui/colour/hue/color_change_hue_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "filters/hue/hls_colour.h"
#include "filters/hue/hue_record_limits.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "ui/colour/base/colour_swatch.h"
#include "ui/colour/base/pick_button.h"
#include "ui/colour/base/screen_colour_picker.h"
#include "ui/dialogs/dialog_item.h"

// The static record is limited first and then copied from saved_ to working_, so saved_ has to be
// declared before working_.
ColorChangeHueDlg::ColorChangeHueDlg(UZudColorChangeHueDlg& command, QWidget* parent)
    : ColourFilterWindow(kTemplate, command, QStringLiteral("色相を変換"), parent),
      saved_(limitHueReplace(UZudColorChangeHueDlg::staticRecord())),
      working_(saved_) {
    buildControls();
}

ColorChangeHueDlg::~ColorChangeHueDlg() = default;

void ColorChangeHueDlg::buildControls() {
    setFixedSize(330, 330);
    method_ = new QComboBox(this);
    method_->addItems(
        {QStringLiteral("色→色"), QStringLiteral("色→透明"), QStringLiteral("透明→色")});
    method_->setGeometry(8, 8, 120, 22);
    setDialogItemId(*method_, idMethod);
    connect(method_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!updating()) onMethod(index);
    });

    sourceGroup_ = new QGroupBox(QStringLiteral("変換する色"), this);
    sourceGroup_->setGeometry(4, 36, 322, 74);
    setDialogItemId(*sourceGroup_, idSourceGroup);
    sourceSwatch_ = new ColourSwatch(this);
    sourceSwatch_->setGeometry(14, 56, 40, 22);
    setDialogItemId(*sourceSwatch_, idSourceSwatch);
    pickSource_ = makePickButton(this, idPickSource, QRect(58, 56, 24, 22));
    tolerance_ = addValueRow(
        "許容範囲", 14, 84, idTolerance, idToleranceEdit, 0, 200, 3,
        [this](int v) {
            // The slider's range already limits v, while typed text goes through colourEditValue()
            // with the same limits, 0 and 200.
            working_.tolerance = v;
            showValue(tolerance_, v);
            valueChanged();
        },
        [this](const QString& text) {
            working_.tolerance = colourEditValue(text, 0, 200);
            showValue(tolerance_, working_.tolerance, true);
            valueChanged();
        });

    targetGroup_ = new QGroupBox(QStringLiteral("変換後の色"), this);
    targetGroup_->setGeometry(4, 116, 322, 130);
    setDialogItemId(*targetGroup_, idTargetGroup);
    targetSwatch_ = new ColourSwatch(this);
    targetSwatch_->setGeometry(14, 136, 40, 22);
    setDialogItemId(*targetSwatch_, idTargetSwatch);
    pickTarget_ = makePickButton(this, idPickTarget, QRect(58, 136, 24, 22));
    // The three target rows share one rule: the value clamped, the row and swatch shown again.
    auto targetRow = [this](const char* label, int y, int sliderId, int editId, int high,
                            int32_t HueReplaceParams::*field, ColourValueRow* row) {
        *row = addValueRow(
            label, 14, y, sliderId, editId, 0, high, 3,
            [this, field, row](int v) {
                // field and row are captured by value, as targetRow's own parameters are gone by
                // now. row points at a member such as hue_, which has been filled by the time a
                // control moves.
                working_.*field = v;
                showValue(*row, v);
                targetSwatch_->setColorRef(hlsToColorRef(
                    working_.targetHue, working_.targetSaturation, working_.targetLightness));
                valueChanged();
            },
            [this, field, row, high](const QString& text) {
                working_.*field = colourEditValue(text, 0, high);
                showValue(*row, working_.*field, true);
                targetSwatch_->setColorRef(hlsToColorRef(
                    working_.targetHue, working_.targetSaturation, working_.targetLightness));
                valueChanged();
            });
    };
    targetRow("色相", 164, idHue, idHueEdit, 359, &HueReplaceParams::targetHue, &hue_);
    targetRow("彩度", 190, idSaturation, idSaturationEdit, 100, &HueReplaceParams::targetSaturation,
              &saturation_);
    targetRow("明度", 216, idLightness, idLightnessEdit, 100, &HueReplaceParams::targetLightness,
              &lightness_);
    // The group boxes are siblings of these controls, not parents, so the controls are raised
    // above them to stay visible and take the mouse.
    sourceSwatch_->raise();
    pickSource_->raise();
    targetSwatch_->raise();
    pickTarget_->raise();
    for (QWidget* w :
         {static_cast<QWidget*>(tolerance_.slider), static_cast<QWidget*>(tolerance_.edit),
          static_cast<QWidget*>(hue_.slider), static_cast<QWidget*>(hue_.edit),
          static_cast<QWidget*>(saturation_.slider), static_cast<QWidget*>(saturation_.edit),
          static_cast<QWidget*>(lightness_.slider), static_cast<QWidget*>(lightness_.edit)})
        w->raise();

    addButtons(300, idPreview, idReset);
    connect(previewBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating()) return;
        working_.preview = on ? 1 : 0;
        restartPreview();
    });
    connect(resetButton_, &QPushButton::clicked, this, [this] { onReset(); });
    connect(pickSource_, &QToolButton::toggled, this, [this](bool on) { onPickButton(1, on); });
    connect(pickTarget_, &QToolButton::toggled, this, [this](bool on) { onPickButton(2, on); });

    // The window uses the colour as shown, not the document's own value, which can be CMYK.
    picker_ = new ScreenColourPicker(
        *this, [this](const PickedColour& picked) { onPicked(picked.shown); },
        [this] {
            // The picker has already set its mode to 0; with updating set, unchecking the buttons
            // does not reach it again.
            setUpdating(true);
            pickSource_->setChecked(false);
            pickTarget_->setChecked(false);
            setUpdating(false);
        });
    // The window owns the picker from here on.
    picker_->setParent(this);
    for (QWidget* w : {static_cast<QWidget*>(pickSource_), static_cast<QWidget*>(pickTarget_),
                       static_cast<QWidget*>(okButton_), static_cast<QWidget*>(cancelButton_)})
        picker_->exclude(w);
}

bool ColorChangeHueDlg::OnInitDialog() {
    ColourFilterWindow::OnInitDialog();
    showRecord();
    // Polling runs from the start, but the mouse is not grabbed until a pick button has set a
    // mode.
    picker_->start();
    return true;
}

void ColorChangeHueDlg::showRecord() {
    // Setting the combo box and the check box would otherwise count as input from the user.
    setUpdating(true);
    method_->setCurrentIndex(working_.method);
    previewBox_->setChecked(working_.preview != 0);
    setUpdating(false);
    showValue(tolerance_, working_.tolerance);
    showValue(hue_, working_.targetHue);
    showValue(saturation_, working_.targetSaturation);
    showValue(lightness_, working_.targetLightness);
    sourceSwatch_->setColorRef(
        hlsToColorRef(working_.sourceHue, working_.sourceSaturation, working_.sourceLightness));
    targetSwatch_->setColorRef(
        hlsToColorRef(working_.targetHue, working_.targetSaturation, working_.targetLightness));
    showMethod();
}

void ColorChangeHueDlg::showMethod() {
    // Method 0 needs both colours, 1 just the source and 2 just the target. The tolerance row is
    // not touched.
    const bool source = working_.method != 2, target = working_.method != 1;
    for (QWidget* w : {static_cast<QWidget*>(sourceGroup_), static_cast<QWidget*>(sourceSwatch_),
                       static_cast<QWidget*>(pickSource_)})
        w->setEnabled(source);
    // Disabling the group box would not reach its controls, which are its siblings, so they are
    // listed one by one.
    for (QWidget* w :
         {static_cast<QWidget*>(targetGroup_), static_cast<QWidget*>(targetSwatch_),
          static_cast<QWidget*>(pickTarget_), static_cast<QWidget*>(hue_.slider),
          static_cast<QWidget*>(hue_.edit), static_cast<QWidget*>(saturation_.slider),
          static_cast<QWidget*>(saturation_.edit), static_cast<QWidget*>(lightness_.slider),
          static_cast<QWidget*>(lightness_.edit)})
        w->setEnabled(target);
    sourceSwatch_->setPainted(source);
    targetSwatch_->setPainted(target);
}

void ColorChangeHueDlg::onMethod(int method) {
    // The clamp also turns the -1 of a combo box without a selection into 0.
    working_.method = std::clamp(method, 0, 2);
    showMethod();
    valueChanged();
}

void ColorChangeHueDlg::onPickButton(int mode, bool checked) {
    if (updating()) return;
    setUpdating(true);
    // The two buttons exclude each other. Without the guard, unchecking the other one would run
    // this method again and set mode 0 in between.
    if (checked) (mode == 1 ? pickTarget_ : pickSource_)->setChecked(false);
    setUpdating(false);
    // Checking the target button while the source button is on moves the mode from 1 straight to
    // 2; unchecking gives 0.
    picker_->setMode(checked ? mode : 0);
}

void ColorChangeHueDlg::onPicked(uint32_t shown) {
    const std::array<int32_t, 3> hls = colorRefToHls(shown);
    // The pick's hue may reach 360; the record's hue runs to 359, where 360 and 0 are one hue.
    const int32_t hue = hls[0] % 360;
    // Mode 1 fills the source colour, mode 2 the target. The mode stays on, so further picks
    // overwrite the same colour.
    if (picker_->mode() == 1) {
        working_.sourceHue = hue;
        working_.sourceSaturation = hls[1];
        working_.sourceLightness = hls[2];
    } else {
        working_.targetHue = hue;
        working_.targetSaturation = hls[1];
        working_.targetLightness = hls[2];
    }
    showRecord();
    valueChanged();
}

void ColorChangeHueDlg::onReset() {
    // Read before the reset can clear it: a preview that was on has to run once more with the new
    // record.
    const bool wasOn = working_.preview != 0;
    // With the focus on the reset button the tolerance, the target and the preview are cleared
    // too; otherwise just the method goes back to 0. The source colour is kept either way.
    if (resetHasFocus()) {
        working_.tolerance = 0;
        working_.targetHue = working_.targetSaturation = working_.targetLightness = 0;
        working_.preview = 0;
    }
    working_.method = 0;
    showRecord();
    if (wasOn) restartPreview();
}

void ColorChangeHueDlg::previewTick() {
    if (working_ == lastApplied_) return;
    // A null record is passed while the preview is off.
    applyRecord(working_.preview ? &working_ : nullptr);
    lastApplied_ = working_;
}

void ColorChangeHueDlg::OnOK() {
    // The picker and the timer stop first, so that no pick or tick arrives while the window
    // closes.
    picker_->stop();
    stopPreviewTimer();
    saved_ = working_;
    // The constructor reads this record, so the next window opens with these values.
    UZudColorChangeHueDlg::staticRecord() = saved_;
    if (!(working_ == lastApplied_)) {
        applyRecord(&working_);
        lastApplied_ = working_;
    }
    ColourFilterWindow::OnOK();
}

// The static record is not written here, so the next window does not see the changes.
void ColorChangeHueDlg::OnCancel() {
    picker_->stop();
    stopPreviewTimer();
    if (working_.preview) applyRecord(nullptr);
    ColourFilterWindow::OnCancel();
}

// Blocks until the window closes; the filter runner turns false into a cancelled command.
bool runColorChangeHueDlg(UZudColorChangeHueDlg& command, QWidget* parent) {
    ColorChangeHueDlg dialog(command, parent);
    return dialog.DoModal() == CZudDialog::kIdOk;
}
