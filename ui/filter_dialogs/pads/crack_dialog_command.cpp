/*
 * Connects the crack dialog to the filter engine and registers the pair under the command's id.
 * Modal runs and previews both start from the one static record, which holds the points. Blocks
 * pass the range check before the base command loads them.
 */
#include "ui/filter_dialogs/pads/crack_dialog_command.h"

#include <memory>

#include "engine/bitmap/runtime/little_endian.h"
#include "filters/filter_factory.h"
#include "ui/filter_dialogs/pads/crack_dialog.h"

namespace {

std::unique_ptr<CFilterBase> makeCrackDialogCommand() {
    return std::make_unique<CrackDialogCommand>();
}

}  // namespace

bool crackBlockInRange(std::span<const uint8_t> blob) {
    const size_t n = blob.size();
    // The size is 8 bytes for degree and transparency plus 8 for each point, so one point takes 16
    // bytes and three take 32.
    if (n % 8 != 0 || n < 16 || n > 8 + 8 * size_t(CrackRecord::kPointLimit)) return false;
    const int32_t degree = JQ::loadLEInt32(blob.data());
    const int32_t transparent = JQ::loadLEInt32(blob.data() + 4);
    if (degree < 1 || degree > 100 || (transparent != 0 && transparent != 1)) return false;
    for (size_t at = 8; at < n; at += 4) {
        const int32_t v = JQ::loadLEInt32(blob.data() + at);
        if (v < 0 || v > 100) return false;
    }
    return true;
}

CrackDialogCommand::CrackDialogCommand() : CFilterDialog(FilterCrackDlg::kTemplate) {}

int CrackDialogCommand::runModal() {
    CrackRecord& crack = staticRecord();
    std::array<int32_t, 3> fields{FilterCrackDlg::dialogTable().record.tag(), crack.degree,
                                  crack.transparent};
    FilterCrackDlg dialog(*this, fields, crack, filterDialogOwner());
    const int result = dialog.runDialog();
    // The write-back runs whatever the result, so the static record ends with what the dialog left
    // in the fields.
    crack.degree = fields[1];
    crack.transparent = fields[2];
    return result;
}

void CrackDialogCommand::apply(const void* record) {
    if (!record) {
        startPreview(nullptr);
        return;
    }
    const auto* fields = static_cast<const int32_t*>(record);
    // The preview runs on a copy: the points come from the static record, whose own degree and
    // transparency stay untouched here.
    CrackRecord copy = staticRecord();
    copy.degree = fields[1];
    copy.transparent = fields[2];
    auto engine = CFilterCrack::apply(copy);
    if (engine) engine->progressShown = 1;
    startPreview(std::move(engine));
}

bool CrackDialogCommand::loadParams(std::span<const uint8_t> blob) {
    return crackBlockInRange(blob) && CFilterCrack::loadParams(blob);
}

bool CrackDialogCommand::loadParams(const uint8_t* blob, int32_t size) {
    return blob && size >= 0 && loadParams(std::span<const uint8_t>(blob, size_t(size)));
}

void registerCrackDialogCommand() {
    registerFilterMaker(CFilterCrack::kCommandId, &makeCrackDialogCommand);
}
