// The view's command rows bound into its message map, and their playback.
#include "ui/view/commands/view_commands.h"

#include <algorithm>

#include "document/commands/command_answer.h"
#include "document/commands/record_step.h"
#include "document/doc_host.h"
#include "ui/view/filter/one_shot_filters.h"
#include "ui/view/zud_view.h"

namespace {

// Searches the tables in this order and returns the first match, so of two rows with the same id
// or code the earlier one wins. The pointer leads into the table itself, which must therefore
// outlive the call.
template <typename Match>
const ViewCommandRow* findRow(Match match) {
    for (auto rows :
         {editCommandRows(), transformCommandRows(), oneShotFilterRows(), printCommandRows()}) {
        auto it = std::find_if(rows.begin(), rows.end(), match);
        if (it != rows.end()) return &*it;
    }
    return nullptr;
}

void sayCannotContinue() {
    // Stays silent when the host installed no showStop.
    if (auto* stop = docHost().showStop) stop(kCannotContinueMessage, "");
}

}  // namespace

const ViewCommandRow* viewCommandRowOfCode(int32_t code) {
    // Code 0 marks rows that are not recorded, and several may carry it; a search would return an
    // unrelated one.
    if (code == 0) return nullptr;
    return findRow([code](const ViewCommandRow& row) { return row.code == code; });
}

const ViewCommandRow* viewCommandRowOfId(uint32_t id) {
    return findRow([id](const ViewCommandRow& row) { return row.id == id; });
}

int playViewMacroStep(CZudView& view, int32_t code, const ViewWorkerCall& call) {
    // Steps that were recorded but cannot be replayed say so; a code the view does not know (a
    // damaged or foreign recorder) ends the playback without a word.
    if (std::ranges::find(kViewCodesWithoutWorker, code) != std::end(kViewCodesWithoutWorker)) {
        sayCannotContinue();
        return kCommandNotApplicable;
    }
    const ViewCommandRow* row = viewCommandRowOfCode(code);
    if (!row) return kCommandNotApplicable;
    // The row's enabled test is not asked here, so workers have to check their own conditions. A
    // cancelled dialog is passed on without the message.
    const int answer = row->worker ? row->worker(view, call) : kCommandNotApplicable;
    if (answer == kCommandNotApplicable) sayCannotContinue();
    return answer;
}

void CZudView::registerViewCommands() {
    for (auto rows :
         {editCommandRows(), transformCommandRows(), oneShotFilterRows(), printCommandRows()}) {
        for (const ViewCommandRow& row : rows) {
            // The handlers keep a reference to the row for as long as the view has them, so the
            // tables must not move or rebuild their rows.
            onCommand(row.id, [this, &row](uint32_t) {
                if (!row.worker) return;
                // A default call means a menu start: dialog shown, nothing stored, empty block.
                const int answer = row.worker(*this, ViewWorkerCall{});
                // Rows with handlerRecords false record themselves; recording them here too would
                // put the step in twice.
                if (answer == kCommandDone && row.handlerRecords) recordMacroStep(row.id);
            });
            onUpdate(row.id, [this, &row](CCmdUI& ui) {
                ui.Enable(!row.enabled || row.enabled(*this));
                if (row.checked) ui.SetCheck(row.checked(*this));
            });
        }
    }
}

void CZudView::recordMacroStep(uint32_t commandId, std::span<const uint8_t> block) {
    recordCommandStep(static_cast<int32_t>(commandId), block);
}
