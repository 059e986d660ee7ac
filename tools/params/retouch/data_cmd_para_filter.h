#pragma once
// The filter pen group (2760): one record of each filter pen, its own and distinct from the
// command panel's, and the current pen's id. Building, the option box, the setters and the block
// go to the current pen; a current id outside 2761..2765 builds nothing.

#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/retouch/data_cmd_para_retouch.h"

namespace JQ {

class DataCmdParaFilter : public DataCmdParaBase {
  public:
    static constexpr int32_t kToolId = 2760;
    static constexpr int32_t kHeaderSize = 12;

    DataCmdParaFilter();
    ~DataCmdParaFilter() override;

    void reset() override;
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    // A block of the group longer than its header whose declared size fits what is available:
    // the current id is taken (even one outside 2761..2765) and the pen of that id reads the bytes
    // after the header; its answer does not count. The header alone (as getBlock writes it for
    // an id without a pen) is taken only with such an id.
    bool setBlock(const uint8_t* block, size_t available) override;
    int32_t getBlock(uint8_t* out) override;
    void setOpacity(int32_t v) override;
    void setStrength(int32_t v) override;
    void setBrightness(int32_t v) override;
    void setSize(int32_t v) override;
    void setFilterSubTool(int32_t id) override { currentId = id; }

    // The contained pen of the id, or null for an id outside 2761..2765.
    DataCmdParaBase* pen(int32_t id);
    DataCmdParaBase* current() { return pen(currentId); }

    int32_t currentId = DataCmdParaWater::kToolId;
    DataCmdParaWater water;
    DataCmdParaShoudo shoudo;
    DataCmdParaSharp sharp;
    DataCmdParaMono mono;
    DataCmdParaMozaic mozaic;
};

}  // namespace JQ
