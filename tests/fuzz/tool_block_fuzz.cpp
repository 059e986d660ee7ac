// Fuzz target of the tool records' parameter blocks: the first byte picks the record (in the
// order of toolRecordIds) and the brush kind a build gets, the next two give how many of the
// remaining bytes the caller says are available (at most all of them), the rest is the block.
// A refused block leaves the record's block as it was; an accepted one writes back a block that
// is accepted again and writes the same bytes; a build with any values does not crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/records/tool_records.h"

namespace {

using namespace JQ;

std::vector<uint8_t> toolBlockOf(DataCmdParaBase& record) {
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), 0);
    record.getBlock(out.data());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 4096) return 0;
    const auto ids = toolRecordIds();
    const int32_t toolId = ids[data[0] % ids.size()];
    const int32_t brushKind = (data[0] / 32) % 7 + 1;
    const size_t rest = size - 3;
    const size_t available = std::min<size_t>(rest, data[1] | (data[2] << 8));
    // A copy of exactly the available bytes, so a read past them is caught.
    std::vector<uint8_t> block(data + 3, data + 3 + available);

    std::unique_ptr<DataCmdParaBase> record = createToolRecord(toolId);
    const std::vector<uint8_t> before = toolBlockOf(*record);
    if (!record->setBlock(block.empty() ? nullptr : block.data(), block.size())) {
        if (toolBlockOf(*record) != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> written = toolBlockOf(*record);
    std::unique_ptr<DataCmdParaBase> again = createToolRecord(toolId);
    if (!again->setBlock(written.data(), written.size()) || toolBlockOf(*again) != written)
        std::abort();

    DataColorParaBase colour;
    DataToneParaBase tone;
    std::unique_ptr<DataBrushParaBase> brush = DataBrushParaBase::create(brushKind);
    record->buildTool(nullptr, brush.get(), &colour, &tone);
    record->buildTool(nullptr, brush.get(), &colour, nullptr);
    return 0;
}
