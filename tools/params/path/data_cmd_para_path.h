#pragma once
// The path tool group (2616, nine sub-tools) and the path-text group (2740, four sub-tools):
// one engine path command per sub-tool, each made the first time that sub-tool is built and
// kept. A sub-tool id outside the group builds nothing.

#include <array>
#include <memory>

#include "engine/stroke/path_commands/cmd_path.h"
#include "tools/params/path/path_blocks.h"
#include "tools/params/records/data_cmd_para_fields.h"

namespace JQ {

class DataCmdParaPath : public DataCmdParaFields<PathBlock> {
  public:
    static constexpr int32_t kToolId = 2616;
    static constexpr int32_t kFirstSubTool = 2628;
    static constexpr int32_t kSubToolCount = 9;

    DataCmdParaPath();
    ~DataCmdParaPath() override;

    void reset() override { values = PathBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    // The option box's path buttons: 0 fill, 1 trace with the brush, 2 selection, 3 and 4 join
    // (curved, straight); runs the action over the active document. Always true.
    bool runPathCommand(int32_t mode, Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                        DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setBlendMode(int32_t v) override { values.blendMode = v; }
    void setPathSubTool(int32_t v) override { values.subTool = v; }

  private:
    std::array<std::unique_ptr<Pinsel::CmdPath>, kSubToolCount> commands_;
};

class DataCmdParaTextPath : public DataCmdParaFields<TextPathBlock> {
  public:
    static constexpr int32_t kToolId = 2740;
    static constexpr int32_t kFirstSubTool = 2741;
    static constexpr int32_t kSubToolCount = 4;

    DataCmdParaTextPath();
    ~DataCmdParaTextPath() override;

    void reset() override { values = TextPathBlock{}; }
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    void setTextPathSubTool(int32_t v) override { values.subTool = v; }

  private:
    std::array<std::unique_ptr<Pinsel::CmdPath>, kSubToolCount> commands_;
};

}  // namespace JQ
