/*
 * Decides what the option box shows for a tool and which help number it answers with. A constexpr
 * table holds one row per page, with a flag for each separator and group. A selected id is first
 * turned into a page key by pageKeyFor, and findPageRow then looks the key up. Help goes its own
 * way: helpContextFor folds sub-tools into their family's key and gives either a control number or
 * the topic of the row.
 */
#include "ui/panel/options/option_pages.h"

#include <initializer_list>

#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/retouch/data_cmd_para_filter.h"

namespace options {

namespace {

using G = Group;

// Turns the readable id and group lists into flag arrays that start all zero. A separator's flag
// sits at its index in kSeparatorIds, so 2050 sets separators[5]; a group's sits at its enum
// value, so Tolerance sets groups[17]. An id that is not in kSeparatorIds sets nothing and raises
// no error, so check new ids against that list.
constexpr PageRow pageRow(int32_t key, int32_t topic, std::initializer_list<int32_t> separators,
                          std::initializer_list<Group> groups) {
    PageRow row{key, topic, {}, {}};
    for (int32_t id : separators) {
        for (int i = 0; i < kSeparatorCount; ++i) {
            if (kSeparatorIds[i] == id) row.separators[i] = 1;
        }
    }
    for (Group g : groups) row.groups[static_cast<int>(g)] = 1;
    return row;
}

// The ten groups of the brush family's page.
#define OPTION_PEN_GROUPS                                                                          \
    G::Operation, G::Opacity, G::BlendMode, G::Duplicate, G::Noise, G::Texture, G::Touch, G::Fade, \
        G::Transparent, G::Shrink

// The size is written out, so a new row needs a new count: too many rows do not compile, while a
// missing one would leave a zero row with key 0. Keys must be unique, because findPageRow takes
// the first match. Groups that share a row here can also share a home place, in which case
// groupOffsetFor or blendModeOffset must move one of them.
constexpr std::array<PageRow, 35> kPageRows = {
    pageRow(2586, 870, {2033, 2034, 2035, 2036, 2050},
            {G::Operation, G::Function, G::Tolerance, G::Antialias, G::RangeExtension}),
    pageRow(2587, 871, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Blur, G::Function, G::CornerRadius, G::FixedSize}),
    pageRow(2588, 872, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Blur, G::Function, G::CornerCount, G::FixedSize}),
    pageRow(2589, 873, {2033, 2034, 2036, 2037}, {G::Operation, G::Blur, G::Function}),
    pageRow(2590, 874, {2033, 2034, 2035, 2036, 2050},
            {G::Operation, G::Condition, G::Blur, G::Function, G::Tolerance, G::Antialias}),
    pageRow(2591, 875, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::FixedSize}),
    pageRow(2592, 876, {2033, 2034, 2036, 2037}, {G::Opacity, G::BlendMode}),
    pageRow(2593, 877, {2033, 2034, 2036, 2037}, {G::Operation, G::Opacity, G::BlendMode}),
    pageRow(2594, 878, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::CornerRadius, G::FixedSize}),
    pageRow(2490, 879, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::CornerCount, G::FixedSize}),
    pageRow(2491, 880, {2033, 2034, 2036, 2037},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode}),
    pageRow(2597, 881, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::CornerRadius, G::FixedSize}),
    pageRow(2598, 882, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::CornerCount, G::FixedSize}),
    pageRow(2599, 883, {2033, 2034, 2036, 2037}, {G::Operation, G::Opacity, G::BlendMode}),
    pageRow(2600, 884, {2033, 2034, 2035, 2036, 2037, 2050, 2051}, {OPTION_PEN_GROUPS}),
    pageRow(2620, 885, {2033, 2034, 2035, 2036, 2037, 2050, 2051}, {OPTION_PEN_GROUPS}),
    pageRow(2601, 886, {2033, 2034, 2035, 2036, 2037, 2050, 2051},
            {G::Operation, G::Opacity, G::BlendMode, G::Noise, G::Texture, G::Touch, G::Fade,
             G::Transparent, G::Shrink}),
    pageRow(2602, 887, {2033, 2034, 2035, 2036, 2037, 2051},
            {G::Operation, G::Condition, G::Opacity, G::BlendMode, G::Tolerance, G::Antialias,
             G::RangeExtension}),
    pageRow(2603, 888, {2033, 2034, 2036, 2037}, {G::Operation, G::Condition, G::Opacity}),
    pageRow(2604, 889, {}, {}),
    pageRow(2605, 890, {2033, 2036}, {G::Condition, G::Length}),
    pageRow(2761, 891, {2033, 2034, 2037}, {G::Opacity, G::Strength, G::FilterSubTool}),
    pageRow(2607, 892, {2033, 2034, 2035, 2036, 2037, 2050},
            {G::Opacity, G::Noise, G::Texture, G::Touch, G::Fade, G::Transparent, G::Shrink}),
    pageRow(2762, 893, {2033, 2034, 2037}, {G::Opacity, G::Brightness, G::FilterSubTool}),
    pageRow(2763, 894, {2033, 2034, 2037}, {G::Opacity, G::Strength, G::FilterSubTool}),
    pageRow(2764, 895, {2033, 2034, 2037}, {G::Opacity, G::FilterSubTool}),
    pageRow(2765, 896, {2033, 2034, 2037}, {G::Opacity, G::Size, G::FilterSubTool}),
    pageRow(2612, 897, {2033, 2034, 2035, 2036, 2037, 2050, 2051},
            {G::Operation, G::Divisions, G::SizeJitter, G::PositionJitter, G::StartScale,
             G::EndScale, G::StartOpacity, G::EndOpacity}),
    pageRow(2613, 898, {2033, 2034}, {G::Range, G::RangeStart, G::RangeEnd}),
    pageRow(2614, 899, {2033}, {G::Step}),
    pageRow(2615, 900, {2033}, {G::MoveToClick}),
    pageRow(2616, 901, {2033, 2035, 2051}, {G::Opacity, G::BlendMode, G::PathSubTool}),
    pageRow(2659, 902, {2033, 2038},
            {G::Operation, G::Antialias, G::ColorTolerance, G::ToneTolerance, G::Feather}),
    pageRow(2740, 903, {2033}, {G::TextPathSubTool}),
    pageRow(2760, 904, {2033, 2034, 2037}, {G::FilterSubTool}),
};

#undef OPTION_PEN_GROUPS

// Controls whose help is their group's name label, per family of sub-tools.
int32_t pathHelpControl(int32_t c) {
    // The value, percent sign and slider of the opacity group all answer with its label 2505, and
    // the blend mode combo with 2509. Other controls keep their own number.
    if (c == 2506 || c == 2507 || c == 2508) return 2505;
    if (c == 2510) return 2509;
    return c;
}

// This cannot be merged with pathHelpControl: the opacity controls go to 2506 here, not to 2505.
int32_t filterHelpControl(int32_t c) {
    if (c == 2505 || c == 2507 || c == 2508) return 2506;
    if (c == 2527 || c == 2528 || c == 2529) return 2526;
    if (c == 2547 || c == 2549) return 2546;
    if (c == 2552 || c == 2554) return 2551;
    return c;
}

}  // namespace

std::span<const PageRow> pageRows() {
    return kPageRows;
}

const PageRow* findPageRow(int32_t key) {
    for (const PageRow& row : kPageRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// Several selected ids can lead to one page: 2630 gives 2616 and 2742 gives 2740. The result is
// not checked against the table, so a caller must be ready for findPageRow to return null.
int32_t pageKeyFor(int32_t toolId, const JQ::DataCmdParaBase* record) {
    if (isPathSubTool(toolId)) return kPathTool;
    if (isPathTextSubTool(toolId)) return kPathTextTool;
    if (toolId == kFilterPens) {
        // The cast yields null for a null record or one of another type; control then falls
        // through and 2760 itself is the key, whose row shows just the pen buttons.
        if (const auto* filter = dynamic_cast<const JQ::DataCmdParaFilter*>(record)) {
            return filter->currentId;
        }
    }
    return toolId;
}

// Only the sub-tool families look at the control. Tool 2630 over control 2508 gives 0x10000 +
// 2505; with no control it takes row 2616 and gives 0x20000 + 901. Tool 2600 gives 0x20000 + 884
// whatever the control.
int32_t helpContextFor(int32_t currentToolId, int32_t controlId) {
    int32_t key = currentToolId;
    if (isPathSubTool(currentToolId)) {
        if (controlId > 0) return kHelpControl + pathHelpControl(controlId);
        key = kPathTool;
    } else if (isPathTextSubTool(currentToolId)) {
        if (controlId > 0) return kHelpControl + controlId;
        key = kPathTextTool;
    } else if (isFilterPen(currentToolId)) {
        if (controlId > 0) return kHelpControl + filterHelpControl(controlId);
        // The family's row is used, not the pen's own, so every filter pen gives topic 904 when no
        // control is under the point.
        key = kFilterPens;
    } else if (currentToolId == kImageText) {
        // The bare base without a control number, returned before the row lookup.
        return kHelpControl;
    }
    const PageRow* row = findPageRow(key);
    // An id without a row falls back to the box's general topic, 833.
    return kHelpTopic + (row ? row->helpTopic : kBoxHelpTopic);
}

}  // namespace options
