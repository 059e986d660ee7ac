#pragma once
// What the add command proposes for the command panel's current tool: a name (group tools
// named by their sub-tool) and whether the colour tool is recorded by default.

#include <cstdint>
#include <string>

namespace JQ {
class DataCmdParaBase;
}

inline constexpr const char* kDefaultCustomToolName = "ｶｽﾀﾑﾂｰﾙ";

// The proposed name in UTF-8; empty for a tool without one (the dialog keeps its default).
std::string proposedCustomToolName(int32_t toolId, int32_t subTool);
// The sub-tool a group tool's record holds (path, path text, filter pens); 0 for other tools.
int32_t customToolSubTool(const JQ::DataCmdParaBase& record);
// Selection, eyedropper, loupe, hand, stamp, hose, auto-mask and filter pens start without
// their colours.
bool recordsColourByDefault(int32_t toolId);
