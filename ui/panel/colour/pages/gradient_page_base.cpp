/*
 * Builds the controls shared by the gradient pages and turns their state into ramp settings. Input
 * from the buttons, lists, edit or spin ends in updatePreview, which reads the controls through
 * ramp, feeds the preview and then either notifies or lets the derived page write the panel. In
 * the other direction, showRamp loads a stored ramp into the controls without drawing the preview
 * or notifying. Both directions share busy_, which is set while code changes a control so that the
 * resulting signal is not taken for user input.
 */
#include "ui/panel/colour/pages/gradient_page_base.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/controls/control_id.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/box/colour_button_pictures.h"

namespace {

struct CodedItem {
    const char* text;
    int code;
};

// The row order is what the user sees and differs from the codes: row 0 carries code 2. Settings
// go through codeOf and selectCode, not through the row index.
constexpr CodedItem kStyleItems[] = {{"線形", 2}, {"放射", 7}, {"正方形", 5}, {"長方形", 6},
                                     {"正円", 3}, {"楕円", 4}, {"輪郭", 8}};
constexpr CodedItem kDistortionItems[] = {
    {"歪まない", 0}, {"始点が縮む", 1}, {"終点が縮む", 2}, {"中央が縮む", 3}, {"両端が縮む", 4}};

void fillCoded(QComboBox& combo, std::span<const CodedItem> items) {
    for (const CodedItem& item : items) combo.addItem(QString::fromUtf8(item.text), item.code);
    combo.setCurrentIndex(0);
}

// Direction index to (mirror, reverse): A-B, B-A, A-B-A, B-A-B.
constexpr bool kMirrorOf[4] = {false, false, true, true};
// Index bit 1 is mirror and bit 0 is reverse, so 3 sets both. showRamp rebuilds the index as
// mirror x 2 + reverse and depends on this order.
constexpr bool kReverseOf[4] = {false, true, false, true};

}  // namespace

GradientPageBase::GradientPageBase(const Layout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout) {
    platform::setControlId(*this, layout_.dialogId, QString());
    resize(240, 144);
    registerColourButtonPictures();
    for (int i = 0; i < 4; ++i) {
        auto* button = new CcCmdButton(this, layout_.firstButtonId + i);
        button->setGeometry(3 + 59 * i, 4, 58, 16);
        button->setBitmap(colour_bitmaps::kFirstDirection + i);
        connect(button, &CcCmdButton::clicked, this, [this, i] {
            pressDirection(i);
            updatePreview();
        });
        buttons_[static_cast<size_t>(i)] = button;
    }
    buttons_[0]->setPressed(true);

    preview_ = new GradientPreview(this);
    preview_->setGeometry(layout_.preview);
    platform::setControlId(*preview_, layout_.previewId, QString());

    addLabel(layout_.middleLabelId, "中間", layout_.middleLabel);
    middleEdit_ = new CcEditCtrl(this);
    middleEdit_->setGeometry(layout_.middleEdit);
    platform::setControlId(*middleEdit_, layout_.middleEditId, QString());
    middleSpin_ = new FCustomSpin(this, static_cast<uint32_t>(layout_.middleSpinId));
    middleSpin_->setGeometry(layout_.middleSpin);
    platform::setControlId(*middleSpin_, layout_.middleSpinId, QString());
    // middlePercent and showRamp clamp to the same 0 to 100; the three must change together.
    middleSpin_->minimum = 0;
    middleSpin_->maximum = 100;
    middleSpin_->value = 50;
    busy_ = true;
    middleEdit_->setText("50");
    busy_ = false;
    connect(middleEdit_, &QLineEdit::textChanged, this, [this] { middleTyped(); });

    auto makeCombo = [this](int labelId, const char* label, QRect labelPlace, int comboId,
                            QRect comboPlace) {
        addLabel(labelId, label, labelPlace);
        auto* combo = new QComboBox(this);
        combo->setGeometry(comboPlace);
        platform::setControlId(*combo, comboId, QString());
        return combo;
    };
    style_ = makeCombo(layout_.styleLabelId, "ｽﾀｲﾙ", layout_.styleLabel, layout_.styleComboId,
                       layout_.styleCombo);
    fillCoded(*style_, kStyleItems);
    distortion_ = makeCombo(layout_.distortionLabelId, "歪み", layout_.distortionLabel,
                            layout_.distortionComboId, layout_.distortionCombo);
    fillCoded(*distortion_, kDistortionItems);
    repeat_ = makeCombo(layout_.repeatLabelId, "繰返", layout_.repeatLabel, layout_.repeatComboId,
                        layout_.repeatCombo);
    for (int n = 1; n <= 10; ++n) repeat_->addItem(QString::number(n), n);
    // Connected only after the lists are filled: the first addItem already moves the current index
    // from -1 to 0, and updatePreview would then reach the pure virtual applyToPanel while the
    // base is still being constructed.
    for (QComboBox* combo : {style_, distortion_, repeat_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!busy_) updatePreview();
        });
        // activated fires only for a choice by the user, even of the item already selected, so
        // showRamp does not move the focus.
        connect(combo, &QComboBox::activated, this, [] { restoreMainFocus(); });
    }

    add_ = new CcCmdButton(this, layout_.addButtonId);
    add_->setGeometry(216, 24, 22, 21);
    add_->setBitmap(colour_bitmaps::kAddSample);
    add_->setLatching(false);
    connect(add_, &CcCmdButton::clicked, this, [this] { addSample(); });
}

QLabel* GradientPageBase::addLabel(int id, const char* text, QRect place) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setGeometry(place);
    platform::setControlId(*label, id);
    return label;
}

int GradientPageBase::direction() const {
    for (int i = 0; i < 4; ++i)
        if (buttons_[static_cast<size_t>(i)]->isPressed()) return i;
    return -1;
}

// Releases the other three, so one direction stays pressed even when the pressed button is clicked
// again. An index outside 0..3 releases all four, and direction then gives -1.
void GradientPageBase::pressDirection(int index) {
    for (int i = 0; i < 4; ++i) buttons_[static_cast<size_t>(i)]->setPressed(i == index);
}

int GradientPageBase::middlePercent() const {
    // Saturating: a typed 1e30 is as far past the range as 101, never an overflow.
    const QString text = middleEdit_->text().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return 0;
    return static_cast<int>(std::clamp(std::trunc(number), 0.0, 100.0));
}

int GradientPageBase::codeOf(const QComboBox& combo) {
    return combo.currentData().toInt();
}

bool GradientPageBase::selectCode(QComboBox& combo, int code) {
    const int index = combo.findData(code);
    if (index < 0) return false;
    combo.setCurrentIndex(index);
    return true;
}

JQ::RampSettings GradientPageBase::ramp() const {
    const int d = direction();
    JQ::RampSettings out;
    // With no direction pressed d is -1; the test before the lookup keeps it from indexing the
    // tables.
    out.mirror = d >= 0 && kMirrorOf[d] ? 1 : 0;
    out.reverse = d >= 0 && kReverseOf[d] ? 1 : 0;
    out.middle = static_cast<float>(middlePercent()) * 0.01f;
    out.factor = 0.75f;
    out.repeat = codeOf(*repeat_);
    out.distortion = codeOf(*distortion_);
    out.style = codeOf(*style_);
    out.colorSpace = colorSpace();
    return out;
}

void GradientPageBase::updatePreview() {
    const JQ::RampSettings settings = ramp();
    const int d = direction();
    if (d < 0) {
        preview_->setGradient(JQ::ColorSpec(), JQ::ColorSpec(), settings);
    } else if (settings.reverse) {
        preview_->setGradient(colorB_, colorA_, settings);
    } else {
        preview_->setGradient(colorA_, colorB_, settings);
    }
    if (onPageNotify)
        onPageNotify(layout_.dialogId);
    else
        applyToPanel();
}

void GradientPageBase::showRamp(const JQ::ColorSpec& a, const JQ::ColorSpec& b,
                                const JQ::RampSettings& settings) {
    // Held for the whole load: otherwise a changed edit or list would update the preview and
    // notify while other controls still hold old values.
    busy_ = true;
    colorA_ = a;
    colorB_ = b;
    // Mirror with reverse gives 3, B-A-B; mirror alone gives 2, A-B-A.
    pressDirection((settings.mirror ? 2 : 0) + (settings.reverse ? 1 : 0));
    // A middle from a file may be anything: the spin's range holds.
    const float middle = std::isfinite(settings.middle) ? settings.middle : 0.5f;
    // A middle of 0.333 becomes 33 and 1.7 becomes 100; nan was replaced by 0.5 and becomes 50.
    const int percent = static_cast<int>(std::lround(std::clamp(middle * 100.0f, 0.0f, 100.0f)));
    middleSpin_->value = percent;
    middleSpin_->update();
    middleEdit_->setText(QString::number(percent));
    selectCode(*repeat_, settings.repeat);
    selectCode(*distortion_, settings.distortion);
    selectCode(*style_, settings.style);
    busy_ = false;
}

void GradientPageBase::middleTyped() {
    if (busy_) return;
    busy_ = true;
    // Typing 150 puts 100 on the spin, while the edit keeps the typed text; ramp clamps it again
    // when it reads it.
    middleSpin_->value = middlePercent();
    middleSpin_->update();
    busy_ = false;
    updatePreview();
}

void GradientPageBase::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (static_cast<int>(id) != layout_.middleSpinId || busy_ ||
        hdr.kind != platform::NotifyKind::Spin)
        return;
    busy_ = true;
    middleEdit_->setText(QString::number(middleSpin_->value));
    busy_ = false;
    // Other spin codes only bring the edit up to date; the preview and the record follow on a step
    // or on release.
    if (hdr.code == FCustomSpin::kSteppedUp || hdr.code == FCustomSpin::kReleased ||
        hdr.code == FCustomSpin::kSteppedDown)
        updatePreview();
}

void GradientPageBase::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    restoreMainFocus();
}

uint32_t GradientPageBase::helpHitTest(const QPoint& point) const {
    return colourHelpHitTest(*this, point, layout_.dialogId, layout_.helpAliases);
}
