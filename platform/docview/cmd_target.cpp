/*
 * Keeps a target's command and update handlers as id ranges and picks one for a given id.
 * handleOwnCommand serves both uses: with a CCmdUI it answers the state query, without one it runs
 * the command.
 */
#include "platform/docview/cmd_target.h"

namespace {

template <class Map>
const typename Map::mapped_type* cmdTargetFind(const Map& map, uint32_t id) {
    // Ranges are few per target; the latest entry covering the id wins.
    const typename Map::mapped_type* found = nullptr;
    for (const auto& [first, range] : map) {
        // The map is sorted by first id, so no later range can cover this one.
        if (first > id) break;
        // With 100-200 added first and 150 alone added later, id 150 goes to the later entry and
        // 151 to the range.
        if (id <= range.last && (!found || range.order > found->order)) found = &range;
    }
    return found;
}

}  // namespace

void CCmdTarget::onCommandRange(uint32_t first, uint32_t last, CommandHandler handler) {
    commands_.emplace(first, Range{last, ++added_, std::move(handler), {}});
}

void CCmdTarget::onUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler) {
    updates_.emplace(first, Range{last, ++added_, {}, std::move(handler)});
}

bool CCmdTarget::handleOwnCommand(uint32_t id, CCmdUI* ui) {
    if (ui) {
        if (const Range* update = cmdTargetFind(updates_, id)) {
            update->update(*ui);
            return true;
        }
        if (cmdTargetFind(commands_, id)) {
            ui->Enable(true);
            return true;
        }
        return false;
    }
    if (const Range* command = cmdTargetFind(commands_, id)) {
        command->command(id);
        return true;
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(uint32_t id, CCmdUI* ui) {
    return handleOwnCommand(id, ui);
}
