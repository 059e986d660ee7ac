#pragma once
// A parameter dialog described wholly by its sheet: the class of each such dialog is
//   class Filter<Name>Dlg : public FilterTableDialog<TEMPLATE> { using
//   FilterTableDialog::FilterTableDialog; };
// with its sheet given by specialising dialogTable() for the template id in the dialog's source.

#include <cstdint>
#include <span>
#include <vector>

#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <int32_t Template>
class FilterTableDialog : public FilterParamDialog {
  public:
    static constexpr int32_t kTemplate = Template;

    static const FilterDialogTable& dialogTable();
    // The record the picture last showed, shared by every opening while the program runs.
    static std::span<int32_t> lastPreviewed() {
        static std::vector<int32_t> last(dialogTable().record.defaults.begin(),
                                         dialogTable().record.defaults.end());
        return last;
    }

    FilterTableDialog(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : FilterParamDialog(command, dialogTable(), record, lastPreviewed(), parent) {}
};
