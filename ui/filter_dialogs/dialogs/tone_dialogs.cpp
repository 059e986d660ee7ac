/*
 * Supplies the tables and behaviour of two dialogs that do more than copy controls into a record.
 * In colour balance, onFieldChanged files each moved value under the current tone range, or loads
 * another triple when the range changes. In contrast, a slider move goes through showPercent into
 * the edit, whose text change runs onPercentTyped, which stores the rounded units and sets the
 * thumb to them. Both dialogs install their own reset, which alters the last previewed record
 * before asking for a preview.
 */
#include "ui/filter_dialogs/dialogs/tone_dialogs.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/reset_override.h"

namespace {

using K = FilterControlKind;

constexpr std::array<FilterControl, 18> kBalanceControls{{
    {K::DefaultButton, 1, 172, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 172, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 172, 47, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 172, 83, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 22, 8, "ﾓｰﾄﾞ"},
    {K::List, 3265, 36, 7, 60, 50, "ｼｬﾄﾞｩ\n中間調\nﾊｲﾗｲﾄ"},
    {K::Label, -1, 8, 30, 20, 8, "ｼｱﾝ"},
    {K::Slider, 3267, 30, 28, 88, 16, nullptr},
    {K::Label, -1, 120, 30, 12, 8, "赤"},
    {K::Edit, 3268, 134, 28, 27, 13, nullptr},
    {K::Label, -1, 8, 56, 22, 8, "ﾏｾﾞﾝﾀﾞ"},
    {K::Slider, 3269, 30, 54, 88, 16, nullptr},
    {K::Label, -1, 120, 56, 12, 8, "緑"},
    {K::Edit, 3270, 134, 54, 27, 13, nullptr},
    {K::Label, -1, 8, 82, 20, 8, "ｲｴﾛｰ"},
    {K::Slider, 3271, 30, 80, 88, 16, nullptr},
    {K::Label, -1, 120, 82, 12, 8, "青"},
    {K::Edit, 3272, 134, 80, 27, 13, nullptr},
}};
// The 4 leaves room for the sign in -100. Elements 2 to 4 are the triple, so index - 2 is a
// value's place in it.
constexpr std::array kBalanceFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3265},                   // tone range
    FilterField{FilterFieldKind::Integer, 2, -100, 100, 3268, 3267, 4},  // cyan to red
    FilterField{FilterFieldKind::Integer, 3, -100, 100, 3270, 3269, 4},  // magenta to green
    FilterField{FilterFieldKind::Integer, 4, -100, 100, 3272, 3271, 4},  // yellow to blue
};
constexpr std::array<int32_t, 5> kBalanceDefaults{3264, 1, 0, 0, 0};

constexpr std::array<FilterControl, 12> kContrastControls{{
    {K::DefaultButton, 1, 160, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 160, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 160, 45, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 160, 62, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 40, 8, "ｺﾝﾄﾗｽﾄ"},
    {K::Edit, 3275, 114, 7, 27, 13, nullptr},
    {K::Slider, 3274, 7, 21, 136, 16, nullptr},
    {K::Label, -1, 8, 45, 40, 8, "明るさ"},
    {K::Edit, 3277, 114, 43, 27, 13, nullptr},
    {K::Slider, 3276, 7, 57, 136, 16, nullptr},
    {K::Label, -1, 145, 9, 8, 8, "%"},
    {K::Label, -1, 145, 45, 8, 8, "%"},
}};
// The edits show percent, so the fields have only their sliders; the dialog keeps the edits.
constexpr std::array kContrastFields{
    FilterField{FilterFieldKind::Integer, 1, -256, 256, 0, 3274},  // contrast
    FilterField{FilterFieldKind::Integer, 2, -256, 256, 0, 3276},  // brightness
};
constexpr std::array<int32_t, 3> kContrastDefaults{3273, 0, 0};
// Indexed by record element, so slot 0 is filler: element 0 has no control.
constexpr std::array<int, 3> kContrastEdits{0, 3275, 3277};
constexpr std::array<int, 3> kContrastSliders{0, 3274, 3276};

// Limits length alone; Invalid makes QLineEdit refuse the keystroke. With a limit of 4, 9999 still
// passes, and onPercentTyped clamps it to 100.
class ToneEditLimit : public QValidator {
  public:
    ToneEditLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int& /*pos*/) const override {
        return input.size() > limit_ ? Invalid : Acceptable;
    }

  private:
    int limit_;
};

// Ticks at both ends and the centre.
void markToneSlider(FilterParamDialog& dialog, int id) {
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(dialog, id))) {
        slider->ticks = 1;
        slider->middleTick = 1;
    }
}

// Negative values are mirrored before flooring, so -2.5 gives -3 just as 2.5 gives 3; flooring v +
// 0.5 directly would give -2.
int32_t roundHalfAway(double v) {
    return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

}  // namespace

// The factor is 100 / 256: 128 units give 50, and 130 give 50.78, shown as 51.
int32_t contrastPercentOf(int32_t units) {
    return roundHalfAway(units * 0.390625);
}

// One percent is 2.56 units and stores 3, which shows as 1 again. Whole percents from -100 to 100
// survive the round trip, but units may not: 130 becomes 51 percent and then 131.
int32_t contrastUnitsOf(int32_t percent) {
    return roundHalfAway(percent * 2.56);
}

template <>
const FilterDialogTable& FilterTableDialog<268>::dialogTable() {
    static const FilterDialogTable sheet{{268, 229, 104, kBalanceControls},
                                         {kBalanceDefaults, kBalanceFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<269>::dialogTable() {
    static const FilterDialogTable sheet{{269, 217, 80, kContrastControls},
                                         {kContrastDefaults, kContrastFields}};
    return sheet;
}

FilterColorBalanceDlg::FilterColorBalanceDlg(CFilterDialog& command, std::span<int32_t> record,
                                             QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    for (int id : {3267, 3269, 3271}) markToneSlider(*this, id);
    // The other ranges start at 0 whatever the record holds; the record's own values stand for
    // its range until the user moves them.
    rangeValues_.fill(0);
    replaceFilterReset(*this, [this] { onBalanceReset(); });
}

void FilterColorBalanceDlg::setRanges(std::span<const int32_t, 9> values) {
    std::ranges::copy(values, rangeValues_.begin());
    // Clamped because it indexes the nine values: range 2 with k = 2 reaches 8, the last.
    const int32_t range = std::clamp(record()[1], 0, 2);
    auto r = currentRecord();
    for (size_t k = 0; k < 3; ++k)
        r[2 + k] = std::clamp(rangeValues_[size_t(range) * 3 + k], -100, 100);
    refreshControls();
}

void FilterColorBalanceDlg::onFieldChanged(const FilterField& field) {
    const int32_t range = std::clamp(record()[1], 0, 2);
    auto r = currentRecord();
    if (field.index == 1) {
        // A range chosen: its triple comes back; the edits' handlers preview the whole change.
        for (size_t k = 0; k < 3; ++k) r[2 + k] = rangeValues_[size_t(range) * 3 + k];
        refreshControls();
        return;
    }
    // The record already holds the new value. With range 1 and field 3, magenta to green, it goes
    // to 1 * 3 + 1 = 4.
    rangeValues_[size_t(range) * 3 + size_t(field.index - 2)] = r[size_t(field.index)];
}

void FilterColorBalanceDlg::onBalanceReset() {
    auto r = currentRecord();
    r[0] = kBalanceDefaults[0];
    r[2] = r[3] = r[4] = 0;
    // Element 0 of the record is now 3264, so a 0 here makes the two records differ even if the
    // triple was already zero.
    lastPreviewed()[0] = 0;
    refreshControls();
    previewIfChanged();
}

FilterContrastDlg::FilterContrastDlg(CFilterDialog& command, std::span<int32_t> record,
                                     QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    for (int index : {1, 2}) {
        markToneSlider(*this, kContrastSliders[size_t(index)]);
        if (auto* edit =
                qobject_cast<QLineEdit*>(dialogItem(*this, kContrastEdits[size_t(index)]))) {
            edit->setValidator(new ToneEditLimit(4, edit));
            // Connected before showPercent writes the edit, because that first text change already
            // has to store the rounded value.
            connect(edit, &QLineEdit::textChanged, this, [this, index] { onPercentTyped(index); });
        }
        showPercent(index);
    }
    replaceFilterReset(*this, [this] { onContrastReset(); });
}

void FilterContrastDlg::setValues(int32_t contrast, int32_t brightness) {
    currentRecord()[1] = std::clamp(contrast, -256, 256);
    currentRecord()[2] = std::clamp(brightness, -256, 256);
    refreshControls();
    // Passing through percent may alter what was given: a contrast of 130 is shown as 51 and
    // stored as 131.
    showPercent(1);
    showPercent(2);
}

void FilterContrastDlg::showPercent(int index) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kContrastEdits[size_t(index)]));
    if (!edit) return;
    // Set after the null check, so the early return cannot leave it on. It must hold during
    // setText, which runs onPercentTyped at once through textChanged.
    writing_ = true;
    const QString text = QString::number(contrastPercentOf(record()[size_t(index)]));
    // QLineEdit emits textChanged only when the text differs, so equal text needs the direct call.
    // A slider moved from 128 to 129 still shows 50, and the call puts the record back to 128.
    if (edit->text() != text)
        edit->setText(text);
    else
        onPercentTyped(index);
    writing_ = false;
}

// Runs at each change of the text: typing 25 stores 5 units after the 2 and 64 after the 5. The
// text is left as typed, so 150 stays visible while 256 units are stored.
void FilterContrastDlg::onPercentTyped(int index) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kContrastEdits[size_t(index)]));
    if (!edit) return;
    const int32_t percent = std::clamp(parseFilterInteger(edit->text().toStdString()), -100, 100);
    currentRecord()[size_t(index)] = contrastUnitsOf(percent);
    // The thumb follows the stored value, also at the end of a drag.
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(
            dialogItem(*this, kContrastSliders[size_t(index)]))) {
        slider->value[0] = record()[size_t(index)];
        slider->update();
    }
    if (!writing_) previewIfChanged();
}

void FilterContrastDlg::onFieldChanged(const FilterField& field) {
    // A slider moved: the value passes through the percent its edit shows; the base previews
    // at the end of the move.
    showPercent(field.index);
}

void FilterContrastDlg::onContrastReset() {
    std::ranges::copy(kContrastDefaults, currentRecord().begin());
    // Element 0 of the record is 3273 after the copy, so the records differ here too when
    // previewIfChanged runs.
    lastPreviewed()[0] = 0;
    refreshControls();
    showPercent(1);
    showPercent(2);
    previewIfChanged();
}
