#pragma once
// The source side of a transfer, shared by our source manager modules: one scanned
// image in TWAIN order and the records a source answers about it.
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "imgcore/twain/twain_records.h"

// Large blocks on huge pages where the system allows: a whole scan is written once into
// fresh memory, and its page faults would otherwise cost more than the copy.
void* dsmAllocate(size_t bytes);
void dsmFree(void* p, size_t bytes);

// Bytes whose resize leaves new elements uninitialised: a scan's buffer is written
// whole by the device, so zeroing it first would only cost time.
template <class T>
struct DsmUninitAlloc : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DsmUninitAlloc<U>;
    };
    using std::allocator<T>::allocator;
    T* allocate(size_t n) { return static_cast<T*>(dsmAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { dsmFree(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using DsmBytes = std::vector<uint8_t, DsmUninitAlloc<uint8_t>>;

struct DsmImage {
    int width = 0, height = 0;
    int bitsPerSample = 0, samples = 0;
    int pixelType = TWPT_GRAY;
    int dpi = 0;
    DsmBytes bytes;  // rows of rowBytes() each, top first

    int bitsPerPixel() const { return bitsPerSample * samples; }
    uint32_t rowBytes() const { return uint32_t((uint64_t(width) * bitsPerPixel() + 7) / 8); }
    const uint8_t* row(int y) const { return bytes.data() + size_t(y) * rowBytes(); }
};

void dsmImageInfo(const DsmImage& img, TW_IMAGEINFO& info);
// A packed bottom-up DIB of the image in a global block (null when memory is short).
TW_HANDLE dsmNativeDib(const DsmImage& img);
// Fills rec's buffer with up to maxRows rows from nextRow on; TWRC_XFERDONE with the last.
TW_UINT16 dsmMemoryStrip(const DsmImage& img, int& nextRow, int maxRows, TW_IMAGEMEMXFER& rec);
// A one-value container in a global block.
TW_HANDLE dsmOneValue(TW_UINT16 itemType, TW_UINT32 item);
// The item of a one-value container; false for any other container.
bool dsmReadOneValue(const TW_CAPABILITY& cap, TW_UINT32& value);
