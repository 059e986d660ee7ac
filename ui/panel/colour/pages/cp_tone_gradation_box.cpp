/*
 * Edits the tone as a gradient between two grey levels, set with a two-handle slider whose track
 * is painted here as a grey ramp. Slider notifications reach onNotify, which turns a handle's
 * value into colorA_ or colorB_ and updates the preview; showRecord goes the other way, from a
 * record to the levels and handles. Handles run from 0 to 255 while levels are 16-bit, so
 * greyLevel and handleOf convert between them. applyGradation writes the page into the panel's
 * tone or into a new sample.
 */
#include "ui/panel/colour/pages/cp_tone_gradation_box.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/controls/control_id.h"
#include "platform/controls/mul_div.h"
#include "ui/panel/colour/pages/caption_trim.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

GradientPageBase::Layout toneGradationLayout() {
    GradientPageBase::Layout l{};
    l.dialogId = CpToneGradationBox::kDialogId;
    l.firstButtonId = 2408;
    l.previewId = 2412;
    l.preview = {3, 24, 116, 95};
    l.middleLabelId = 2413;
    l.middleEditId = 2414;
    l.middleSpinId = 2415;
    l.middleLabel = {123, 29, 32, 12};
    l.middleEdit = {153, 24, 41, 20};
    l.middleSpin = {195, 24, 16, 20};
    l.styleLabelId = 2416;
    l.styleComboId = 2417;
    l.styleLabel = {123, 52, 32, 12};
    l.styleCombo = {153, 49, 84, 20};
    l.distortionLabelId = 2418;
    l.distortionComboId = 2419;
    l.distortionLabel = {123, 79, 32, 12};
    l.distortionCombo = {153, 74, 84, 20};
    l.repeatLabelId = 2420;
    l.repeatComboId = 2421;
    l.repeatLabel = {123, 105, 32, 12};
    l.repeatCombo = {153, 99, 84, 20};
    l.addButtonId = 2872;
    // The other direction buttons and the value controls answer with the topic of their label or
    // first button.
    static constexpr colour_help::Alias kAliases[] = {{2409, 2411, 2408},
                                                      {2414, 2415, 2413},
                                                      {2417, 2417, 2416},
                                                      {2419, 2419, 2418},
                                                      {2421, 2421, 2420}};
    l.helpAliases = kAliases;
    return l;
}

JQ::ColorSpec greyLevel(int32_t v) {
    JQ::ColorSpec level;
    // Multiplying by 257 spreads 0..255 over the full 16-bit range: 255 becomes 65535 and 128
    // becomes 32896. Equal channels keep the level grey.
    level.setRGB(v * 257, v * 257, v * 257);
    return level;
}

// The handle value of a level: its red channel in 0..255.
int32_t handleOf(JQ::ColorSpec level) {
    // Dividing by 257 undoes greyLevel exactly, 32896 giving 128, and other levels round to the
    // nearest handle value, 40000 giving 156. The clamp keeps the result within the slider's
    // range. Green and blue are ignored, so a level that is not grey is placed by its red alone.
    return static_cast<int32_t>(std::lround(std::clamp(level.red(), 0, 65535) / 257.0));
}

}  // namespace

CpToneGradationBox::CpToneGradationBox(JQ::CCommandPanel& model, QWidget* parent)
    : GradientPageBase(toneGradationLayout(), parent), model_(model) {
    // Both levels start cleared: RGB 0 with the other models not computed.
    colorA_.setRGB(0, 0, 0);
    colorB_.setRGB(0, 0, 0);
    slider_ = new FCustomColorSlider(this, kLevelSliderId);
    slider_->setGeometry(2, 124, 235, 16);
    platform::setControlId(*slider_, kLevelSliderId, QString());
    // Handle 0 stands for level A and handle 1 for level B, the pairing that showRecord and
    // onNotify keep.
    slider_->thumbCount = 2;
    slider_->minimum = 0;
    slider_->maximum = 255;
    slider_->value[0] = 0;
    slider_->value[1] = 255;
    addButton().setEnabled(false);
    trimCaptionsBeforeControls(*this);
}

void CpToneGradationBox::setSampleBox(CpToneSampleBox* samples) {
    samples_ = samples;
    addButton().setEnabled(samples != nullptr);
}

void CpToneGradationBox::showRecord(JQ::DataToneParaBase* record) {
    if (!record) return;
    JQ::ColorSpec a;
    JQ::ColorSpec b;
    record->color1(a);
    record->color2(b);
    showRamp(a, b, record->block().ramp);
    // Writing the fields directly sends no value notification, so the loaded levels are not
    // replaced by ones rounded to handle steps. The slider therefore has to be told to repaint.
    slider_->value[0] = handleOf(a);
    slider_->value[1] = handleOf(b);
    slider_->update();
    updatePreview();
}

bool CpToneGradationBox::applyGradation(JQ::DataToneParaBase* record) {
    if (!record) return false;
    const JQ::RampSettings r = ramp();
    record->toneBlock().kind = JQ::colorKindGradient;
    // The colour space is the constant 0, the code listed as RGB on the colour gradient page,
    // because this page has no combo for it.
    record->setGradient(colorA_, colorB_, r.mirror, r.middle, r.factor, r.repeat, r.distortion,
                        r.style, 0, r.reverse);
    record->rebuildSource();
    return true;
}

void CpToneGradationBox::applyToPanel() {
    applyGradation(&model_.tone());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

// The new record is a gradient, kind 2, which the tone sample box files in its first list.
void CpToneGradationBox::addSample() {
    if (!samples_) return;
    auto record = std::make_unique<JQ::DataToneParaBase>();
    applyGradation(record.get());
    samples_->addRecord(std::move(record));
}

void CpToneGradationBox::paintRamp(QPainter& painter, const QRect& track) {
    // This is one past the last pixel, unlike QRect::right(), so band widths come out as plain
    // differences.
    const int right = track.x() + track.width();
    int bandRight = right;
    for (int k = 1; k <= 255; ++k) {
        // Each left edge is computed from the full width, not by adding up band widths, so
        // rounding does not build up and k = 255 ends exactly at the track's left. With a width of
        // 510 every band is 2 pixels wide. On a track narrower than 255 some bands have no width
        // and draw nothing.
        const int bandLeft = right - platform::MulDiv(track.width(), k, 255);
        const int grey = 255 - k;
        painter.fillRect(bandLeft, track.y(), bandRight - bandLeft, track.height(),
                         QColor(grey, grey, grey));
        bandRight = bandLeft;
    }
}

void CpToneGradationBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    // Everything but this slider's own notifications goes to the base class, which needs them for
    // the controls it created.
    if (static_cast<int>(id) != kLevelSliderId || hdr.kind != platform::NotifyKind::Slider) {
        GradientPageBase::onNotify(id, hdr);
        return;
    }
    const auto& slider = platform::notifyRecord<platform::SliderNotify>(hdr);
    switch (hdr.code) {
        case FCustomSimpleSlider::kPaintRamp:
            // For this code the extra pointer carries the painter, and a null one is skipped.
            // Returning here matters: painting changes no level, so the preview must not be
            // updated for it.
            if (slider.extra) paintRamp(*static_cast<QPainter*>(slider.extra), slider.extraRect);
            return;
        case FCustomSimpleSlider::kValueSet0:
        case FCustomSimpleSlider::kThumbMoved0:
            // Setting and dragging are treated alike. The clamp keeps the level in 16 bits: a
            // value of 300 counts as 255 and gives 65535.
            colorA_ = greyLevel(std::clamp(slider.value[0], 0, 255));
            break;
        // The codes of the second handle are those of the first plus one.
        case FCustomSimpleSlider::kValueSet0 + 1:
        case FCustomSimpleSlider::kThumbMoved0 + 1:
            colorB_ = greyLevel(std::clamp(slider.value[1], 0, 255));
            break;
        default:
            return;
    }
    updatePreview();
}

QWidget* makeToneGradationPage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpToneGradationBox(model, parent);
}
