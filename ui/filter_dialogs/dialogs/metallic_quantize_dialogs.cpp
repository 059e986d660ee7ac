/*
 * Supplies the tables of the metallic, ripples and colour quantize dialogs. The first two are pure
 * data for the shared FilterTableDialog. The quantize dialog uses the table for its layout and
 * ranges only: its constructor fills the lists, connects the controls itself and replaces the
 * handling of OK and Cancel. From then on previewOn_ decides whether a change is applied at once
 * and what is left to do on closing.
 */
#include "ui/filter_dialogs/dialogs/metallic_quantize_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <array>

#include "filters/run/cfilter_dialog.h"
#include "imgcore/core/image_lib.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// Two groups of label, edit and slider; the ids 3850 to 3853 link them to the fields below.
constexpr std::array<FilterControl, 11> kMetallicControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 69, nullptr},
    {K::Label, -1, 8, 9, 37, 8, "度合い"},
    {K::Edit, 3850, 56, 7, 27, 13, nullptr},
    {K::Slider, 3851, 7, 20, 77, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "基準点"},
    {K::Edit, 3852, 56, 35, 27, 13, nullptr},
    {K::Slider, 3853, 7, 48, 77, 10, nullptr},
}};
constexpr std::array kMetallicFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 20, 3850, 3851, 2},   // degree
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3852, 3853, 3},  // base point
};
// Degree 10 and base point 50 after the leading number.
constexpr std::array<int32_t, 3> kMetallicDefaults{3850, 10, 50};

// Size stands above strength here, while the record holds strength before size. The fields link
// the two by id, not by place.
constexpr std::array<FilterControl, 14> kRipplesControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 98, 58, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 91, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 97, nullptr},
    {K::Label, -1, 8, 9, 37, 8, "波の数"},
    {K::Edit, 3920, 56, 7, 27, 13, nullptr},
    {K::Slider, 3921, 7, 20, 77, 10, nullptr},
    {K::Label, -1, 8, 37, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3922, 56, 35, 27, 13, nullptr},
    {K::Slider, 3923, 7, 48, 77, 10, nullptr},
    {K::Label, -1, 8, 65, 37, 8, "強さ"},
    {K::Edit, 3924, 56, 63, 27, 13, nullptr},
    {K::Slider, 3925, 7, 76, 77, 10, nullptr},
}};
// In the order the dialog first sets its edits: wave count, strength, size.
constexpr std::array kRipplesFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 10, 3920, 3921, 2},   // wave count
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3924, 3925, 3},  // strength
    FilterField{FilterFieldKind::Integer, 3, 1, 100, 3922, 3923, 3},  // size
};
// Three waves, then strength 50 and size 50. Equal defaults hide a swap of the last two, so check
// positions 2 and 3 with different values.
constexpr std::array<int32_t, 4> kRipplesDefaults{3920, 3, 50, 50};

// The lists have no text because the constructor fills them. Preview and reset carry this dialog's
// own ids instead of the 3009 and 3010 used in the other tables.
constexpr std::array<FilterControl, 8> kQuantizeControls{{
    {K::DefaultButton, 1, 110, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 110, 24, 50, 14, kFilterCancelText},
    {K::Label, -1, 8, 9, 24, 8, "色数"},
    {K::List, FilterColorQuantizeDlg::kMethodListId, 36, 7, 64, 120, nullptr},
    {K::Label, -1, 8, 29, 24, 8, "ﾃﾞｨｻﾞ"},
    {K::List, FilterColorQuantizeDlg::kDitherListId, 36, 27, 64, 40, nullptr},
    {K::Check, FilterColorQuantizeDlg::kQuantizePreviewId, 110, 44, 44, 11, kFilterPreviewText},
    {K::Button, FilterColorQuantizeDlg::kQuantizeResetId, 110, 60, 50, 13, kFilterResetText},
}};
// No control of the base's: the dialog fills and follows its lists itself; the ranges check
// loaded blocks.
constexpr std::array kQuantizeFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 7},  // method
    FilterField{FilterFieldKind::Hidden, 2, 0, 1},  // dither
};
// Method 0 and dither 0, the same values that onQuantizeReset writes.
constexpr std::array<int32_t, 3> kQuantizeDefaults{2965, 0, 0};

}  // namespace

// Built at the first call and kept, so the reference stays valid for later dialogs.
template <>
const FilterDialogTable& FilterTableDialog<363>::dialogTable() {
    static const FilterDialogTable sheet{{363, 155, 83, kMetallicControls},
                                         {kMetallicDefaults, kMetallicFields}};
    return sheet;
}

// Lists the fields in record order, which is not the order of the controls.
template <>
const FilterDialogTable& FilterTableDialog<369>::dialogTable() {
    static const FilterDialogTable sheet{{369, 155, 111, kRipplesControls},
                                         {kRipplesDefaults, kRipplesFields}};
    return sheet;
}

// Both fields are Hidden, so this sheet ties no control to the record; the constructor does that.
template <>
const FilterDialogTable& FilterTableDialog<668>::dialogTable() {
    static const FilterDialogTable sheet{{668, 167, 80, kQuantizeControls},
                                         {kQuantizeDefaults, kQuantizeFields}};
    return sheet;
}

// The order matters: the lists are filled first, then set from the record, because an index cannot
// be selected in an empty list.
FilterColorQuantizeDlg::FilterColorQuantizeDlg(CFilterDialog& command, std::span<int32_t> record,
                                               QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    const ImageLIB::QuantizeDlg names;
    if (auto* list = qobject_cast<QComboBox*>(dialogItem(*this, kMethodListId))) {
        // Entries are added in index order, so an entry's place is the number stored in the
        // record. The ranges 0..7 and 0..1 in kQuantizeFields have to stay in step with these
        // counts.
        for (int i = 0; i < names.methodNum(); ++i)
            list->addItem(QString::fromUtf8(names.methodName(i)));
        // QComboBox emits activated only when the user picks an entry, so filling the list or
        // setting its index from the record never reaches onListChosen.
        connect(list, &QComboBox::activated, this, [this](int index) { onListChosen(1, index); });
    }
    if (auto* list = qobject_cast<QComboBox*>(dialogItem(*this, kDitherListId))) {
        for (int i = 0; i < names.ditherNum(); ++i)
            list->addItem(QString::fromUtf8(names.ditherName(i)));
        connect(list, &QComboBox::activated, this, [this](int index) { onListChosen(2, index); });
    }
    selectFromRecord();
    if (auto* box = qobject_cast<QCheckBox*>(dialogItem(*this, kQuantizePreviewId)))
        connect(box, &QCheckBox::clicked, this, [this](bool on) { onQuantizePreview(on); });
    if (auto* reset = qobject_cast<QAbstractButton*>(dialogItem(*this, kQuantizeResetId)))
        connect(reset, &QAbstractButton::clicked, this, [this] { onQuantizeReset(); });
    // OK and Cancel follow this dialog's own preview state, not the base's.
    for (int id : {1, 2})
        if (auto* button = qobject_cast<QAbstractButton*>(dialogItem(*this, id))) {
            // Removes every connection from this button's click to the dialog, so only the handler
            // below runs. It must come before the connect, or it would remove the new handler too.
            disconnect(button, &QAbstractButton::clicked, this, nullptr);
            connect(button, &QAbstractButton::clicked, this,
                    [this, id] { id == 1 ? onQuantizeOk() : onQuantizeCancel(); });
        }
}

void FilterColorQuantizeDlg::selectFromRecord() {
    // Position 1 is the method and 2 the dither, the same numbers the constructor passes to
    // onListChosen.
    const std::span<const int32_t> fields = record();
    for (auto [id, index] :
         {std::pair{kMethodListId, fields[1]}, std::pair{kDitherListId, fields[2]}})
        if (auto* list = qobject_cast<QComboBox*>(dialogItem(*this, id)))
            list->setCurrentIndex(index);
}

void FilterColorQuantizeDlg::onListChosen(size_t field, int index) {
    // The record is written first, since applyRecord has to work with the new choice. With the
    // preview off, the choice is only stored and gets applied on OK.
    currentRecord()[field] = index;
    if (previewOn_) applyRecord(true);
}

void FilterColorQuantizeDlg::onQuantizePreview(bool on) {
    // Remembered for the other handlers, which all ask previewOn_ and not the check box.
    previewOn_ = on;
    applyRecord(on);
}

// Resets the two choices but leaves the preview switch as it is. The lists are set by hand because
// writing to the record does not move them.
void FilterColorQuantizeDlg::onQuantizeReset() {
    currentRecord()[1] = 0;
    currentRecord()[2] = 0;
    selectFromRecord();
    if (previewOn_) applyRecord(true);
}

void FilterColorQuantizeDlg::onQuantizeOk() {
    // With the preview on, each change has already been applied, so a second run is skipped. With
    // it off, nothing has been applied for the current choice and it happens here.
    if (!previewOn_) applyRecord(true);
    // Set before done, so the result is in place when the dialog reports that it has finished.
    command().ok = 1;
    done(QDialog::Accepted);
}

void FilterColorQuantizeDlg::onQuantizeCancel() {
    // The mirror of OK: only a preview that is on has something to withdraw, so with it off
    // applyRecord is not called.
    if (previewOn_) applyRecord(false);
    command().ok = 0;
    done(QDialog::Rejected);
}
