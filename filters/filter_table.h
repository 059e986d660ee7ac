#pragma once
// The filter table: the Filter-menu commands that build a filter command object, with their
// menu text, submenu, command class and recorder code.

#include <array>
#include <cstdint>
#include <string_view>

struct FilterTableRow {
    int32_t id;
    std::string_view menuText;  // UTF-8 program text
    std::string_view submenu;   // empty: an item of the Filter menu itself
    std::string_view className;
    int32_t macroCode;
};

inline constexpr size_t kFilterTableRowCount = 82;
extern const std::array<FilterTableRow, kFilterTableRowCount> FilterTable;

// Null for an id without a row (the one-shot commands, the repeat command, unused ids).
const FilterTableRow* filterRowOfId(int32_t id);
