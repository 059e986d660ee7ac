#pragma once
// The plug-in's handles and buffers, kept in the runner: a token the runner did not issue, a
// negative size or one above the record's maxSpace is refused.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"

class RunnerBlockTable {
  public:
    // A new zeroed block; 0 when the size is refused.
    uint64_t create(int32_t size, int32_t maxSpace);
    // Replaces the block's bytes (a handle the host made, copied into this process).
    uint64_t adopt(std::vector<uint8_t> bytes);
    bool dispose(uint64_t token);
    // -1 for a token this table never issued.
    int32_t size(uint64_t token) const;
    bool resize(uint64_t token, int32_t size, int32_t maxSpace);
    // The block's bytes; null for an unknown token. A block of 0 bytes still has an address.
    void* lock(uint64_t token);
    const std::vector<uint8_t>* find(uint64_t token) const;
    void clear() { blocks_.clear(); }

  private:
    std::map<uint64_t, std::vector<uint8_t>> blocks_;
    uint64_t next_ = 1;
};
