#pragma once
// The movable memory blocks a plug-in holds during a run: handles and buffers are tokens the
// host issued, looked up in this table, so a made-up or released token finds nothing.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"

namespace JQ::Pinsel {

class PluginHandleTable {
  public:
    explicit PluginHandleTable(int64_t maxBlockBytes) : maxBlockBytes_(maxBlockBytes) {}

    // A new zeroed block; 0 when the size is negative, above the limit or the table is full.
    uint64_t allocate(int64_t size);
    // A new block holding a copy of the bytes (0 as allocate).
    uint64_t allocateCopy(const void* bytes, int64_t size);
    bool release(uint64_t token);
    bool contains(uint64_t token) const { return blocks_.count(token) != 0; }
    // The block's bytes; null for an unknown token or an empty block.
    uint8_t* data(uint64_t token);
    // -1 for an unknown token.
    int64_t size(uint64_t token) const;
    // False for an unknown token or a size the table refuses; the block may move.
    bool resize(uint64_t token, int64_t size);
    std::vector<uint8_t>* block(uint64_t token);
    void clear() { blocks_.clear(); }
    int64_t maxBlockBytes() const { return maxBlockBytes_; }

  private:
    int64_t maxBlockBytes_;
    uint64_t nextToken_ = 1;
    std::map<uint64_t, std::vector<uint8_t>> blocks_;
};

}  // namespace JQ::Pinsel
