#include "tools/params/path/data_cmd_para_path.h"

#include "engine/stroke/commands/cmd_anchor.h"
#include "engine/stroke/commands/cmd_bez_in.h"
#include "engine/stroke/commands/cmd_edit.h"
#include "engine/stroke/commands/cmd_shape.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

namespace {

template <class Wrapper, class Inner>
std::unique_ptr<Pinsel::CmdPath> pathCommandOf() {
    return std::make_unique<Wrapper>(std::make_unique<Inner>());
}

// The command of a path sub-tool, by its index from 2628.
std::unique_ptr<Pinsel::CmdPath> pathSubToolCommand(size_t index) {
    using namespace Pinsel;
    switch (index) {
        case 0:
            return pathCommandOf<CmdPathEdit, FStroke::CmdEdit>();
        case 1:
            return pathCommandOf<CmdPathEditObject, FStroke::CmdEditObject>();
        case 2:
            return pathCommandOf<CmdPathRect, FStroke::CmdRect>();
        case 3:
            return pathCommandOf<CmdPathOval, FStroke::CmdOval>();
        case 4:
            return pathCommandOf<CmdPathBezIn, FStroke::CmdBezIn>();
        case 5:
            return pathCommandOf<CmdPathPtIns, FStroke::CmdPtIns>();
        case 6:
            return pathCommandOf<CmdPathPtDel, FStroke::CmdPtDel>();
        case 7:
            return pathCommandOf<CmdPathEditHandle, FStroke::CmdEditHandle>();
        default:
            return pathCommandOf<CmdPathBezCut, FStroke::CmdBezCut>();
    }
}

// The command of a path-text sub-tool, by its index from 2741.
std::unique_ptr<Pinsel::CmdPath> textPathSubToolCommand(size_t index) {
    using namespace Pinsel;
    switch (index) {
        case 0:
            return pathCommandOf<CmdPathEdit, FStroke::CmdEdit>();
        case 1:
            return pathCommandOf<CmdPathEditObject, FStroke::CmdEditObject>();
        case 2:
            return pathCommandOf<CmdPathString, FStroke::CmdString>();
        default:
            return pathCommandOf<CmdPathEditHandle, FStroke::CmdEditHandle>();
    }
}

// The sub-tool's command in its slot, made on first use; null for an id outside the group.
template <size_t N, class Make>
Pinsel::CmdPath* subToolCommand(std::array<std::unique_ptr<Pinsel::CmdPath>, N>& slots,
                                int32_t first, int32_t id, Make make) {
    if (id < first || id - first >= static_cast<int32_t>(N)) return nullptr;
    const auto index = static_cast<size_t>(id - first);
    if (!slots[index]) slots[index] = make(index);
    return slots[index].get();
}

}  // namespace

DataCmdParaPath::DataCmdParaPath() : DataCmdParaFields(kToolId) {}

DataCmdParaPath::~DataCmdParaPath() = default;

Pinsel::Cmd* DataCmdParaPath::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                        DataToneParaBase*) {
    return subToolCommand(commands_, kFirstSubTool, values.subTool, pathSubToolCommand);
}

void DataCmdParaPath::fillOptionBox(OptionBoxSeam& box) {
    box.setOpacity(toolId, values.opacity);
    box.setBlendMode(toolId, values.blendMode);
    box.setPathSubTool(toolId, values.subTool);
}

DataCmdParaTextPath::DataCmdParaTextPath() : DataCmdParaFields(kToolId) {}

DataCmdParaTextPath::~DataCmdParaTextPath() = default;

Pinsel::Cmd* DataCmdParaTextPath::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                            DataToneParaBase*) {
    return subToolCommand(commands_, kFirstSubTool, values.subTool, textPathSubToolCommand);
}

void DataCmdParaTextPath::fillOptionBox(OptionBoxSeam& box) {
    box.setTextPathSubTool(toolId, values.subTool);
}

}  // namespace JQ
