#pragma once
// Movable global memory blocks: a handle that must be locked to reach its bytes.
// The wrappers are null-tolerant: a null handle (or a size of 0) gives 0 or null.
#include <cstddef>

using HGLOBAL = void*;

HGLOBAL globalAlloc(size_t size);  // zero-filled; null for 0 or when memory runs out
HGLOBAL globalFree(HGLOBAL h);     // always null (the Win32 answer for success)
void* globalLock(HGLOBAL h);       // the bytes, or null
bool globalUnlock(HGLOBAL h);      // true while locks remain
size_t globalSize(HGLOBAL h);

// Holds one global handle, freed when the holder goes.
class GlobalBlock {
  public:
    GlobalBlock() = default;
    explicit GlobalBlock(HGLOBAL h) : handle_(h) {}
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    ~GlobalBlock() { release(); }

    // Takes h over, releasing what was held.
    void reset(HGLOBAL h);
    // Allocates a new block of size bytes (releasing the old one); false when none was made.
    bool alloc(size_t size);
    void* lock();
    void unlock();
    // Unlocks and frees the held handle, then clears it.
    void release();
    HGLOBAL handle() const { return handle_; }
    size_t size() const { return globalSize(handle_); }

  private:
    HGLOBAL handle_ = nullptr;
    bool locked_ = false;
};
