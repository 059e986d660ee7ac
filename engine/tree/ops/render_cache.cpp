#include "engine/tree/ops/render_cache.h"

#include <cstring>

#include "engine/bitmap/runtime/slot_ring.h"

namespace JQ {

namespace {

// Layout of a tile-group buffer: four tiles of 8,192 bytes (channels 0..2, then opacity), the
// uniform value of each tile at 65,536 and its uniform flag at 65,544.
constexpr size_t kGroupTileBytes = kTileSamples * sizeof(uint16_t);
constexpr size_t kGroupValuesAt = 65536;
constexpr size_t kGroupFlagsAt = 65544;

uint8_t* groupBytes(void* group) {
    return static_cast<uint8_t*>(group);
}

void saveGroupTile(void* group, int slot, const PixBlk16& tile) {
    uint8_t* g = groupBytes(group);
    const uint16_t value = tile.value;
    const uint8_t uniform = tile.hasBlock() ? 0 : 1;
    std::memcpy(g + kGroupValuesAt + 2 * slot, &value, sizeof value);
    g[kGroupFlagsAt + slot] = uniform;
    if (!uniform) std::memcpy(g + kGroupTileBytes * slot, tile.data, kGroupTileBytes);
}

void loadGroupTile(void* group, int slot, PixBlk16& tile) {
    uint8_t* g = groupBytes(group);
    uint16_t value;
    std::memcpy(&value, g + kGroupValuesAt + 2 * slot, sizeof value);
    if (g[kGroupFlagsAt + slot]) {
        tile.load(nullptr, value);
        return;
    }
    // The buffer is 32-byte aligned and each tile starts on an 8,192-byte step.
    tile.load(reinterpret_cast<const uint16_t*>(g + kGroupTileBytes * slot), value);
}

}  // namespace

void RenderCacheRow::freeEntry(Entry& e) {
    if (e.group) tileGroupCache().release(e.group);
    e.group = nullptr;
    e.inUse = 0;
}

bool RenderCacheRow::lookup(int32_t first, int32_t last, float scale, TileList& out,
                            PixBlk16& opacity) {
    int32_t hit = -1;
    for (int32_t i = 0; i < kEntries && hit < 0; ++i) {
        const Entry& e = entries_[i];
        if (e.inUse && e.first == first && e.last == last && e.scale == scale) hit = i;
    }
    if (hit < 0) return false;
    out.resize(3);
    Entry& e = entries_[hit];
    if (!e.group) {
        e.inUse = 0;
        return false;
    }
    for (int slot = 0; slot < 3; ++slot) loadGroupTile(e.group, slot, out[slot]);
    loadGroupTile(e.group, 3, opacity);
    // The hit entry moves to the front from wherever it stands in the order.
    int32_t at = 0;
    while (order_[at] != hit) ++at;
    for (int32_t k = at; k > 0; --k) order_[k] = order_[k - 1];
    order_[0] = static_cast<uint8_t>(hit);
    return true;
}

void RenderCacheRow::store(int32_t first, int32_t last, float scale, const TileList& tiles,
                           const PixBlk16& opacity) {
    if (tiles.size() != 3) return;
    const uint8_t victim = order_[kEntries - 1];
    Entry& e = entries_[victim];
    // The victim keeps a buffer it still holds: handing it back and taking the ring's next one
    // would take the oldest loan from some other row each time.
    e.inUse = 0;
    for (int32_t k = kEntries - 1; k > 0; --k) order_[k] = order_[k - 1];
    order_[0] = victim;
    e.inUse = 1;
    e.first = first;
    e.last = last;
    e.scale = scale;
    if (!e.group) tileGroupCache().acquire(&e.group);
    if (!e.group) return;
    for (int slot = 0; slot < 3; ++slot) saveGroupTile(e.group, slot, tiles[slot]);
    saveGroupTile(e.group, 3, opacity);
}

void RenderCacheRow::dropElement(int32_t element) {
    // The entry keeps its buffer for the next store into it: the ring lends buffers in a fixed
    // order, so a buffer handed back would come back only after every other loan was taken.
    for (Entry& e : entries_) {
        if (e.inUse && e.first <= element && element <= e.last) e.inUse = 0;
    }
}

void RenderCacheRow::releaseAll() {
    for (Entry& e : entries_) freeEntry(e);
}

RenderCacheRows::RenderCacheRows(int32_t columns, int32_t rows)
    : columns_(columns > 0 ? columns : 0),
      rows_(rows > 0 ? rows : 0),
      cells_(std::make_unique<RenderCacheRow[]>(static_cast<size_t>(columns_) * rows_)) {}

void RenderCacheRows::releaseBuffers() {
    const int64_t n = static_cast<int64_t>(columns_) * rows_;
    for (int64_t i = 0; i < n; ++i) cells_[i].releaseAll();
}

RenderCacheRow* RenderCacheRows::cell(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return &cells_[static_cast<size_t>(row) * columns_ + column];
}

RenderCacheRows& renderCacheOf(FBitmap& node) {
    const int32_t columns = node.width > 0 ? (node.width + 63) / 64 : 0;
    const int32_t rows = node.height > 0 ? (node.height + 63) / 64 : 0;
    auto* rowsOf = dynamic_cast<RenderCacheRows*>(node.renderCache);
    if (rowsOf && rowsOf->columns() == columns && rowsOf->rows() == rows) return *rowsOf;
    if (node.renderCache) {
        node.renderCache->releaseBuffers();
        delete node.renderCache;
    }
    // The node owns the table and deletes it with itself or when its size changes.
    rowsOf = std::make_unique<RenderCacheRows>(columns, rows).release();
    node.renderCache = rowsOf;
    return *rowsOf;
}

}  // namespace JQ
