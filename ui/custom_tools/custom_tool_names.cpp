/*
 * Maps tool ids to a proposed name and a colour default. customToolSubTool reads the sub-tool id
 * out of a parameter record; proposedCustomToolName needs it for the three group ids, where the
 * distance from the group's first sub-tool indexes a table. Other ids are looked up in a list of
 * id and name pairs.
 */
#include "ui/custom_tools/custom_tool_names.h"

#include <array>
#include <utility>

#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/retouch/data_cmd_para_filter.h"

namespace {

// Sub-tool ids are separate from these: 2616 has 2628 to 2636, 2740 has 2741 to 2744, 2760 has
// 2761 to 2765.
constexpr int32_t kPathGroup = 2616, kTextPathGroup = 2740, kFilterPenGroup = 2760;

// Searched by id, so the order of the entries carries no meaning, unlike the tables below.
constexpr std::pair<int32_t, const char*> kCustomToolNames[] = {
    {2490, "図形ﾂｰﾙ：楕円"},        {2491, "図形ﾂｰﾙ：ﾎﾟﾘｺﾞﾝ"},    {2586, "選択ﾂｰﾙ：ﾏｼﾞｯｸﾜﾝﾄﾞ"},
    {2587, "選択ﾂｰﾙ：四角形"},      {2588, "選択ﾂｰﾙ：楕円"},      {2589, "選択ﾂｰﾙ：ﾎﾟﾘｺﾞﾝ"},
    {2590, "選択ﾂｰﾙ：なげ縄"},      {2591, "図形ﾂｰﾙ：ﾗｲﾝ"},       {2592, "図形ﾂｰﾙ：１/4楕円弧"},
    {2593, "図形ﾂｰﾙ：円弧"},        {2594, "図形ﾂｰﾙ：四角形"},    {2597, "図形ﾂｰﾙ：四角形ﾌｨﾙ"},
    {2598, "図形ﾂｰﾙ：楕円ﾌｨﾙ"},     {2599, "図形ﾂｰﾙ：ﾎﾟﾘｺﾞﾝﾌｨﾙ"}, {2600, "ﾍﾟﾝﾂｰﾙ：ﾌﾞﾗｼ"},
    {2601, "ﾍﾟﾝﾂｰﾙ：ｴｱﾌﾞﾗｼ"},       {2602, "ﾍﾟﾝﾂｰﾙ：ﾍﾟｲﾝﾄ缶"},    {2603, "ﾍﾟﾝﾂｰﾙ：消しｺﾞﾑ"},
    {2604, "文字ﾂｰﾙ：ｲﾒｰｼﾞ文字"},   {2605, "ﾍﾟﾝﾂｰﾙ：ずらし指"},   {2607, "ﾍﾟﾝﾂｰﾙ：ｽﾀﾝﾌﾟ"},
    {2612, "ﾍﾟﾝﾂｰﾙ：ｲﾒｰｼﾞﾎｰｽ"},     {2613, "補助ﾂｰﾙ：ｽﾎﾟｲﾄ"},     {2614, "補助ﾂｰﾙ：ﾙｰﾍﾟ"},
    {2615, "補助ﾂｰﾙ：ﾊﾟﾆﾝｸﾞｽｸﾛｰﾙ"}, {2620, "ﾍﾟﾝﾂｰﾙ：ｶｽﾀﾑﾌﾞﾗｼ"},   {2659, "ﾍﾟﾝﾂｰﾙ：ｵｰﾄﾏｽｸ"},
};

// Sub-tool names of the groups, from the group's first sub-tool id on.
constexpr const char* kPathSubToolNames[] = {
    "ﾊﾟｽﾂｰﾙ：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ", "ﾊﾟｽﾂｰﾙ：ﾊﾟｽ選択ﾂｰﾙ",  "ﾊﾟｽﾂｰﾙ：四角形ﾂｰﾙ",
    "ﾊﾟｽﾂｰﾙ：楕円ﾂｰﾙ",       "ﾊﾟｽﾂｰﾙ：ﾊﾟｽﾍﾟﾝﾂｰﾙ",   "ﾊﾟｽﾂｰﾙ：ｱﾝｶｰﾎﾟｲﾝﾄ追加ﾂｰﾙ",
    "ﾊﾟｽﾂｰﾙ：削除ﾂｰﾙ",       "ﾊﾟｽﾂｰﾙ：切り替えﾂｰﾙ", "ﾊﾟｽﾂｰﾙ：ｶｯﾀｰﾂｰﾙ"};
constexpr const char* kTextPathSubToolNames[] = {"ﾊﾟｽ文字：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ", "ﾊﾟｽ文字：ﾊﾟｽ選択ﾂｰﾙ",
                                                 "ﾊﾟｽ文字：新規ﾊﾟｽ文字ﾂｰﾙ", "ﾊﾟｽ文字：切り替えﾂｰﾙ"};
constexpr const char* kFilterPenSubToolNames[] = {
    "ﾌｨﾙﾀﾍﾟﾝ：水滴", "ﾌｨﾙﾀﾍﾟﾝ：照度", "ﾌｨﾙﾀﾍﾟﾝ：ｼｬｰﾌﾟ", "ﾌｨﾙﾀﾍﾟﾝ：ﾓﾉｸﾛ", "ﾌｨﾙﾀﾍﾟﾝ：ﾓｻﾞｲｸ"};

template <size_t N>
std::string subToolName(const char* const (&names)[N], int32_t first, int32_t subTool) {
    // N comes from the table itself, so the range follows its length. With first 2628, sub-tool
    // 2630 gives index 2, while 2637 is past the nine path names and gives an empty string.
    if (subTool < first || subTool >= first + int32_t(N)) return {};
    return names[subTool - first];
}

}  // namespace

// A group id with an unknown sub-tool returns empty at once; it is not looked up in
// kCustomToolNames.
std::string proposedCustomToolName(int32_t toolId, int32_t subTool) {
    switch (toolId) {
        case kPathGroup:
            return subToolName(kPathSubToolNames, 2628, subTool);
        case kTextPathGroup:
            return subToolName(kTextPathSubToolNames, 2741, subTool);
        case kFilterPenGroup:
            return subToolName(kFilterPenSubToolNames, 2761, subTool);
        default:
            break;
    }
    for (const auto& [id, name] : kCustomToolNames)
        if (id == toolId) return name;
    return {};
}

// The record's dynamic type decides, not a tool id. The 0 for other records lies below every
// group's first sub-tool, so it never selects a name.
int32_t customToolSubTool(const JQ::DataCmdParaBase& record) {
    if (const auto* path = dynamic_cast<const JQ::DataCmdParaPath*>(&record))
        return path->values.subTool;
    if (const auto* text = dynamic_cast<const JQ::DataCmdParaTextPath*>(&record))
        return text->values.subTool;
    if (const auto* pens = dynamic_cast<const JQ::DataCmdParaFilter*>(&record))
        return pens->currentId;
    return 0;
}

bool recordsColourByDefault(int32_t toolId) {
    // Ranges include both ends; 2760 to 2765 covers the filter pen group id and its five
    // sub-tools.
    return !((toolId >= 2586 && toolId <= 2590) || toolId == 2607 ||
             (toolId >= 2612 && toolId <= 2615) || toolId == 2659 ||
             (toolId >= 2760 && toolId <= 2765));
}
