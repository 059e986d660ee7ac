#pragma once
// The three tool lists of the tool box. A separator is an item with empty text and tool id 0.
// Items 10, 12 and 15 of the third list stand for the filter pen, path and path-text groups:
// their text stays while their tool id follows the sub-tool chosen last.

#include <QString>
#include <cstdint>
#include <span>

struct ToolBoxItem {
    const char* text;  // UTF-8
    int32_t toolId;
};

// The items of combo 0 (2030, selection and auxiliary), 1 (2031, shapes) or 2 (2032, pens,
// paths and text).
std::span<const ToolBoxItem> toolBoxItems(int combo);

inline constexpr int kFilterPenItem = 10;
inline constexpr int kPathItem = 12;
inline constexpr int kTextPathItem = 15;
inline constexpr int32_t kFirstFilterPen = 2761, kLastFilterPen = 2765;
inline constexpr int32_t kFirstPathSubTool = 2628, kLastPathSubTool = 2636;
inline constexpr int32_t kFirstTextPathSubTool = 2741, kLastTextPathSubTool = 2744;
inline constexpr int32_t kLoupeTool = 2614;

inline bool isFilterPen(int32_t id) {
    return id >= kFirstFilterPen && id <= kLastFilterPen;
}
inline bool isPathSubTool(int32_t id) {
    return id >= kFirstPathSubTool && id <= kLastPathSubTool;
}
inline bool isTextPathSubTool(int32_t id) {
    return id >= kFirstTextPathSubTool && id <= kLastTextPathSubTool;
}

// The text a user sees for a tool or sub-tool id (its status and tooltip text); empty for an id
// without one, such as a group id.
QString toolDisplayName(int32_t toolId);
