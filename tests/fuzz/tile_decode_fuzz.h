#pragma once
// Shared body of the tile reader fuzz targets: any input either loads or raises JQ::Err, and a
// tile that loads survives a write and read at the finest level unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk.h"

template <class Tile, class Sample>
int fuzzTileDecode(const uint8_t* data, size_t size,
                   JQ::BufferPtr<Sample> (*readQuarter)(JQ::ARCBase&, uint16_t&)) {
    if (size > 1 << 16) return 0;
    const auto n = static_cast<int32_t>(size);
    Tile tile;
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
        Tile back;
        JQ::MemArc in(area.data(), out.position);
        back.read(in);
        if (!back.hasBlock() ||
            std::memcmp(back.data, tile.data, JQ::kTileSamples * sizeof(Sample)) != 0)
            std::abort();
    }
    try {
        JQ::MemArc arc(data, n);
        uint16_t value = 0;
        auto quarter = readQuarter(arc, value);
        if (quarter) {
            volatile Sample sink = quarter[1023];
            (void)sink;
        }
    } catch (JQ::Err) {
    }
    return 0;
}
