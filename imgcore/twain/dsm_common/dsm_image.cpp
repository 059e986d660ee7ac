/*
 * Turns one scanned image, held as top-first rows without padding, into what a TWAIN source
 * answers with: image info, a bottom-up DIB in a global block, or strips of rows in the caller's
 * buffer. Both pixel paths start from the row size the image computes for itself; the DIB path
 * then pads rows to 4 bytes and reverses 3-sample pixels. No position is kept here between calls,
 * so a strip transfer advances through the caller's row counter. One-value containers and the
 * allocator for large pixel buffers are handled here too.
 */
#include "imgcore/twain/dsm_common/dsm_image.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imgcore/core/win_types.h"

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
}

void* dsmAllocate(size_t bytes) {
    // Requests under 4 MiB go to malloc. A zero size asks for 1 byte, because malloc(0) may return
    // null and would look like a failure.
    if (bytes < 2 * kHugePage) {
        if (void* p = std::malloc(bytes ? bytes : 1)) return p;
        throw std::bad_alloc();
    }
    // aligned_alloc wants a multiple of the alignment, so 5 MiB becomes 6 MiB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    // Only a hint: the block is usable whatever madvise returns.
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void dsmFree(void* p, size_t) {
    std::free(p);
}

void dsmImageInfo(const DsmImage& img, TW_IMAGEINFO& info) {
    info = TW_IMAGEINFO{};
    info.XResolution.Whole = TW_INT16(img.dpi);
    info.YResolution.Whole = TW_INT16(img.dpi);
    info.ImageWidth = img.width;
    info.ImageLength = img.height;
    info.SamplesPerPixel = TW_INT16(img.samples);
    for (int i = 0; i < img.samples && i < 8; ++i)
        info.BitsPerSample[i] = TW_INT16(img.bitsPerSample);
    info.BitsPerPixel = TW_INT16(img.bitsPerPixel());
    info.PixelType = TW_INT16(img.pixelType);
}

TW_HANDLE dsmNativeDib(const DsmImage& img) {
    const int bpp = img.bitsPerPixel();
    const int colours = bpp <= 8 ? 1 << bpp : 0;
    // DIB rows end on a 4-byte boundary: 5 pixels at 24 bits are 15 bytes in the image but 16
    // here.
    const uint64_t dibRow = ((uint64_t(img.width) * bpp + 31) / 32) * 4;
    const uint64_t size = sizeof(BITMAPINFOHEADER) + 4u * colours + dibRow * uint64_t(img.height);
    TW_HANDLE h = twGlobalAlloc(size);
    if (!h) return nullptr;
    auto* p = static_cast<uint8_t*>(twGlobalLock(h));
    BITMAPINFOHEADER hdr;
    hdr.biWidth = img.width;
    hdr.biHeight = img.height;
    hdr.biBitCount = uint16_t(bpp);
    hdr.biSizeImage = uint32_t(std::min<uint64_t>(dibRow * uint64_t(img.height), UINT32_MAX));
    hdr.biClrUsed = uint32_t(colours);
    // Dots per inch to pixels per metre in integers: 300 dpi gives 11811.
    hdr.biXPelsPerMeter = hdr.biYPelsPerMeter = int32_t(img.dpi * 10000 / 254);
    std::memcpy(p, &hdr, sizeof hdr);
    auto* table = p + sizeof hdr;
    for (int i = 0; i < colours; ++i) {
        // Black-and-white images: 1 is black; grey: a ramp.
        uint8_t v =
            img.pixelType == TWPT_BW ? uint8_t(i ? 0 : 255) : uint8_t(i * 255 / (colours - 1));
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = v;
    }
    uint8_t* bits = table + 4u * colours;
    const uint32_t rb = img.rowBytes();
    for (int y = 0; y < img.height; ++y) {
        // Row 0 lands in the last DIB row, since a positive biHeight means bottom-up.
        uint8_t* dst = bits + uint64_t(img.height - 1 - y) * dibRow;
        const uint8_t* src = img.row(y);
        if (img.samples == 3 && img.bitsPerSample == 8) {
            for (int x = 0; x < img.width; ++x) {
                dst[3 * x] = src[3 * x + 2], dst[3 * x + 1] = src[3 * x + 1],
                        dst[3 * x + 2] = src[3 * x];
            }
        } else if (img.samples == 3 && img.bitsPerSample == 16) {
            for (int x = 0; x < img.width; ++x) {
                uint16_t v[3];
                std::memcpy(v, src + 6 * x, 6);
                std::swap(v[0], v[2]);
                std::memcpy(dst + 6 * x, v, 6);
            }
        } else {
            std::memcpy(dst, src, rb);
        }
    }
    return h;
}

TW_UINT16 dsmMemoryStrip(const DsmImage& img, int& nextRow, int maxRows, TW_IMAGEMEMXFER& rec) {
    const uint32_t rb = img.rowBytes();
    // Whole rows only: 1000 bytes with 300-byte rows take 3. An empty row size gives 0 instead of
    // a division by zero.
    const int room = rb ? int(std::min<uint64_t>(rec.Memory.Length / rb, INT32_MAX)) : 0;
    const int rows = std::max(0, std::min({maxRows, room, img.height - nextRow}));
    rec.Compression = 0;
    rec.BytesPerRow = rb;
    rec.Columns = uint32_t(img.width);
    rec.Rows = uint32_t(rows);
    rec.XOffset = 0;
    rec.YOffset = uint32_t(nextRow);
    rec.BytesWritten = uint32_t(uint64_t(rows) * rb);
    if (rows > 0 && rec.Memory.TheMem)
        std::memcpy(rec.Memory.TheMem, img.row(nextRow), size_t(rows) * rb);
    // Ten rows in strips of 4 return TWRC_SUCCESS twice, then TWRC_XFERDONE together with the last
    // 2 rows.
    nextRow += rows;
    return nextRow >= img.height ? TWRC_XFERDONE : TWRC_SUCCESS;
}

TW_HANDLE dsmOneValue(TW_UINT16 itemType, TW_UINT32 item) {
    TW_HANDLE h = twGlobalAlloc(sizeof(TW_ONEVALUE));
    if (!h) return nullptr;
    TW_ONEVALUE one;
    one.ItemType = itemType;
    one.Item = item;
    std::memcpy(twGlobalLock(h), &one, sizeof one);
    return h;
}

bool dsmReadOneValue(const TW_CAPABILITY& cap, TW_UINT32& value) {
    if (cap.ConType != TWON_ONEVALUE || twGlobalSize(cap.hContainer) < sizeof(TW_ONEVALUE))
        return false;
    TW_ONEVALUE one;
    std::memcpy(&one, twGlobalLock(cap.hContainer), sizeof one);
    value = one.Item;
    return true;
}
