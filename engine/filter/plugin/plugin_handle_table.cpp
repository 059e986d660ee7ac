/*
 * Keeps byte blocks in a map under number tokens. Tokens count up from 1 and are not reused, even
 * after clear, so a stale token cannot reach a newer block and 0 is free to mean failure.
 */
#include "engine/filter/plugin/plugin_handle_table.h"

#include <cstring>

namespace JQ::Pinsel {

namespace {
// A plug-in that keeps allocating without releasing is stopped here rather than by the system.
constexpr size_t kMaxHandleBlocks = 65536;
}  // namespace

uint64_t PluginHandleTable::allocate(int64_t size) {
    if (size < 0 || size > maxBlockBytes_ || blocks_.size() >= kMaxHandleBlocks) return 0;
    const uint64_t token = nextToken_++;
    blocks_[token].assign(static_cast<size_t>(size), 0);
    return token;
}

uint64_t PluginHandleTable::allocateCopy(const void* bytes, int64_t size) {
    const uint64_t token = allocate(size);
    // An empty copy skips memcpy, so bytes may be null when size is 0.
    if (token != 0 && size > 0)
        std::memcpy(blocks_[token].data(), bytes, static_cast<size_t>(size));
    return token;
}

bool PluginHandleTable::release(uint64_t token) {
    return blocks_.erase(token) != 0;
}

std::vector<uint8_t>* PluginHandleTable::block(uint64_t token) {
    auto it = blocks_.find(token);
    return it == blocks_.end() ? nullptr : &it->second;
}

uint8_t* PluginHandleTable::data(uint64_t token) {
    std::vector<uint8_t>* b = block(token);
    // Null can mean an unknown token or an empty block; size tells them apart with -1 and 0.
    return b && !b->empty() ? b->data() : nullptr;
}

int64_t PluginHandleTable::size(uint64_t token) const {
    auto it = blocks_.find(token);
    return it == blocks_.end() ? -1 : static_cast<int64_t>(it->second.size());
}

bool PluginHandleTable::resize(uint64_t token, int64_t size) {
    std::vector<uint8_t>* b = block(token);
    if (!b || size < 0 || size > maxBlockBytes_) return false;
    // Growth keeps the old bytes and adds zeros. Pointers taken from data earlier may no longer be
    // valid.
    b->resize(static_cast<size_t>(size), 0);
    return true;
}

}  // namespace JQ::Pinsel
