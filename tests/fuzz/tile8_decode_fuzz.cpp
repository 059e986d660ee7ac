// Fuzz target of the 8-bit tile readers: any input either loads or raises JQ::Err, and a
// tile that loads survives a write and read at the finest level unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bitmap/jq_err.h"
#include "engine/bitmap/mem_arc.h"
#include "engine/bitmap/pix_blk8.h"
#include "engine/bitmap/tile_codec8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const auto n = static_cast<int32_t>(size);
    JQ::PixBlk8 tile;
    bool loaded = false;
    try {
        JQ::MemArc arc(data, n);
        tile.read(arc);
        loaded = true;
    } catch (JQ::Err) {
        if (tile.hasBlock()) std::abort();
    }
    if (loaded && tile.hasBlock()) {
        std::vector<uint8_t> area(8448);
        JQ::MemArc out(area.data(), static_cast<int32_t>(area.size()));
        tile.write(out, 2);
        JQ::PixBlk8 back;
        JQ::MemArc in(area.data(), out.position);
        back.read(in);
        if (!back.hasBlock() || std::memcmp(back.data, tile.data, 4096) != 0) std::abort();
    }
    try {
        JQ::MemArc arc(data, n);
        uint16_t value = 0;
        auto quarter = JQ::readTileQuarter8(arc, value);
        if (quarter) {
            volatile uint8_t sink = quarter[1023];
            (void)sink;
        }
    } catch (JQ::Err) {
    }
    return 0;
}
