/*
 * Keeps byte blocks under numeric tokens, so callers hold a token and reach the bytes through the
 * table. Blocks enter through create or adopt; later calls look the token up and answer with a
 * failure value when it is absent. Tokens count up from 1 and are not reissued, even after clear,
 * so a disposed token stays refused.
 */
#include "program/8bf_runner/runner_tables.h"

namespace {

bool runnerTableSizeAllowed(int32_t size, int32_t maxSpace) {
    return size >= 0 && size <= maxSpace;
}

}  // namespace

uint64_t RunnerBlockTable::create(int32_t size, int32_t maxSpace) {
    if (!runnerTableSizeAllowed(size, maxSpace)) return 0;
    return adopt(std::vector<uint8_t>(static_cast<size_t>(size), 0));
}

uint64_t RunnerBlockTable::adopt(std::vector<uint8_t> bytes) {
    uint64_t token = next_++;
    // One spare byte keeps a zero-size block's address valid.
    bytes.reserve(bytes.size() + 1);
    // The move hands over the vector's storage, so the spare byte reserved above is kept.
    blocks_.emplace(token, std::move(bytes));
    return token;
}

bool RunnerBlockTable::dispose(uint64_t token) {
    return blocks_.erase(token) != 0;
}

int32_t RunnerBlockTable::size(uint64_t token) const {
    auto it = blocks_.find(token);
    return it == blocks_.end() ? -1 : static_cast<int32_t>(it->second.size());
}

// Growing can move the bytes, so an address taken from lock before a resize must be fetched again.
bool RunnerBlockTable::resize(uint64_t token, int32_t size, int32_t maxSpace) {
    auto it = blocks_.find(token);
    if (it == blocks_.end() || !runnerTableSizeAllowed(size, maxSpace)) return false;
    it->second.resize(static_cast<size_t>(size), 0);
    it->second.reserve(it->second.size() + 1);
    return true;
}

void* RunnerBlockTable::lock(uint64_t token) {
    auto it = blocks_.find(token);
    return it == blocks_.end() ? nullptr : it->second.data();
}

const std::vector<uint8_t>* RunnerBlockTable::find(uint64_t token) const {
    auto it = blocks_.find(token);
    return it == blocks_.end() ? nullptr : &it->second;
}
