/*
 * Edits a stereogram's numbers and pattern path, and previews them as they change. The numbers
 * live as int fields in the shared array from currentFields(), while the path goes straight into
 * the StereoviewRecord. The path, file and mode handlers change their state first and then call
 * previewIfChanged(), which compares both parts with the last snapshots, writes the numbers into
 * the record and applies if the preview is on. updateEnabling() brings the radio buttons and path
 * controls in line with field 4. OK applies even with the preview off, and done() writes the
 * numbers back whatever the result.
 */
#include "ui/filter_dialogs/pads/stereoview_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <array>

#include "app/text/cp932_convert.h"
#include "document/bmp_file_load_io.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_stereoview_command.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/base/filter_family_table.h"

namespace {

using K = FilterControlKind;

// No template of its own: the kind and the path on top, the values below, the buttons on the
// right.
constexpr std::array<FilterControl, 16> kStereoviewControls{{
    {K::DefaultButton, 1, 190, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 190, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 190, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 190, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 182, 7, 1, 98, nullptr},
    {K::Radio, 3460, 8, 8, 60, 10, "ﾗﾝﾀﾞﾑﾄﾞｯﾄ"},
    {K::Radio, 3461, 8, 22, 40, 10, "ﾌｧｲﾙ"},
    {K::Edit, 3467, 50, 21, 90, 13, nullptr},
    {K::Button, 3468, 144, 21, 30, 13, "ﾌｧｲﾙ"},
    {K::Label, -1, 8, 45, 40, 8, "周期ｻｲｽﾞ"},
    {K::Slider, 3463, 50, 44, 90, 10, nullptr},
    {K::Edit, 3462, 144, 43, 30, 13, nullptr},
    {K::Label, -1, 8, 63, 40, 8, "飛び出し率"},
    {K::Slider, 3465, 50, 62, 90, 10, nullptr},
    {K::Edit, 3464, 144, 61, 30, 13, nullptr},
    {K::Check, 3466, 8, 82, 80, 10, "補助点を付ける"},
}};
// The first number of an entry is its index in the five-int record, followed by the lowest and
// highest value allowed. Index 0, the tag, has no entry, so a range check that walks this table
// does not look at it.
constexpr std::array kStereoviewFields{
    FilterField{FilterFieldKind::Integer, 1, 30, 400, 3462, 3463, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 10, 3464, 3465, 2},
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3466},
    // The radio buttons are the dialog's own: "ﾌｧｲﾙ" also turns the preview off.
    FilterField{FilterFieldKind::Hidden, 4, 0, 1},
};
// Tag, period, depth, marks, mode. stereoviewFieldsFrom() and stereoviewFieldsTo() rely on the
// same order, so the three must change together.
constexpr std::array<int32_t, 5> kStereoviewDefaults{3460, 80, 5, 0, 0};

StereoviewPathPicker& stereoviewPicker() {
    static StereoviewPathPicker picker;
    return picker;
}

// Bytes 0xa1 to 0xdf are left out because they are half-width katakana in CP932, complete in one
// byte; taking them as lead bytes would swallow the next character.
bool isStereoviewLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<301>::dialogTable() {
    static const FilterDialogTable sheet{{301, 247, 110, kStereoviewControls},
                                         {kStereoviewDefaults, kStereoviewFields}};
    return sheet;
}

void setStereoviewPathPicker(StereoviewPathPicker picker) {
    stereoviewPicker() = std::move(picker);
}

// A shorter span takes just the leading numbers. The path has no int form and stays behind.
void stereoviewFieldsFrom(const StereoviewRecord& record, std::span<int32_t> fields) {
    const std::array<int32_t, 5> numbers{record.tag, record.period, record.depth, record.marks,
                                         record.mode};
    std::copy_n(numbers.begin(), std::min(fields.size(), numbers.size()), fields.begin());
}

// With fewer than five fields the record is left as it was, never half written.
void stereoviewFieldsTo(std::span<const int32_t> fields, StereoviewRecord& record) {
    if (fields.size() < 5) return;
    record.tag = fields[0];
    record.period = fields[1];
    record.depth = fields[2];
    record.marks = fields[3];
    record.mode = fields[4];
}

// Walks both strings by the character widths of `a`. The bytes 83 41 and 83 61 differ, although
// 0x41 and 0x61 alone would match as 'A' and 'a'.
bool sameStereoviewPath(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = uint8_t(a[i]), y = uint8_t(b[i]);
        // Testing x alone is enough: if only y is a lead byte, lower() leaves it above the ASCII
        // range and the comparison below fails.
        if (isStereoviewLeadByte(x)) {
            // A double-byte character compares whole (a lead byte at the end alone).
            if (x != y) return false;
            if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
            // Steps over the second byte, which the loop would otherwise fold as if it were a
            // letter.
            ++i;
            continue;
        }
        const auto lower = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; };
        if (lower(x) != lower(y)) return false;
    }
    return true;
}

std::string& FilterStereoviewDlg::lastPreviewedPath() {
    static std::string path;
    return path;
}

// The defaults count only until the first write; StereoviewDialogCommand::runModal() refills the
// array from the record before each opening.
std::span<int32_t> FilterStereoviewDlg::currentFields() {
    static std::array<int32_t, 5> fields = kStereoviewDefaults;
    return fields;
}

// `record` is held by reference and written up to the close, so it must outlive the dialog.
FilterStereoviewDlg::FilterStereoviewDlg(CFilterDialog& command, std::span<int32_t> fields,
                                         StereoviewRecord& record, QWidget* parent)
    : FilterTableDialog(command, fields, parent), record_(record) {
    showPath();
    if (auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kPathEditId))) {
        // The record keeps the path as CP932.
        guardCp932Field(*edit);
        // textEdited comes from the user's typing and not from setText(), so showPath() can refill
        // the field without coming back through onPathEdited().
        connect(edit, &QLineEdit::textEdited, this, [this] { onPathEdited(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(dialogItem(*this, kFileButtonId)))
        connect(button, &QAbstractButton::clicked, this, [this] { onChooseFile(); });
    for (int32_t mode : {0, 1})
        if (auto* radio = qobject_cast<QAbstractButton*>(dialogItem(*this, 3460 + mode))) {
            // Without auto-exclusion a click on the button already set unticks it; onMode() then
            // calls updateEnabling(), which ticks it again from field 4.
            radio->setAutoExclusive(false);
            connect(radio, &QAbstractButton::clicked, this, [this, mode] { onMode(mode); });
        }
    // Called here because a virtual call made in the base constructor cannot reach this class's
    // override.
    updateEnabling();
    if (auto* ok = qobject_cast<QAbstractButton*>(dialogItem(*this, 1))) {
        // Drops whatever the base connected from OK to this dialog. It has to come before the
        // connect, or it would remove the new handler too.
        disconnect(ok, &QAbstractButton::clicked, this, nullptr);
        connect(ok, &QAbstractButton::clicked, this, [this] { onOk(); });
    }
}

// Bytes that do not convert show as an empty field, while the record keeps its path. The text is
// left selected, so typing replaces it whole.
void FilterStereoviewDlg::showPath() {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kPathEditId));
    if (!edit) return;
    const std::string shown = utf8FromCp932Text(record_.path).value_or(std::string());
    edit->setText(QString::fromStdString(shown));
    edit->selectAll();
}

bool FilterStereoviewDlg::previewShown() const {
    // "ﾌｧｲﾙ" unticks the box without taking the picture back: the box then rules.
    const auto* box = qobject_cast<const QCheckBox*>(dialogItem(*this, kPreviewId));
    return previewOn() && (!box || box->isChecked());
}

void FilterStereoviewDlg::storeFields() {
    stereoviewFieldsTo(record(), record_);
}

// The comparison must come before the copies, which overwrite the old snapshot. The snapshot moves
// on even when nothing is applied, and a change of letter case alone still reaches the record and
// the snapshot without starting a preview.
void FilterStereoviewDlg::previewIfChanged() {
    const auto now = record();
    const auto last = lastPreviewed();
    const bool differs = !std::equal(now.begin(), now.end(), last.begin(), last.end()) ||
                         !sameStereoviewPath(record_.path, lastPreviewedPath());
    std::copy(now.begin(), now.end(), last.begin());
    lastPreviewedPath() = record_.path;
    // The record gets the numbers even when no preview follows.
    storeFields();
    if (differs && previewShown()) applyRecord(true);
}

void FilterStereoviewDlg::updateEnabling() {
    const bool file = record()[4] == 1;
    for (int32_t m : {0, 1})
        if (auto* radio = qobject_cast<QAbstractButton*>(dialogItem(*this, 3460 + m)))
            radio->setChecked(m == record()[4]);
    for (int id : {kPathEditId, kFileButtonId})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(file);
}

// The field is set first because updateEnabling() and previewIfChanged() both read it. For mode 1
// the box is unticked before the last call, so previewShown() is false there and the new mode is
// stored without being applied.
void FilterStereoviewDlg::onMode(int32_t mode) {
    currentRecord()[4] = mode;
    updateEnabling();
    if (mode == 1)
        if (auto* box = qobject_cast<QCheckBox*>(dialogItem(*this, kPreviewId)))
            box->setChecked(false);
    previewIfChanged();
}

// Runs at each edit of the text. If the conversion fails, the record keeps the last path that did
// convert.
void FilterStereoviewDlg::onPathEdited() {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kPathEditId));
    if (!edit) return;
    // The field refuses what CP932 cannot hold.
    if (std::optional<std::string> bytes = cp932FromUtf8(edit->text().toStdString()))
        record_.path = *bytes;
    previewIfChanged();
}

void FilterStereoviewDlg::onChooseFile() {
    std::string chosen;
    // A picker that was set replaces the application's own dialog. A cancel and an empty name both
    // end here with the record untouched.
    const bool picked = stereoviewPicker() ? stereoviewPicker()(chosen) : pickBitmapFile(chosen);
    if (!picked || chosen.empty()) return;
    const std::optional<std::string> bytes = cp932FromUtf8(chosen);
    if (!bytes) {
        showDialogMessage(
            this, QString::fromUtf8("このﾌｧｲﾙ名は使えません。\n") + QString::fromStdString(chosen));
        return;
    }
    // The record comes first because showPath() reads the text from it. Filling the field emits no
    // textEdited, hence the explicit previewIfChanged().
    record_.path = *bytes;
    showPath();
    previewIfChanged();
}

// With the preview showing, previewIfChanged() has already applied each change, so a second run is
// needed only when it is off.
void FilterStereoviewDlg::onOk() {
    // The box may be unticked with the base still previewing: the box rules here too.
    if (!previewShown()) applyRecord(true);
    if (const FilterFamilyRow* family = findFilterFamily(kTemplate); family && family->storesOnOk)
        command().ok = 1;
    done(QDialog::Accepted);
}

// The numbers are written back on Cancel as well, because QDialog::reject() also ends in done().
void FilterStereoviewDlg::done(int result) {
    storeFields();
    FilterTableDialog::done(result);
}
