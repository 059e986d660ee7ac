/*
 * Fills in four filter dialogs whose controls, start values and field ranges are plain tables,
 * handed to the shared table-dialog base through the dialogTable specialisations. Torn paper adds
 * a step at opening, and shake and stained glass are tables alone. Glass has a second layer: word
 * 1 of its record picks a row of kGlassTypes, and that row decides which value controls are
 * visible, with what label, range, text length and start value. A change of type or a reset writes
 * the record first and then rebuilds the layout from it, which in turn runs onFieldChanged for the
 * values shown.
 */
#include "ui/filter_dialogs/dialogs/glass_paper_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <array>
#include <limits>

#include "filters/third/base/record_colour.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// These two bounds span the whole int32 range, so a field that carries them cannot fail a range
// test.
constexpr int32_t kGlassAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kGlassAnyMax = std::numeric_limits<int32_t>::max();

constexpr std::array<FilterControl, 11> kPileupControls{{
    {K::DefaultButton, 1, 96, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 96, 23, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 65, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 17, 8, "ﾀｲﾌﾟ"},
    {K::List, 3500, 30, 7, 50, 41, "丸\n四角\n三角"},
    {K::Label, -1, 8, 30, 21, 8, "ｻｲｽﾞ"},
    {K::Edit, 3501, 54, 28, 27, 13, nullptr},
    {K::Slider, 3502, 7, 41, 77, 10, nullptr},
    {K::Check, 3503, 7, 61, 68, 8, "バラ付く"},
    {K::Separator, -1, 88, 7, 1, 71, nullptr},
}};
// The paper colour's words: any value, compared like the other fields.
constexpr std::array kPileupFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3500},                // piece type
    FilterField{FilterFieldKind::Integer, 2, 6, 200, 3501, 3502, 3},  // piece size
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3503},               // scatter
    FilterField{FilterFieldKind::Hidden, 4, kGlassAnyMin, kGlassAnyMax},
    FilterField{FilterFieldKind::Hidden, 5, kGlassAnyMin, kGlassAnyMax},
};
// Slot k holds the start of the field with index k. The field table begins at index 1, so slot 0
// belongs to no field. Slots 4 and 5 are the two words of one colour.
constexpr std::array<int32_t, 6> kPileupDefaults{3500, 0, 24, 0, kRecordBlackLow, kRecordBlackHigh};

constexpr std::array<FilterControl, 11> kShakeControls{{
    {K::DefaultButton, 1, 96, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 96, 26, 50, 14, kFilterCancelText},
    {K::Check, 3009, 96, 45, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 61, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 19, 8, "ｻｲｽﾞ"},
    {K::Edit, 3495, 54, 7, 27, 13, nullptr},
    {K::Slider, 3496, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 7, 39, 37, 8, "揺らぎ率"},
    {K::Edit, 3497, 54, 37, 27, 13, nullptr},
    {K::Slider, 3498, 7, 50, 75, 10, nullptr},
    {K::Separator, -1, 88, 7, 1, 67, nullptr},
}};
// Each row ties one record word to an edit and a slider. The closing 3 is the text length, enough
// for the upper bound 100.
constexpr std::array kShakeFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 100, 3495, 3496, 3},  // amplitude
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3497, 3498, 3},  // shake rate
};
constexpr std::array<int32_t, 3> kShakeDefaults{3495, 16, 40};

constexpr std::array<FilterControl, 26> kGlassControls{{
    {K::DefaultButton, 1, 153, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 153, 25, 50, 14, kFilterCancelText},
    {K::Check, 3009, 153, 74, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 153, 120, 50, 13, kFilterResetText},
    // Push-like radio buttons; the dialog makes them checkable and exclusive.
    {K::Button, 3988, 7, 7, 48, 13, "ﾌﾞﾛｯｸ1"},
    {K::Button, 3989, 7, 21, 48, 13, "ﾌﾞﾛｯｸ2"},
    {K::Button, 3990, 7, 35, 48, 13, "球"},
    {K::Button, 3991, 7, 49, 48, 13, "渦巻き"},
    {K::Button, 3992, 7, 63, 48, 13, "ｼﾞｸﾞｻﾞｸﾞ"},
    {K::Button, 3993, 7, 77, 48, 13, "波ｶﾞﾗｽ1"},
    {K::Button, 3994, 7, 91, 48, 13, "波ｶﾞﾗｽ2"},
    {K::Button, 3995, 7, 105, 48, 13, "波ｶﾞﾗｽ3"},
    {K::Button, 3996, 7, 119, 48, 13, "波ｶﾞﾗｽ4"},
    {K::Label, 3481, 64, 9, 41, 8, "ｻｲｽﾞ"},
    {K::Edit, 3482, 111, 7, 27, 13, nullptr},
    {K::Slider, 3483, 64, 21, 75, 10, nullptr},
    {K::Label, 3484, 64, 35, 44, 8, "倍率"},
    {K::Edit, 3485, 111, 33, 27, 13, nullptr},
    {K::Slider, 3486, 64, 47, 75, 10, nullptr},
    {K::Label, 3487, 64, 59, 44, 8, "回転角度"},
    {K::Edit, 3488, 111, 57, 27, 13, nullptr},
    {K::Slider, 3489, 64, 71, 75, 10, nullptr},
    {K::Label, 3490, 64, 85, 43, 8, "周期数"},
    {K::Edit, 3491, 111, 83, 27, 13, nullptr},
    {K::Slider, 3492, 64, 97, 75, 10, nullptr},
    {K::Separator, -1, 145, 7, 1, 126, nullptr},
}};

// The values take any bits in the field table: their ranges follow the type (below).
constexpr FilterField glassValue(int index, int editId, int sliderId) {
    // Four characters leave room for "-360", the longest value in the type table. buildTypeLayout
    // then puts the type's own limit on the edit.
    return {FilterFieldKind::Integer, index, kGlassAnyMin, kGlassAnyMax, editId, sliderId, 4};
}
constexpr std::array kGlassFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 8},  // type: the push-like buttons
    glassValue(2, 3482, 3483),
    glassValue(3, 3485, 3486),
    glassValue(4, 3488, 3489),
    glassValue(5, 3491, 3492),
};
// Type 0 shows the first value alone, so the 50 is its size and the zeros sit in values that this
// type hides. The record therefore passes glassRecordInRange.
constexpr std::array<int32_t, 6> kGlassDefaults{3480, 0, 50, 0, 0, 0};

// The smallest int32 can serve as a marker because the ranges in kGlassTypes stay within -360 to
// 400, so it cannot clash with a real start value.
constexpr int32_t kGlassKeep = kGlassAnyMin;  // a type's default that leaves the value as it is

struct GlassValueRow {
    const char* label;  // null: not shown
    int32_t minimum, maximum;
    int limit;
    int32_t start;  // written when the type is chosen; kGlassKeep: left
};
// Position k in the row stands for record word 2 + k and for the controls in kGlassGroups[k]. The
// three must keep the same order.
struct GlassTypeRow {
    GlassValueRow values[4];
};

// With a null label the range and limit are not read, and the start marker leaves the record word
// untouched.
constexpr GlassValueRow kGlassHidden{nullptr, 0, 0, 0, kGlassKeep};
constexpr GlassValueRow kGlassBlockSize{"ｻｲｽﾞ", 10, 400, 3, 50};

// The row number is the type, and button 3988 + row selects it, so rows and buttons must stay in
// step. One record word means different things by type: word 3 is a curvature of 1 to 100 in row 2
// but an angle of -360 to 360 in row 3. That is why a new type brings its own starts.
constexpr std::array<GlassTypeRow, 9> kGlassTypes{{
    {{kGlassBlockSize, kGlassHidden, kGlassHidden, kGlassHidden}},
    {{kGlassBlockSize, kGlassHidden, kGlassHidden, kGlassHidden}},
    {{kGlassBlockSize, {"曲率", 1, 100, 3, 30}, kGlassHidden, kGlassHidden}},
    {{kGlassBlockSize, {"回転角度", -360, 360, 4, 180}, {"倍率", 1, 10, 2, 3}, kGlassHidden}},
    {{kGlassBlockSize,
      {"回転角度", -180, 180, 4, 90},
      {"倍率", 1, 10, 2, 3},
      {"周期数", 1, 10, 2, 4}}},
    {{{"揺らぎ", 1, 100, 3, 15}, {"強さ", 1, 100, 3, 15}, kGlassHidden, kGlassHidden}},
    {{{"揺らぎ", 1, 100, 3, 30}, {"強さ", 1, 100, 3, 20}, kGlassHidden, kGlassHidden}},
    {{{"密度", 1, 100, 3, 25}, {"強さ", 1, 100, 3, 25}, kGlassHidden, kGlassHidden}},
    {{{"波数", 2, 50, 2, 20}, {"強さ", 1, 100, 3, 15}, kGlassHidden, kGlassHidden}},
}};

// The label, edit and slider of each value.
constexpr std::array<std::array<int, 3>, 4> kGlassGroups{
    {{3481, 3482, 3483}, {3484, 3485, 3486}, {3487, 3488, 3489}, {3490, 3491, 3492}}};
constexpr int kGlassFirstButton = 3988;

// Gives null for a type outside 0 to 8, which the callers test before they use the row.
const GlassTypeRow* glassTypeRow(int32_t type) {
    return type >= 0 && type < int32_t(kGlassTypes.size()) ? &kGlassTypes[size_t(type)] : nullptr;
}

// Writes the type's start values into the record.
void writeGlassStarts(std::span<int32_t> record, int32_t type) {
    const GlassTypeRow* row = glassTypeRow(type);
    if (!row) return;
    // Hidden values survive a change of type. Going from type 4 with 50, 90, 3, 4 to type 2 writes
    // 50 and 30 and leaves the 3 and 4 behind them.
    for (size_t k = 0; k < 4; ++k)
        if (row->values[k].start != kGlassKeep) record[2 + k] = row->values[k].start;
}

// The typing limit of one value, changed with the type.
class GlassEditLimit : public QValidator {
  public:
    GlassEditLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    // Checks the length alone, so letters and an empty text pass here. The range is enforced
    // afterwards by onFieldChanged. With a limit of 3, "400" is accepted and "1000" is refused as
    // it is typed.
    State validate(QString& input, int& /*pos*/) const override {
        return input.size() > limit_ ? Invalid : Acceptable;
    }

  private:
    int limit_;
};

constexpr std::array<FilterControl, 12> kStainedGlassControls{{
    {K::DefaultButton, 1, 96, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 96, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 96, 45, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 96, 63, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 17, 8, "ｻｲｽﾞ"},
    {K::Edit, 3470, 54, 7, 27, 13, nullptr},
    {K::Slider, 3471, 7, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 36, 31, 8, "縁の比率"},
    {K::Edit, 3472, 54, 34, 27, 13, nullptr},
    {K::Slider, 3473, 7, 47, 75, 10, nullptr},
    {K::Check, 3474, 7, 68, 37, 8, "揺らぎ"},
    {K::Separator, -1, 88, 7, 1, 70, nullptr},
}};
constexpr std::array kStainedGlassFields{
    FilterField{FilterFieldKind::Integer, 1, 4, 300, 3470, 3471, 3},  // cell size
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3472, 3473, 3},  // edge ratio
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3474},               // colour shift
};
constexpr std::array<int32_t, 4> kStainedGlassDefaults{3470, 40, 20, 0};

}  // namespace

bool glassRecordInRange(std::span<const int32_t> fields) {
    // The size is tested first because words 1 to 5 are read below without a further check.
    if (fields.size() != kGlassDefaults.size()) return false;
    const GlassTypeRow* row = glassTypeRow(fields[1]);
    if (!row) return false;
    for (size_t k = 0; k < 4; ++k) {
        const GlassValueRow& v = row->values[k];
        // The range depends on the type: 400 in word 2 passes as a size for type 0, while 400 in
        // word 3 fails for type 3, whose angle ends at 360.
        if (v.label && (fields[2 + k] < v.minimum || fields[2 + k] > v.maximum)) return false;
    }
    return true;
}

template <>
const FilterDialogTable& FilterTableDialog<306>::dialogTable() {
    static const FilterDialogTable sheet{{306, 153, 85, kPileupControls},
                                         {kPileupDefaults, kPileupFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<305>::dialogTable() {
    static const FilterDialogTable sheet{{305, 153, 81, kShakeControls},
                                         {kShakeDefaults, kShakeFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<304>::dialogTable() {
    // The field table lets words 2 to 5 take any number, so glassRecordInRange has to come along
    // to apply the ranges of the type.
    static const FilterDialogTable sheet{
        {304, 210, 139, kGlassControls},
        {kGlassDefaults, kGlassFields, nullptr, &glassRecordInRange}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<302>::dialogTable() {
    static const FilterDialogTable sheet{{302, 153, 84, kStainedGlassControls},
                                         {kStainedGlassDefaults, kStainedGlassFields}};
    return sheet;
}

// The colour goes to word 4 and the one after it, the two hidden fields, so a colour left there by
// an earlier opening is replaced.
void FilterPileupDlg::onInitDialog() {
    // The pieces lie on the second drawing colour the command was last given.
    setRecordColourAt(currentRecord(), 4, CFilterPileup::drawingColours()[1]);
}

FilterGlassDlg::FilterGlassDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    auto* types = new QButtonGroup(this);
    types->setExclusive(true);
    for (int t = 0; t < int(kGlassTypes.size()); ++t)
        if (auto* button =
                qobject_cast<QAbstractButton*>(dialogItem(*this, kGlassFirstButton + t))) {
            button->setCheckable(true);
            // The button's id in the group is the type itself, which idClicked passes straight to
            // onType.
            types->addButton(button, t);
        }
    // idClicked comes from a user's click and not from setChecked, so checkTypeButton can set the
    // buttons without starting onType.
    connect(types, &QButtonGroup::idClicked, this, [this](int type) { onType(type); });
    // Reset keeps the type, so it replaces the common reset.
    if (auto* reset = qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId))) {
        // Cuts the links from this signal to the dialog, the common reset among them. It must come
        // before the connect below, or it would cut the new link too.
        disconnect(reset, &QAbstractButton::clicked, this, nullptr);
        connect(reset, &QAbstractButton::clicked, this, [this] { onGlassReset(); });
    }
}

void FilterGlassDlg::checkTypeButton() {
    // In an exclusive group Qt ignores unchecking the button that is on. The old one goes off when
    // the loop reaches the record's own button and checks it.
    for (int t = 0; t < int(kGlassTypes.size()); ++t)
        if (auto* button = qobject_cast<QAbstractButton*>(dialogItem(*this, kGlassFirstButton + t)))
            button->setChecked(t == record()[1]);
}

void FilterGlassDlg::onInitDialog() {
    buildTypeLayout();
    checkTypeButton();
}

void FilterGlassDlg::buildTypeLayout() {
    // Everything is hidden first, so no control of the previous type stays behind when the new one
    // has fewer values. A type without a row leaves them all hidden.
    for (const auto& group : kGlassGroups)
        for (int id : group)
            if (QWidget* control = dialogItem(*this, id)) control->hide();
    const GlassTypeRow* row = glassTypeRow(record()[1]);
    if (!row) return;
    for (size_t k = 0; k < 4; ++k) {
        const GlassValueRow& v = row->values[k];
        if (!v.label) continue;
        const auto& [labelId, editId, sliderId] = kGlassGroups[k];
        if (auto* label = qobject_cast<QLabel*>(dialogItem(*this, labelId))) {
            label->setText(QString::fromUtf8(v.label));
            label->show();
        }
        if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, sliderId))) {
            // The range must be in place before setItemInt below, whose handler puts a value of
            // the new type on this slider.
            slider->minimum = v.minimum;
            slider->maximum = v.maximum;
            slider->show();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, editId))) {
            // QLineEdit does not take over a validator, so the edit is given as its parent and
            // frees it.
            edit->setValidator(new GlassEditLimit(v.limit, edit));
            edit->show();
        }
        // Its change handler clamps into the type's range, moves the slider and previews.
        setItemInt(editId, record()[2 + k]);
    }
}

void FilterGlassDlg::onFieldChanged(const FilterField& field) {
    const GlassTypeRow* row = glassTypeRow(record()[1]);
    // Fields 2 to 5 are the four values; the type in field 1 has no range to apply here.
    if (!row || field.index < 2 || field.index > 5) return;
    const size_t k = size_t(field.index - 2);
    const GlassValueRow& v = row->values[k];
    if (!v.label) return;  // a value the type does not show is taken as it is
    int32_t& value = currentRecord()[size_t(field.index)];
    // Corrects the record and the slider but not the text. Typing "5" on the way to "50" as a size
    // stores 10 for the moment and leaves the "5" standing.
    value = std::clamp(value, v.minimum, v.maximum);
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.sliderId))) {
        slider->value[0] = value;
        slider->update();
    }
}

void FilterGlassDlg::onType(int type) {
    // Choosing the current type again writes no start values, so what the user has set is kept.
    if (type == record()[1]) {
        checkTypeButton();
        return;
    }
    // The type goes in before the layout is built, because buildTypeLayout and onFieldChanged both
    // look up their row from the record.
    currentRecord()[1] = type;
    writeGlassStarts(currentRecord(), type);
    buildTypeLayout();
}

void FilterGlassDlg::onGlassReset() {
    const int32_t type = record()[1];
    // The copy also overwrites the type, hence the saved one. For type 3 the record ends as 3480,
    // 3, 50, 180, 3, 0.
    std::ranges::copy(kGlassDefaults, currentRecord().begin());
    currentRecord()[1] = type;
    writeGlassStarts(currentRecord(), type);
    // The record's word 0 is 3480 again, so a 0 here makes the two differ even if the reset
    // changed no value. It has to precede buildTypeLayout, whose edits set off the preview.
    lastPreviewed()[0] = 0;
    buildTypeLayout();
}
