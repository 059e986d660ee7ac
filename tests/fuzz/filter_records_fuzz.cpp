// Fuzz target of the filter commands' parameter blocks: the first two bytes pick a command of
// the filter table (its command id, or an index among the registered ones), the rest is the
// block. Every registered command's record part takes the block or leaves its record as it was;
// a taken block is written back as a block that is taken again alike; the engine is then built
// through the command's applyLast. The two-pass effect commands and the colour quantiser also run
// their engine on a small layer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/filter_table.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_crack_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"

namespace {

using namespace pinseltest;

std::vector<int32_t> registeredIds() {
    std::vector<int32_t> ids;
    for (const FilterTableRow& row : FilterTable)
        if (createFilter(row.id)) ids.push_back(row.id);
    return ids;
}

std::vector<uint8_t> savedBlock(const FilterRecordPart& part) {
    std::vector<uint8_t> out(static_cast<size_t>(part.paramSize()), 0xAA);
    part.saveParams(out);
    return out;
}

// A 9 x 7 layer with a colour ramp and some transparent pixels, run through the engine.
void runOnSmallLayer(JQ::Pinsel::Filter* filter) {
    if (!filter) return;
    Doc doc(9, 7);
    doc.layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            const auto v = static_cast<uint16_t>(x * 7000 + y * 1000);
            doc.layer->setColor(
                {x, y}, PixVec(FColor16(v, uint16_t(65535 - v), uint16_t(v / 2), 0xFFFF)), false);
            doc.layer->opequePlane->setPixel({x, y}, (x + y) % 5 == 0 ? 0 : 0xFFFF, false);
        }
    TestEngine e;
    doc.aim(e);
    filter->begin(nullptr, e);
    filter->run(e, {}, nullptr);
}

void runTwoPassEngine(int32_t id) {
    switch (id) {
        case CFilterMetallic::kCommandId:
            return runOnSmallLayer(CFilterMetallic::apply(CFilterMetallic::staticRecord()).get());
        case CFilterRadiationGrad::kCommandId:
            return runOnSmallLayer(
                CFilterRadiationGrad::apply(CFilterRadiationGrad::staticRecord()).get());
        case CFilterKaleidoscope2::kCommandId:
            return runOnSmallLayer(
                CFilterKaleidoscope2::apply(CFilterKaleidoscope2::staticRecord()).get());
        case CFilterSelfCopy::kCommandId:
            return runOnSmallLayer(CFilterSelfCopy::apply(CFilterSelfCopy::staticRecord()).get());
        case CFilterRadiationMozaic::kCommandId:
            return runOnSmallLayer(
                CFilterRadiationMozaic::apply(CFilterRadiationMozaic::staticRecord()).get());
        case CFilterCrack::kCommandId:
            return runOnSmallLayer(CFilterCrack::apply(CFilterCrack::staticRecord()).get());
        case CFilterColorQuantize::kCommandId:
            return runOnSmallLayer(
                CFilterColorQuantize::apply(CFilterColorQuantize::staticRecord()).get());
        default:
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    static const std::vector<int32_t> ids = [] {
        JQ::installTreeServices();
        JQ::installStorageServices();
        registerFilterCommandMakers();
        return registeredIds();
    }();
    if (ids.empty()) return 0;
    const int32_t wanted = data[0] | data[1] << 8;
    int32_t id = ids[static_cast<size_t>(wanted) % ids.size()];
    for (int32_t known : ids)
        if (known == wanted) id = known;

    std::unique_ptr<CFilterBase> command = createFilter(id);
    auto* part = dynamic_cast<FilterRecordPart*>(command.get());
    if (!part) return 0;
    // A copy of exactly the block's bytes, so a read past them is caught.
    const std::vector<uint8_t> block(data + 2, data + size);
    const std::vector<uint8_t> before = savedBlock(*part);
    if (!part->loadParams(block)) {
        if (savedBlock(*part) != before) std::abort();
        return 0;
    }
    // What was taken writes back as a block that is taken again and writes the same bytes (a
    // record with a text, as the stereogram's, keeps the text only up to its end).
    const std::vector<uint8_t> written = savedBlock(*part);
    if (!part->loadParams(written) || savedBlock(*part) != written) std::abort();
    command->applyLast();
    runTwoPassEngine(id);
    return 0;
}
