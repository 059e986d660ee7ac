#pragma once
// A parameter dialog described wholly by its spec: the class of each such dialog is
//   class Filter<Name>Dlg : public FilterSpecDialog<TEMPLATE> { using
//   FilterSpecDialog::FilterSpecDialog; };
// with its spec given by specialising dialogSpec() for the template id in the dialog's source.

#include <cstdint>
#include <span>
#include <vector>

#include "ui/filter_dialogs/base/filter_param_dialog.h"

template <int32_t Template>
class FilterSpecDialog : public FilterParamDialog {
  public:
    static constexpr int32_t kTemplate = Template;

    static const FilterDialogSpec& dialogSpec();
    // The record the picture last showed, shared by every opening while the program runs.
    static std::span<int32_t> lastPreviewed() {
        static std::vector<int32_t> last(dialogSpec().record.defaults.begin(),
                                         dialogSpec().record.defaults.end());
        return last;
    }

    FilterSpecDialog(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr)
        : FilterParamDialog(command, dialogSpec(), record, lastPreviewed(), parent) {}
};
