/*
 * Describes and drives a dialog for a 28-word matrix record. Two tables, one of controls and one
 * of fields, tell the FilterTableDialog base what to show and which record word each edit belongs
 * to; control ids tie the two together. The behaviour added here is the pair of fill buttons,
 * which rewrite the weights in the current record and then go through the base's refresh and
 * preview calls.
 */
#include "ui/filter_dialogs/dialogs/custom_matrix_dialog.h"

#include <QAbstractButton>
#include <array>

#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// The cells in rows (tab order row by row), then scale, offset and the fill buttons.
constexpr std::array<FilterControl, 36> kCustumControls{{
    {K::Edit, 3320, 7, 7, 22, 13, nullptr},
    {K::Edit, 3321, 32, 7, 22, 13, nullptr},
    {K::Edit, 3322, 57, 7, 22, 13, nullptr},
    {K::Edit, 3323, 82, 7, 22, 13, nullptr},
    {K::Edit, 3324, 107, 7, 22, 13, nullptr},
    {K::Edit, 3325, 7, 23, 22, 13, nullptr},
    {K::Edit, 3326, 32, 23, 22, 13, nullptr},
    {K::Edit, 3327, 57, 23, 22, 13, nullptr},
    {K::Edit, 3328, 82, 23, 22, 13, nullptr},
    {K::Edit, 3329, 107, 23, 22, 13, nullptr},
    {K::Edit, 3330, 7, 39, 22, 13, nullptr},
    {K::Edit, 3331, 32, 39, 22, 13, nullptr},
    {K::Edit, 3332, 57, 39, 22, 13, nullptr},
    {K::Edit, 3333, 82, 39, 22, 13, nullptr},
    {K::Edit, 3334, 107, 39, 22, 13, nullptr},
    {K::Edit, 3335, 7, 55, 22, 13, nullptr},
    {K::Edit, 3336, 32, 55, 22, 13, nullptr},
    {K::Edit, 3337, 57, 55, 22, 13, nullptr},
    {K::Edit, 3338, 82, 55, 22, 13, nullptr},
    {K::Edit, 3339, 107, 55, 22, 13, nullptr},
    {K::Edit, 3340, 7, 71, 22, 13, nullptr},
    {K::Edit, 3341, 32, 71, 22, 13, nullptr},
    {K::Edit, 3342, 57, 71, 22, 13, nullptr},
    {K::Edit, 3343, 82, 71, 22, 13, nullptr},
    {K::Edit, 3344, 107, 71, 22, 13, nullptr},
    {K::Label, -1, 7, 96, 24, 8, "ｽｹｰﾙ"},
    {K::Edit, 3345, 32, 94, 27, 13, nullptr},
    {K::Label, -1, 66, 96, 28, 8, "ｵﾌｾｯﾄ"},
    {K::Edit, 3346, 97, 94, 32, 13, nullptr},
    {K::Button, 3347, 7, 114, 50, 14, "全て0"},
    {K::Button, 3348, 62, 114, 50, 14, "全て1"},
    {K::Separator, -1, 137, 7, 1, 121, nullptr},
    {K::DefaultButton, 1, 145, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 145, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 145, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 145, 114, 50, 13, kFilterResetText},
}};

// Words 1 and 2 of the record are scale and offset, so the weights begin at word 3. Cell 12, the
// centre, is word 15 and control 3332. The 0 stands where a field with a slider gives the slider's
// id.
constexpr FilterField custumMatrixCell(int cell) {
    return {
        FilterFieldKind::Integer, 3 + cell, -255, 255, FilterCustumDlg::kFirstCellId + cell, 0, 4};
}
// Scale, offset, then the 25 cells row by row.
constexpr std::array<FilterField, 27> kCustumFields = [] {
    std::array<FilterField, 27> fields{};
    fields[0] = {FilterFieldKind::Integer, 1, 1, 9999, FilterCustumDlg::kScaleId, 0, 4};
    fields[1] = {FilterFieldKind::Integer, 2, -9999, 9999, FilterCustumDlg::kOffsetId, 0, 5};
    for (int cell = 0; cell < 25; ++cell)
        fields[static_cast<size_t>(2 + cell)] = custumMatrixCell(cell);
    return fields;
}();

// Sharpen: centre 5, its four direct neighbours -1.
// clang-format off
constexpr std::array<int32_t, 28> kCustumDefaults{
    3319, 1, 0,
    0, 0,  0,  0, 0,
    0, 0, -1,  0, 0,
    0, -1, 5, -1, 0,
    0, 0, -1,  0, 0,
    0, 0,  0,  0, 0,
};
// clang-format on

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<281>::dialogTable() {
    // The table is a function-local static because callers get a reference that must outlast the
    // call.
    static const FilterDialogTable sheet{{281, 202, 135, kCustumControls},
                                         {kCustumDefaults, kCustumFields}};
    return sheet;
}

FilterCustumDlg::FilterCustumDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    // The lambda takes its own copy of the weight, since the loop variable is gone by the time of
    // a click. A control that is absent or is not a button is skipped.
    for (auto [id, weight] : {std::pair{kAllZeroId, 0}, std::pair{kAllOneId, 1}})
        if (auto* button = qobject_cast<QAbstractButton*>(dialogItem(*this, id)))
            connect(button, &QAbstractButton::clicked, this, [this, w = weight] { fillMatrix(w); });
}

void FilterCustumDlg::fillMatrix(int32_t weight) {
    const std::span<int32_t> fields = currentRecord();
    // Starting at word 3 leaves word 0, the scale and the offset alone. The record is changed
    // first, so that the refresh and the preview check work from the new weights.
    std::fill(fields.begin() + 3, fields.end(), weight);
    refreshControls();
    previewIfChanged();
}
