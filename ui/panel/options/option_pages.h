#pragma once
// Which groups and separators each tool's page shows (one row per entry of the panel's tool
// table), the page key of a selected tool id, and the help context numbers of the box.

#include <array>
#include <cstdint>
#include <span>

#include "ui/panel/options/option_groups.h"

namespace JQ {
class DataCmdParaBase;
}

namespace options {

struct PageRow {
    int32_t key;        // a tool command id
    int32_t helpTopic;  // 870..904
    std::array<uint8_t, kSeparatorCount> separators;
    std::array<uint8_t, kGroupCount> groups;
};

std::span<const PageRow> pageRows();
// The row of the key, or null.
const PageRow* findPageRow(int32_t key);
// The page a selected id shows: path sub-tools give 2616, path-text sub-tools 2740, 2760 the
// filter record's current pen (2760 itself without such a record), every other id itself.
int32_t pageKeyFor(int32_t toolId, const JQ::DataCmdParaBase* record);

inline constexpr int32_t kHelpControl = 0x10000;
inline constexpr int32_t kHelpTopic = 0x20000;
inline constexpr int32_t kBoxHelpTopic = 833;
// The help context for the current tool id and the control under the point (0 for none).
int32_t helpContextFor(int32_t currentToolId, int32_t controlId);

}  // namespace options
