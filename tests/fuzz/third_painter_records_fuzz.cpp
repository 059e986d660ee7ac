// Fuzz target of the painter commands' records: the first byte picks one of the nine commands,
// the rest is a parameter block. A block is loaded only at its exact size; a loaded record
// builds an engine or none (a type outside its list), and a built engine runs on a small layer
// without reading or writing outside its buffers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/common/runtime_random.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"

namespace {

template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> painterRecordEngine(std::span<const uint8_t> blob) {
    Command command;
    if (!command.loadParams(blob)) return nullptr;
    if (static_cast<int32_t>(blob.size()) != command.paramSize()) std::abort();
    return Command::apply(Command::staticRecord());
}

using PainterBuild = std::unique_ptr<JQ::Pinsel::Filter> (*)(std::span<const uint8_t>);

constexpr PainterBuild kPainterBuilds[] = {
    painterRecordEngine<CFilterCarpet>,     painterRecordEngine<CFilterWinding>,
    painterRecordEngine<CFilterRipples>,    painterRecordEngine<CFilterSlash>,
    painterRecordEngine<CFilterBlind>,      painterRecordEngine<CFilterMesh>,
    painterRecordEngine<CFilterCellophane>, painterRecordEngine<CFilterGPen>,
    painterRecordEngine<CFilterNeonLight>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    JQ::installTreeServices();
    JQ::installStorageServices();
    const PainterBuild build = kPainterBuilds[data[0] % std::size(kPainterBuilds)];
    std::unique_ptr<JQ::Pinsel::Filter> engine = build({data + 1, size - 1});
    if (!engine) return 0;
    // A small layer whose edges are not tile edges, with a transparent corner.
    pinseltest::Doc doc(13, 9, JQ::FColor16(0x3000, 0x9000, 0xF000, 0xFFFF));
    doc.layer->newOpeque(0xFFFF, 16);
    doc.layer->opequePlane->setPixel({0, 0}, 0, false);
    pinseltest::TestEngine e;
    doc.aim(e);
    seedRuntimeRandom(1);
    engine->begin(nullptr, e);
    engine->run(e, {}, nullptr);
    return 0;
}
