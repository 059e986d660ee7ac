// Fuzz target of the lighting and 3D geometry records: the first byte picks the command, the rest
// is the block (the lighting block as it comes, any size; the 3D block zero-padded or cut to its
// 56 bytes). A block the lighting command refuses leaves its record as it was; a taken one is
// saved and taken again alike. Every engine built runs on a small layer with transparent pixels,
// whatever the numbers (lamps far away or at the origin, huge angles and intensities, solids
// larger than the picture).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/solid/scene/scene_commands.h"

namespace {

using namespace pinseltest;

void sceneFuzzRun(JQ::Pinsel::Filter* filter) {
    if (!filter) return;
    Doc doc(11, 9);
    doc.layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const auto v = static_cast<uint16_t>(x * 5000 + y * 1300);
            doc.layer->setColor(
                {x, y}, PixVec(FColor16(v, uint16_t(65535 - v), uint16_t(v / 3), 0xFFFF)), false);
            doc.layer->opequePlane->setPixel({x, y}, (x * y) % 4 == 1 ? 0 : 0xFFFF, false);
        }
    TestEngine e;
    doc.aim(e);
    filter->begin(nullptr, e);
    filter->run(e, {}, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static bool installed = false;
    if (!installed) {
        JQ::installTreeServices();
        JQ::installStorageServices();
        installed = true;
    }
    const uint8_t* block = data + 1;
    const size_t length = size - 1;
    if (data[0] % 2 == 0) {
        CFilterLighting::staticRecord() = CFilterLighting::defaultRecord();
        CFilterLighting command;
        if (!command.loadParams(block, static_cast<int32_t>(length))) {
            if (CFilterLighting::staticRecord().lamps.size() != 1) std::abort();
            return 0;
        }
        std::vector<uint8_t> saved(length, 0xAA);
        if (command.paramSize() != static_cast<int32_t>(length) ||
            !command.saveParams(saved.data(), static_cast<int32_t>(saved.size())))
            std::abort();
        LightingParams again;
        if (!again.load(saved) ||
            again.lamps.size() != CFilterLighting::staticRecord().lamps.size())
            std::abort();
        sceneFuzzRun(command.lastEngine().get());
        return 0;
    }
    CFilter3DGeometry command;
    std::vector<uint8_t> blob(56, 0);
    std::copy_n(block, std::min(length, blob.size()), blob.begin());
    if (!command.loadParams(blob)) std::abort();  // the exact size always loads
    sceneFuzzRun(command.lastEngine().get());
    CFilter3DGeometry::staticRecord() = CFilter3DGeometry::defaultRecord();
    return 0;
}
