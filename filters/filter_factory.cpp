#include "filters/filter_factory.h"

#include <array>
#include <new>

#include "filters/filter_table.h"

namespace {

std::array<FilterMaker, kFilterTableRowCount>& filterMakers() {
    static std::array<FilterMaker, kFilterTableRowCount> makers{};
    return makers;
}

// Per row: -1 not asked yet since its maker was registered, else the answer.
std::array<int8_t, kFilterTableRowCount>& filterMenuAnswers() {
    static std::array<int8_t, kFilterTableRowCount> answers = [] {
        std::array<int8_t, kFilterTableRowCount> all{};
        all.fill(-1);
        return all;
    }();
    return answers;
}

// The row's place in the table, or -1.
ptrdiff_t filterRowIndex(int32_t id) {
    const FilterTableRow* row = filterRowOfId(id);
    return row ? row - FilterTable.data() : -1;
}

}  // namespace

void registerFilterMaker(int32_t id, FilterMaker maker) {
    const ptrdiff_t index = filterRowIndex(id);
    if (index < 0) return;
    filterMakers()[size_t(index)] = maker;
    filterMenuAnswers()[size_t(index)] = -1;
}

bool filterRunsFromMenu(int32_t id) {
    const ptrdiff_t index = filterRowIndex(id);
    if (index < 0) return false;
    int8_t& answer = filterMenuAnswers()[size_t(index)];
    if (answer < 0) {
        // The update handlers ask often: the command is made once to be asked.
        std::unique_ptr<CFilterBase> command = createFilter(id);
        if (!command) return false;  // asked again after a failed allocation
        answer = command->runsFromMenu() ? 1 : 0;
    }
    return answer == 1;
}

std::unique_ptr<CFilterBase> createFilter(int32_t id) {
    const ptrdiff_t index = filterRowIndex(id);
    if (index < 0) return nullptr;
    const FilterMaker maker = filterMakers()[size_t(index)];
    if (!maker) return nullptr;
    try {
        return maker();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
