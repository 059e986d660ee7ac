/*
 * Keeps a header with the size and lock count right in front of the bytes of each block: the
 * handle points at the header, and globalLock gives the address just past it. GlobalBlock owns one
 * handle and unlocks and frees it through release.
 */
#include "imgcore/dialogs/global_block.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A handle points at this header; the bytes follow it, aligned for any record.
struct alignas(std::max_align_t) GlobalHeader {
    size_t size;
    int locks;
};

GlobalHeader* globalHeaderOf(HGLOBAL h) {
    return static_cast<GlobalHeader*>(h);
}

}  // namespace

HGLOBAL globalAlloc(size_t size) {
    if (size == 0 || size > (size_t{1} << 40)) return nullptr;
    void* raw = std::calloc(1, sizeof(GlobalHeader) + size);
    if (!raw) return nullptr;
    auto* head = ::new (raw) GlobalHeader{size, 0};
    return head;
}

HGLOBAL globalFree(HGLOBAL h) {
    if (h) std::free(h);
    return nullptr;
}

void* globalLock(HGLOBAL h) {
    if (!h) return nullptr;
    GlobalHeader* head = globalHeaderOf(h);
    ++head->locks;
    return head + 1;
}

bool globalUnlock(HGLOBAL h) {
    if (!h) return false;
    GlobalHeader* head = globalHeaderOf(h);
    if (head->locks > 0) --head->locks;
    // After two locks the first unlock gives true and the second false; further ones leave the
    // count at 0.
    return head->locks > 0;
}

size_t globalSize(HGLOBAL h) {
    return h ? globalHeaderOf(h)->size : 0;
}

void GlobalBlock::reset(HGLOBAL h) {
    release();
    handle_ = h;
}

bool GlobalBlock::alloc(size_t size) {
    reset(globalAlloc(size));
    return handle_ != nullptr;
}

void* GlobalBlock::lock() {
    void* bytes = globalLock(handle_);
    if (bytes) locked_ = true;
    return bytes;
}

void GlobalBlock::unlock() {
    if (locked_) globalUnlock(handle_);
    locked_ = false;
}

void GlobalBlock::release() {
    // Unlocking writes to the header, so it has to come before the free.
    unlock();
    globalFree(handle_);
    handle_ = nullptr;
}
