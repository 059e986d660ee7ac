// The add command's proposals: names by tool id (group tools by their sub-tool) and which
// tools start without their colours.
#include "ui/custom_tools/custom_tool_names.h"

#include <gtest/gtest.h>

#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/retouch/data_cmd_para_filter.h"

namespace {

// Checks two lookups by tool id, the proposed name and the default for recording colours, and the
// reading of a sub-tool out of a group tool's parameter record. An empty expected name means that
// the id, or the id with that sub-tool, gets no proposal. The sub-tool counts only for the group
// tools in the table; the other rows pass 0.
TEST(CustomToolNames, ProposalsFollowTheToolAndItsSubTool) {
    const struct {
        int32_t toolId, subTool;
        const char* name;
    } cases[] = {
        {2600, 0, "ﾍﾟﾝﾂｰﾙ：ﾌﾞﾗｼ"},
        {2586, 0, "選択ﾂｰﾙ：ﾏｼﾞｯｸﾜﾝﾄﾞ"},
        {2592, 0, "図形ﾂｰﾙ：１/4楕円弧"},
        {2659, 0, "ﾍﾟﾝﾂｰﾙ：ｵｰﾄﾏｽｸ"},
        {2616, 2628, "ﾊﾟｽﾂｰﾙ：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ"},
        {2616, 2636, "ﾊﾟｽﾂｰﾙ：ｶｯﾀｰﾂｰﾙ"},
        {2616, 2637, ""},
        {2740, 2744, "ﾊﾟｽ文字：切り替えﾂｰﾙ"},
        {2740, 2740, ""},
        {2760, 2765, "ﾌｨﾙﾀﾍﾟﾝ：ﾓｻﾞｲｸ"},
        {2760, 2766, ""},
        {2761, 0, ""},
        {2606, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedCustomToolName(c.toolId, c.subTool), c.name)
            << c.toolId << " / " << c.subTool;
}

TEST(CustomToolNames, GroupRecordsGiveTheirSubTool) {
    JQ::DataCmdParaPath path;
    // Two record types go through the same call with different numbers, so each must yield its own
    // field.
    path.setPathSubTool(2631);
    EXPECT_EQ(customToolSubTool(path), 2631);
    JQ::DataCmdParaFilter pens;
    pens.setFilterSubTool(2763);
    EXPECT_EQ(customToolSubTool(pens), 2763);
}

TEST(CustomToolNames, SelectionAndHelperToolsStartWithoutColours) {
    for (int32_t id : {2586, 2590, 2607, 2612, 2615, 2659, 2760, 2765})
        EXPECT_FALSE(recordsColourByDefault(id)) << id;
    // 2766 is true while its neighbour 2765 is false, so the default does not follow from a range
    // of ids.
    for (int32_t id : {2585, 2591, 2600, 2603, 2611, 2616, 2766})
        EXPECT_TRUE(recordsColourByDefault(id)) << id;
}

}  // namespace
