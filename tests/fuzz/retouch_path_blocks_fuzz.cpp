// Fuzz target of the retouch, path and helper tool records' parameter blocks: the first byte's
// low four bits pick the record, its high four the brush kind a build gets; the next two give how
// many of the remaining bytes the caller says are available (at most all of them), the rest is
// the block. A refused block leaves the record's block as it was; an accepted one writes back a
// block that is accepted again and writes the same bytes; a build with any values holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "tools/params/retouch/data_cmd_para_retouch.h"

namespace {

using namespace JQ;

std::unique_ptr<DataCmdParaBase> retouchPathRecord(int32_t index) {
    switch (index % 13) {
        case 0:
            return std::make_unique<DataCmdParaFinger>();
        case 1:
            return std::make_unique<DataCmdParaFilter>();
        case 2:
            return std::make_unique<DataCmdParaWater>();
        case 3:
            return std::make_unique<DataCmdParaShoudo>();
        case 4:
            return std::make_unique<DataCmdParaSharp>();
        case 5:
            return std::make_unique<DataCmdParaMono>();
        case 6:
            return std::make_unique<DataCmdParaMozaic>();
        case 7:
            return std::make_unique<DataCmdParaPath>();
        case 8:
            return std::make_unique<DataCmdParaTextPath>();
        case 9:
            return std::make_unique<DataCmdParaText>();
        case 10:
            return std::make_unique<DataCmdParaSpoit>();
        case 11:
            return std::make_unique<DataCmdParaLupe>();
        default:
            return std::make_unique<DataCmdParaHand>();
    }
}

std::vector<uint8_t> retouchPathBlockOf(DataCmdParaBase& record) {
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), 0);
    record.getBlock(out.data());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 4096) return 0;
    const int32_t index = data[0] & 15;
    const int32_t brushKind = (data[0] >> 4) % 7 + 1;
    const size_t rest = size - 3;
    const size_t available = std::min<size_t>(rest, data[1] | (data[2] << 8));
    // A copy of exactly the available bytes, so a read past them is caught.
    std::vector<uint8_t> block(data + 3, data + 3 + available);

    std::unique_ptr<DataCmdParaBase> record = retouchPathRecord(index);
    const std::vector<uint8_t> before = retouchPathBlockOf(*record);
    if (!record->setBlock(block.empty() ? nullptr : block.data(), block.size())) {
        if (retouchPathBlockOf(*record) != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = retouchPathBlockOf(*record);
    std::unique_ptr<DataCmdParaBase> again = retouchPathRecord(index);
    if (!again->setBlock(written.data(), written.size()) || retouchPathBlockOf(*again) != written)
        std::abort();

    DataColorParaBase colour;
    DataToneParaBase tone;
    std::unique_ptr<DataBrushParaBase> brush = DataBrushParaBase::create(brushKind);
    record->buildTool(nullptr, brush.get(), &colour, &tone);
    record->buildTool(nullptr, brush.get(), &colour, nullptr);
    return 0;
}
