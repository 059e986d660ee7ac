/*
 * Connects the curved-surface filter to its dialog and its preview. runModal builds a dialog on
 * this command and hands it the three stored colours; record bytes reach apply, which turns them
 * into an engine and moves that engine into startPreview. The raw-pointer load and save overloads
 * check their arguments before wrapping them in spans for CFilterCurve. Registration passes on a
 * maker function, and each call of it gives a fresh command.
 */
#include "ui/filter_dialogs/dialogs/curve_dialog_command.h"

#include <cstring>

#include "filters/filter_factory.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"
#include "ui/filter_dialogs/dialogs/curve_dialog.h"

CurveDialogCommand::CurveDialogCommand() : CFilterDialog(FilterCurveDlg::kTemplate) {}

void CurveDialogCommand::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                                   const JQ::FColor16& third) {
    colours_[0] = first;
    colours_[1] = second;
    colours_[2] = third;
    CFilterCurve::setColors(first, second, third);
}

int CurveDialogCommand::runModal() {
    FilterCurveDlg dialog(*this, filterDialogOwner());
    dialog.setColors(colours_[0], colours_[1], colours_[2]);
    return dialog.runDialog();
}

void CurveDialogCommand::apply(const void* record) {
    if (!record) {
        startPreview(nullptr);
        return;
    }
    // The bytes are copied into a local CurveRecord, so the caller's pointer needs no particular
    // alignment, but it must point at a full set of fields.
    CurveRecord copy;
    std::memcpy(copy.fields.data(), record, sizeof copy.fields);
    auto engine = CFilterCurve::apply(copy);
    if (engine) engine->progressShown = 1;
    startPreview(std::move(engine));
}

void CurveDialogCommand::applyLast() {
    const Records& r = records();
    apply(r.byMode[static_cast<size_t>(r.current)].fields.data());
}

bool CurveDialogCommand::loadParams(const uint8_t* blob, int32_t size) {
    if (!blob || size < 0) return false;
    return CFilterCurve::loadParams(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
}

bool CurveDialogCommand::saveParams(uint8_t* blob, int32_t size) {
    if (!blob || size <= 0 || size != CFilterCurve::paramSize()) return false;
    CFilterCurve::saveParams(std::span<uint8_t>(blob, static_cast<size_t>(size)));
    return true;
}

namespace {
std::unique_ptr<CFilterBase> makeCurveDialogCommand() {
    return std::make_unique<CurveDialogCommand>();
}
}  // namespace

void registerCurveDialogCommand() {
    registerFilterMaker(CFilterCurve::kCommandId, &makeCurveDialogCommand);
}
