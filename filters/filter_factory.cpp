#include "filters/filter_factory.h"

#include <array>
#include <new>

#include "filters/filter_table.h"

namespace {

std::array<FilterMaker, kFilterTableRowCount>& filterMakers() {
    static std::array<FilterMaker, kFilterTableRowCount> makers{};
    return makers;
}

// The row's place in the table, or -1.
ptrdiff_t filterRowIndex(int32_t id) {
    const FilterTableRow* row = filterRowOfId(id);
    return row ? row - FilterTable.data() : -1;
}

}  // namespace

void registerFilterMaker(int32_t id, FilterMaker maker) {
    const ptrdiff_t index = filterRowIndex(id);
    if (index >= 0) filterMakers()[size_t(index)] = maker;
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
