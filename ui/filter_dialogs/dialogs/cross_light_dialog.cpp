/*
 * Runs the cross light dialog, whose table covers the ordinary fields while the class itself
 * handles a pair of thresholds sharing one two-thumb slider. Typed thresholds pass through
 * onThresholdTyped(), which limits them in the record, moves the thumb and previews; slider moves
 * enter by onNotify(), which fills the record and writes the edits. The writing_ flag marks edits
 * written by the dialog during slider moves and resets, so they do not move thumbs or preview in
 * turn. The size has an uneven slider scale, and brightness is kept at 1 or more.
 */
#include "ui/filter_dialogs/dialogs/cross_light_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <array>
#include <limits>

#include "filters/third/base/record_colour.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/reset_override.h"

namespace {

using K = FilterControlKind;

constexpr int32_t kCrossAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kCrossAnyMax = std::numeric_limits<int32_t>::max();
// Indexed by thumb, 0 for the lower threshold and 1 for the upper; the matching record slot is 6
// plus the thumb.
constexpr std::array<int, 2> kThresholdEdits{3262, 3263};

constexpr std::array<FilterControl, 22> kCrossControls{{
    {K::DefaultButton, 1, 160, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 160, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 160, 47, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 160, 128, 50, 13, kFilterResetText},
    {K::Label, -1, 8, 9, 20, 8, "ｻｲｽﾞ"},
    {K::Edit, 3254, 114, 7, 27, 13, nullptr},
    {K::Slider, 3253, 7, 21, 136, 10, nullptr},
    {K::Label, -1, 8, 36, 20, 8, "ﾀｲﾌﾟ"},
    {K::Edit, 3256, 114, 34, 27, 13, nullptr},
    {K::Slider, 3255, 7, 48, 136, 10, nullptr},
    {K::Label, -1, 8, 63, 20, 8, "輝度"},
    {K::Edit, 3258, 114, 61, 27, 13, nullptr},
    {K::Slider, 3257, 7, 75, 136, 10, nullptr},
    {K::Label, -1, 8, 92, 20, 8, "光条"},
    {K::List, 3259, 36, 90, 50, 70, "十字\nｸﾛｽ\n６方向\n８方向\nﾗﾝﾀﾞﾑ"},
    {K::Label, -1, 90, 92, 12, 8, "色"},
    {K::List, 3260, 104, 90, 50, 70, "ｵﾘｼﾞﾅﾙ\n色1\n色2\n虹1\n虹2"},
    {K::Label, -1, 8, 110, 30, 8, "しきい値"},
    {K::Edit, 3262, 60, 108, 27, 13, nullptr},
    {K::Edit, 3263, 116, 108, 27, 13, nullptr},
    {K::Slider, 3261, 7, 123, 136, 10, nullptr},
    {K::Separator, -1, 152, 7, 1, 134, nullptr},
}};

int32_t crossSizeToPosition(int32_t size) {
    return crossLightPositionOf(size);
}
int32_t crossPositionToSize(int32_t position) {
    return crossLightSizeOf(position);
}
constexpr FilterSliderMapping kCrossSizeSlider{0, 100, &crossSizeToPosition, &crossPositionToSize};

// Brightness takes 0 from a block (the command's start value); the dialog raises it to 1.
// The thresholds have their own edits and the two-thumb slider, kept by the dialog.
constexpr std::array kCrossFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 500, 3254, 3253, 3, &kCrossSizeSlider},
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3256, 3255, 3},  // pattern
    FilterField{FilterFieldKind::Integer, 3, 0, 100, 3258, 3257, 3},  // brightness
    FilterField{FilterFieldKind::List, 4, 0, 4, 3259},                // rays
    FilterField{FilterFieldKind::List, 5, 0, 4, 3260},                // colour mode
    FilterField{FilterFieldKind::Hidden, 6, 0, 100},                  // lower threshold
    FilterField{FilterFieldKind::Hidden, 7, 0, 100},                  // upper threshold
    FilterField{FilterFieldKind::Hidden, 8, kCrossAnyMin, kCrossAnyMax, 0, 0, 0, nullptr, false},
    FilterField{FilterFieldKind::Hidden, 9, kCrossAnyMin, kCrossAnyMax, 0, 0, 0, nullptr, false},
    FilterField{FilterFieldKind::Hidden, 10, kCrossAnyMin, kCrossAnyMax, 0, 0, 0, nullptr, false},
    FilterField{FilterFieldKind::Hidden, 11, kCrossAnyMin, kCrossAnyMax, 0, 0, 0, nullptr, false},
};
// The twelve values fill slots 0 to 11: the thresholds 90 and 100 are slots 6 and 7, and the last
// four are two low and high pairs for black.
constexpr std::array<int32_t, 12> kCrossDefaults{3253,
                                                 30,
                                                 1,
                                                 0,
                                                 0,
                                                 0,
                                                 90,
                                                 100,
                                                 kRecordBlackLow,
                                                 kRecordBlackHigh,
                                                 kRecordBlackLow,
                                                 kRecordBlackHigh};

// The length is tested first so that slots 6 and 7 can be read. Equal thresholds pass.
bool crossThresholdsInOrder(std::span<const int32_t> fields) {
    return fields.size() == kCrossDefaults.size() && fields[6] <= fields[7];
}

// Limits the length alone: three characters are enough for 100, and empty text or letters are
// accepted too. The range is applied later, in onThresholdTyped().
class CrossEditLimit : public QValidator {
  public:
    explicit CrossEditLimit(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& /*pos*/) const override {
        return input.size() > 3 ? Invalid : Acceptable;
    }
};

}  // namespace

// Three slopes that meet at their ends: position 49 gives 99, 50 gives 100, 75 gives 200, 76 gives
// 212 and 100 gives 500. Positions outside 0..100 are clamped first.
int32_t crossLightSizeOf(int32_t position) {
    const int32_t p = std::clamp(position, 0, 100);
    if (p < 50) return 2 * p + 1;
    if (p <= 75) return 4 * p - 100;
    return 12 * p - 700;
}

// Rounds down to a position, so several sizes share one: 30 and 31 both give 15, which turns back
// into 31. Writing a position back as a size can therefore change a typed value.
int32_t crossLightPositionOf(int32_t size) {
    if (size < 100) return size / 2;
    if (size <= 200) return static_cast<int32_t>(float(size - 100) * 0.25f + 50.0f);
    return static_cast<int32_t>(float(size - 200) * 0.0833333358f + 75.0f);
}

template <>
const FilterDialogTable& FilterTableDialog<266>::dialogTable() {
    // The null stands where other dialogs name a loader for an older block; the last entry is the
    // check on the order of the thresholds.
    static const FilterDialogTable sheet{
        {266, 217, 148, kCrossControls},
        {kCrossDefaults, kCrossFields, nullptr, &crossThresholdsInOrder}};
    return sheet;
}

// Sets up the sliders first, then the threshold edits with their signals, and writes the values
// last, so that those writes already reach onThresholdTyped() and a slider with two thumbs.
FilterCrossLightDlg::FilterCrossLightDlg(CFilterDialog& command, std::span<int32_t> record,
                                         QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    // The field admits 0, but the thumb is not to go below the 1 that onFieldChanged() keeps.
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3257)))
        slider->minimum = 1;
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, kThresholdSliderId))) {
        slider->thumbCount = 2;
        slider->keepOrdered = 1;
        slider->minimum = 0;
        slider->maximum = 100;
    }
    for (int thumb : {0, 1})
        if (auto* edit =
                qobject_cast<QLineEdit*>(dialogItem(*this, kThresholdEdits[size_t(thumb)]))) {
            // The edit is the validator's parent and deletes it.
            edit->setValidator(new CrossEditLimit(edit));
            connect(edit, &QLineEdit::textChanged, this,
                    [this, thumb] { onThresholdTyped(thumb); });
        }
    // The base wrote the edits before this class existed: once more, so brightness and the size
    // slider follow the dialog's own rules.
    refreshControls();
    // The thresholds are hidden fields without control ids, so their edits are written here
    // separately.
    for (int thumb : {0, 1}) writeThreshold(thumb);
    // Reset goes to onCrossReset(), which also puts back the threshold edits and thumbs.
    replaceFilterReset(*this, [this] { onCrossReset(); });
}

void FilterCrossLightDlg::onFieldChanged(const FilterField& field) {
    auto r = currentRecord();
    if (field.index == 3) {
        if (r[3] < 1) {
            // The edit shows what is kept: a start value of 0 reads 1.
            r[3] = 1;
            setItemInt(3258, 1);
        }
        if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3257))) {
            // Setting the value directly and asking for a repaint raises no notification, so this
            // does not come back as a slider move.
            slider->value[0] = r[3];
            slider->update();
        }
    } else if (field.index == 1) {
        // The size moves its slider even while the slider itself is being moved.
        if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3253))) {
            // A typed size of 250 puts the thumb at 79, since 50 / 12 + 75 is cut to a whole
            // position.
            slider->value[0] = crossLightPositionOf(r[1]);
            slider->update();
        }
    }
}

void FilterCrossLightDlg::writeThreshold(int thumb) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kThresholdEdits[size_t(thumb)]));
    if (!edit) return;
    const QString text = QString::number(record()[6 + size_t(thumb)]);
    // QLineEdit emits textChanged only when the text differs. For equal text the handler is called
    // by hand, so the record is limited in both cases.
    if (edit->text() != text)
        edit->setText(text);
    else
        onThresholdTyped(thumb);
}

void FilterCrossLightDlg::moveThresholdThumb(int thumb) {
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, kThresholdSliderId))) {
        slider->value[thumb] = record()[6 + size_t(thumb)];
        slider->update();
    }
}

// Each threshold is held against the other: with an upper value of 90, typing 95 as the lower
// stores 90. The edit keeps the typed text, so it can differ from the record.
void FilterCrossLightDlg::onThresholdTyped(int thumb) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kThresholdEdits[size_t(thumb)]));
    if (!edit) return;
    auto r = currentRecord();
    const int32_t typed = parseFilterInteger(edit->text().toStdString());
    // std::clamp needs its low bound not above its high one; the max here and the min below ensure
    // that even if the other threshold lies outside 0..100.
    if (thumb == 0)
        r[6] = std::clamp(typed, 0, std::max(r[7], 0));
    else
        r[7] = std::clamp(typed, std::min(r[6], 100), 100);
    // The record is already updated at this point; just the thumb and the preview are left out
    // while the dialog itself writes.
    if (writing_) return;
    moveThresholdThumb(thumb);
    previewIfChanged();
}

void FilterCrossLightDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (id != kThresholdSliderId || hdr.kind != platform::NotifyKind::Slider) {
        FilterTableDialog::onNotify(id, hdr);
        return;
    }
    const auto& note = platform::notifyRecord<platform::SliderNotify>(hdr);
    const uint32_t code = note.hdr.code;
    // Both thumbs are taken unless the code names one: kThumbMoved0 is the first thumb and the
    // code after it the second.
    int first = 0, last = 1;
    if (code == FCustomSimpleSlider::kThumbMoved0) {
        last = 0;
    } else if (code == FCustomSimpleSlider::kThumbMoved0 + 1) {
        first = 1;
    } else if (code != FCustomSimpleSlider::kValueChanged &&
               code != FCustomSimpleSlider::kDragStep && code != FCustomSimpleSlider::kEnd) {
        return;
    }
    auto r = currentRecord();
    // The slider already shows these positions, and a preview has to wait for the end of the
    // gesture.
    writing_ = true;
    for (int thumb = first; thumb <= last; ++thumb) {
        // The record must be set before writeThreshold(), which takes its text from there.
        r[6 + size_t(thumb)] = note.value[thumb];
        writeThreshold(thumb);
    }
    writing_ = false;
    if (code == FCustomSimpleSlider::kEnd) previewIfChanged();
}

void FilterCrossLightDlg::onCrossReset() {
    std::ranges::copy(kCrossDefaults, currentRecord().begin());
    // The defaults start with 3253, so a 0 here makes the last shown record differ from them even
    // if nothing else changed.
    lastPreviewed()[0] = 0;
    refreshControls();
    // Keeps the two writes from previewing one by one; the single preview comes at the end.
    writing_ = true;
    for (int thumb : {0, 1}) writeThreshold(thumb);
    writing_ = false;
    // onThresholdTyped() returned before its thumb step while writing_ was set, so the thumbs are
    // moved here.
    for (int thumb : {0, 1}) moveThresholdThumb(thumb);
    previewIfChanged();
}
