/*
 * Connects the stereogram filter to its dialog and to the filter factory. runModal() copies the
 * record's numbers into the dialog's int fields, and apply() copies them back before building the
 * engine, which takes the path from the same record. loadParams() checks a block on a copy, so the
 * record changes only as a whole.
 */
#include "ui/filter_dialogs/pads/stereoview_dialog_command.h"

#include "filters/filter_factory.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/pads/stereoview_dialog.h"

StereoviewDialogCommand::StereoviewDialogCommand()
    : CFilterDialog(FilterStereoviewDlg::kTemplate) {}

int StereoviewDialogCommand::runModal() {
    const std::span<int32_t> fields = FilterStereoviewDlg::currentFields();
    stereoviewFieldsFrom(staticRecord(), fields);
    FilterStereoviewDlg dialog(*this, fields, staticRecord(), filterDialogOwner());
    return dialog.runDialog();
}

// `record` must point to at least five ints in the order of the dialog's fields; the path is not
// among them.
void StereoviewDialogCommand::apply(const void* record) {
    if (!record) {
        startPreview(nullptr);
        return;
    }
    StereoviewRecord& current = staticRecord();
    stereoviewFieldsTo(std::span(static_cast<const int32_t*>(record), 5), current);
    auto engine = CFilterStereoview::apply(current);
    if (engine) engine->progressShown = 1;
    startPreview(std::move(engine));
}

bool StereoviewDialogCommand::loadParams(const uint8_t* blob, int32_t size) {
    // A size of zero passes on as an empty span, and the other overload decides.
    if (!blob || size < 0) return false;
    return loadParams(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
}

bool StereoviewDialogCommand::loadParams(std::span<const uint8_t> blob) {
    // Works on a copy: a block that loads but holds a period of 20, below the minimum of 30, is
    // refused with the old record intact.
    StereoviewRecord taken = staticRecord();
    if (!taken.load(blob)) return false;
    std::array<int32_t, 5> fields{};
    stereoviewFieldsFrom(taken, fields);
    for (const FilterField& field : FilterStereoviewDlg::dialogTable().record.fields)
        if (!filterFieldInRange(field, fields[size_t(field.index)])) return false;
    staticRecord() = std::move(taken);
    return true;
}

namespace {
std::unique_ptr<CFilterBase> makeStereoviewDialogCommand() {
    return std::make_unique<StereoviewDialogCommand>();
}
}  // namespace

void registerStereoviewDialogCommand() {
    registerFilterMaker(CFilterStereoview::kCommandId, &makeStereoviewDialogCommand);
}
