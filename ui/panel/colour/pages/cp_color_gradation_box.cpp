/*
 * Edits the drawing colour as a two-colour gradient, adding a colour space combo to the controls
 * the base class lays out. loadFromRecord brings a record's colours and settings into the page,
 * and applyTo writes the page's state into a record. That record is the panel's own colour in
 * applyToPanel, or a new one handed to the sample box in addSample. The busy_ flag keeps combo
 * changes made by code from redrawing the preview.
 */
#include "ui/panel/colour/pages/cp_color_gradation_box.h"

#include "platform/controls/control_id.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/pages/caption_trim.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"

namespace {

GradientPageBase::Layout colorGradationLayout() {
    GradientPageBase::Layout l{};
    l.dialogId = CpColorGradationBox::kDialogId;
    l.firstButtonId = 2393;
    l.previewId = 2397;
    l.preview = {3, 24, 116, 116};
    l.middleLabelId = 2399;
    l.middleEditId = 2400;
    l.middleSpinId = 2401;
    l.middleLabel = {123, 53, 32, 12};
    l.middleEdit = {153, 48, 41, 20};
    l.middleSpin = {195, 48, 16, 20};
    l.styleLabelId = 2402;
    l.styleComboId = 2403;
    l.styleLabel = {123, 75, 32, 12};
    l.styleCombo = {153, 72, 84, 20};
    l.distortionLabelId = 2404;
    l.distortionComboId = 2405;
    l.distortionLabel = {123, 101, 32, 12};
    l.distortionCombo = {153, 96, 84, 20};
    l.repeatLabelId = 2406;
    l.repeatComboId = 2407;
    l.repeatLabel = {124, 126, 32, 12};
    l.repeatCombo = {153, 120, 84, 20};
    l.addButtonId = 2958;
    // The space combo, the other direction buttons and the value controls answer with the topic
    // of their label or first button.
    static constexpr colour_help::Alias kAliases[] = {{2012, 2012, 2398}, {2394, 2396, 2393},
                                                      {2400, 2400, 2399}, {2403, 2403, 2402},
                                                      {2405, 2405, 2404}, {2407, 2407, 2406}};
    // The table is static, so it outlives this call and the returned layout can go on referring to
    // it.
    l.helpAliases = kAliases;
    return l;
}

}  // namespace

CpColorGradationBox::CpColorGradationBox(JQ::CCommandPanel& model, QWidget* parent)
    : GradientPageBase(colorGradationLayout(), parent), model_(model) {
    addLabel(2398, "ﾀｲﾌﾟ", {123, 28, 32, 12});
    colorSpace_ = new QComboBox(this);
    colorSpace_->setGeometry(153, 24, 60, 20);
    platform::setControlId(*colorSpace_, 2012, QString());
    static constexpr struct {
        const char* text;
        int code;
    } kSpaces[] = {{"RGB", 0}, {"HSV1", 3}, {"HSV2", 4}, {"HLS1", 1}, {"HLS2", 2}};
    // Each item carries its space code as data, because the row and the code differ: HSV1 is row 1
    // but code 3. The list is filled before the signal is connected, since the first addItem
    // already changes the current index.
    for (const auto& space : kSpaces) colorSpace_->addItem(space.text, space.code);
    connect(colorSpace_, &QComboBox::currentIndexChanged, this, [this] {
        if (!busy_) updatePreview();
    });
    // Qt sends activated only for a choice made by the user, so a selection set from a record does
    // not move the focus.
    connect(colorSpace_, &QComboBox::activated, this, [] { restoreMainFocus(); });
    addButton().setEnabled(false);
    trimCaptionsBeforeControls(*this);
}

// Without a current item the data is invalid and toInt gives 0, the code of RGB.
int32_t CpColorGradationBox::colorSpace() const {
    return colorSpace_->currentData().toInt();
}

void CpColorGradationBox::setSampleBox(CpColorSampleBox* samples) {
    samples_ = samples;
    addButton().setEnabled(samples != nullptr);
}

void CpColorGradationBox::loadFromRecord(JQ::DataColorParaBase* record) {
    if (!record) return;
    JQ::ColorSpec a;
    JQ::ColorSpec b;
    record->color1(a);
    record->color2(b);
    const JQ::RampSettings& settings = record->block().ramp;
    showRamp(a, b, settings);
    // selectCode may change the combo's index, which would redraw the preview; busy_ holds that
    // back so that the call at the end does it once with everything loaded.
    busy_ = true;
    selectCode(*colorSpace_, settings.colorSpace);
    busy_ = false;
    updatePreview();
}

bool CpColorGradationBox::applyTo(JQ::DataColorParaBase* record) {
    if (!record) return false;
    const JQ::RampSettings r = ramp();
    record->colorBlock().kind = JQ::colorKindGradient;
    record->setGradient(colorA_, colorB_, r.mirror, r.middle, r.factor, r.repeat, r.distortion,
                        r.style, r.colorSpace, r.reverse);
    record->rebuildSource();
    return true;
}

// The record is written first, so the tool is rebuilt with the new gradient already in the panel's
// colour.
void CpColorGradationBox::applyToPanel() {
    applyTo(&model_.colour());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

// The settings go into a fresh record whose ownership passes to the sample box, so the panel's
// colour stays as it is.
void CpColorGradationBox::addSample() {
    if (!samples_) return;
    auto record = std::make_unique<JQ::DataColorParaBase>();
    applyTo(record.get());
    samples_->addRecord(std::move(record));
}

QWidget* makeColorGradationPage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpColorGradationBox(model, parent);
}
