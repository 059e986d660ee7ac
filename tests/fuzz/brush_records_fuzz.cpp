// Fuzz target of the brush records: the first byte picks what reads the rest (a tagged brush
// record, a tagged brush block, a preset list of a kind, the brush tool's parameter block with
// an available length taken from the input) and, with its top bit, hides the archive's length.
// Every input either reads or is refused; whatever read writes, reads and writes the same bytes
// again, and a refused tool block leaves the record's block as it was.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/fuzz/hidden_length_arc.h"
#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/cmd/data_cmd_para_brush.h"

namespace {

using namespace JQ;

bool brushFuzzServices() {
    installTreeServices();
    installStorageServices();
    installArchiveServices();
    return true;
}

using Bytes = std::vector<uint8_t>;

template <class Write>
Bytes brushFuzzWritten(Write write) {
    BuffArc arc(0, 4096);
    if (!write(arc)) std::abort();
    return {arc.bytes().begin(), arc.bytes().end()};
}

// What read once writes bytes that read again to the same bytes.
template <class Read, class Write>
void brushFuzzStable(const Bytes& written, Read read, Write write) {
    MemArc arc(written.data(), static_cast<int32_t>(written.size()));
    auto again = read(arc);
    if (!again || arc.position != static_cast<int32_t>(written.size())) std::abort();
    if (brushFuzzWritten([&](ARCBase& a) { return write(*again, a); }) != written) std::abort();
}

std::unique_ptr<ArrayBrushParaBase> brushFuzzList(int32_t kind) {
    switch (kind) {
        case brushKindSoft:
            return std::make_unique<ArrayBrushParaSoft>();
        case brushKindAir:
            return std::make_unique<ArrayBrushParaAir>();
        case brushKindBitmap:
            return std::make_unique<ArrayBrushParaBitmap>();
        case brushKindHard:
            return std::make_unique<ArrayBrushParaHard>();
        default:
            return std::make_unique<ArrayBrushParaLine>();
    }
}

void brushFuzzToolBlock(const uint8_t* body, size_t n) {
    if (n < 2) return;
    // The available length is told apart from the bytes, as a recorder step's int32 would.
    const size_t available = std::min(n - 2, static_cast<size_t>(body[0] | (body[1] << 8)));
    const Bytes block(body + 2, body + 2 + available);
    DataCmdParaBrush tool;
    Bytes before(560);
    tool.getBlock(before.data());
    const bool taken = tool.setBlock(block.empty() ? nullptr : block.data(), block.size());
    Bytes after(560);
    tool.getBlock(after.data());
    if (!taken && after != before) std::abort();
    if (taken) {
        // Path fields always end in a NUL; the rest is the block's own.
        if (after[28 + 259] != 0 || after[288 + 259] != 0) std::abort();
        DataCmdParaBrush again;
        if (!again.setBlock(after.data(), after.size())) std::abort();
        Bytes twice(560);
        again.getBlock(twice.data());
        if (twice != after) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = brushFuzzServices();
    (void)ready;
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    const uint8_t* body = data + 1;
    const auto n = static_cast<int32_t>(size - 1);
    MemArc mem(static_cast<const void*>(body), n);
    fuzz::HiddenLengthArc hidden(mem);
    ARCBase& arc = (mode & 0x80) ? static_cast<ARCBase&>(hidden) : mem;

    switch (mode & 0x7F) {
        case 0: {
            auto record = DataBrushParaBase::readTagged(arc);
            if (!record) break;
            const Bytes written = brushFuzzWritten(
                [&](ARCBase& a) { return DataBrushParaBase::writeTagged(*record, a); });
            brushFuzzStable(written, DataBrushParaBase::readTagged, DataBrushParaBase::writeTagged);
            // Building a read tip must hold too; large tips only cost time here.
            const FBitmap* image = record->image();
            if (record->diameter() <= 64 && (!image || (image->width <= 64 && image->height <= 64)))
                record->buildTip();
            break;
        }
        case 1: {
            auto block = BrushParaBase::readTagged(arc);
            if (!block) break;
            const Bytes written =
                brushFuzzWritten([&](ARCBase& a) { return BrushParaBase::writeTagged(*block, a); });
            brushFuzzStable(written, BrushParaBase::readTagged, BrushParaBase::writeTagged);
            auto record = DataBrushParaBase::create(block->kind);
            if (!record || !record->setBlock(block.get())) std::abort();
            break;
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: {
            auto list = brushFuzzList((mode & 0x7F) - 1);
            const bool read = list->load(arc);
            if (list->current() < -1 || list->current() >= std::max(list->count(), 1)) std::abort();
            if (!read) break;
            const Bytes written = brushFuzzWritten([&](ARCBase& a) { return list->save(a); });
            auto again = brushFuzzList(list->kind());
            MemArc back(written.data(), static_cast<int32_t>(written.size()));
            if (!again->load(back)) std::abort();
            // A list without current preset but with records reads back with the first current, so
            // only a list whose index survives must write the same bytes.
            const bool indexSurvives = list->current() != -1 || list->count() == 0;
            if (indexSurvives &&
                brushFuzzWritten([&](ARCBase& a) { return again->save(a); }) != written)
                std::abort();
            break;
        }
        default:
            brushFuzzToolBlock(body, static_cast<size_t>(n));
            break;
    }
    return 0;
}
