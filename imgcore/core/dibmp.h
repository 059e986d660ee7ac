#pragma once
// Bitmaps in the layouts Windows understands, each a pixmap_t over its own memory.
// DIBmp: palette, rows (padded to 4 bytes) and 4 spare bytes in one heap block.
// W32Bmp: a drawable bitmap (here a heap block; no GDI section). W32DIBmp: a packed
// DIB (40-byte header, colour table, bottom-up bits), owned or borrowed.
#include <cstdint>
#include <memory>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixio.h"
#include "imgcore/core/pixmap.h"
#include "imgcore/core/win_types.h"

class IMGCORE_API DIBmp : public pixmap_t {
  public:
    DIBmp() = default;
    DIBmp(int width, int height, int bitCount);
    ~DIBmp();
    DIBmp(const DIBmp&) = delete;
    DIBmp& operator=(const DIBmp&) = delete;

    int create(int model, int width, int height, int bitsPerSample, int samplesPerPixel,
               int topDown);
    int create(int width, int height, int bitCount, int topDown);
    int create(const PixInfo_t& info, int width, int height, int topDown);
    int purge();

    uint8_t* block() const { return m_block.get(); }
    size_t blockSize() const { return m_blockSize; }

  private:
    std::unique_ptr<uint8_t[]> m_block;
    size_t m_blockSize = 0;
};

class IMGCORE_API W32Bmp : public pixmap_t {
  public:
    W32Bmp() = default;
    W32Bmp(int width, int height, int bitCount);
    ~W32Bmp();
    W32Bmp(const W32Bmp&) = delete;
    W32Bmp& operator=(const W32Bmp&) = delete;

    // `section` and `offset` are accepted for the interface's sake; bits live on the heap.
    int create(int width, int height, int bitCount, void* section, unsigned long offset,
               int topDown);
    int create(int width, int height, int bitCount);
    int purge();
    int sync() { return 1; }
    bool empty() const { return !m_bits; }
    const BITMAPINFO& header() const { return *reinterpret_cast<const BITMAPINFO*>(m_bmi); }

    // 24 and 32 bits only; other depths answer the count untouched.
    int getPix(int x, int y, int count, RGB32_t* px) const;
    int putPix(int x, int y, int count, const RGB32_t* px);
    int getPix(int, int, int, RGB64_t*) const { return -1; }
    int getPix(int, int, int, CMY40_t*) const { return -1; }
    int getPix(int, int, int, CMY80_t*) const { return -1; }
    int getPix(int, int, int, int, unsigned char*) const { return -1; }
    int getPix(int, int, int, int, unsigned short*) const { return -1; }
    int putPix(int, int, int, const RGB64_t*) { return -1; }
    int putPix(int, int, int, const CMY40_t*) { return -1; }
    int putPix(int, int, int, const CMY80_t*) { return -1; }
    int putPix(int, int, int, int, const unsigned char*) { return -1; }
    int putPix(int, int, int, int, const unsigned short*) { return -1; }

  private:
    std::unique_ptr<uint8_t[]> m_bits;
    alignas(4) uint8_t m_bmi[sizeof(BITMAPINFOHEADER) + 256 * 4 + 12] = {};
};

class W32DIBmp : public pixmap_t {
  public:
    W32DIBmp() = default;
    W32DIBmp(int width, int height, int bitCount);
    explicit W32DIBmp(BITMAPINFO* dib);  // borrow
    ~W32DIBmp();
    W32DIBmp(const W32DIBmp&) = delete;
    W32DIBmp& operator=(const W32DIBmp&) = delete;

    int create(int width, int height, int bitCount);
    int create(BITMAPINFO* dib);        // borrow: never copied, never freed
    int create(const BITMAPINFO& dib);  // copy the shape and colour table
    int purge();
    BITMAPINFO* dib() const { return m_dib; }

    int getPix(int x, int y, int count, RGB32_t* px) const;
    int getPix(int x, int y, int count, RGB64_t* px) const;
    int putPix(int x, int y, int count, const RGB32_t* px);
    int getPix(int, int, int, CMY40_t*) const { return -1; }
    int getPix(int, int, int, CMY80_t*) const { return -1; }
    int getPix(int, int, int, int, unsigned char*) const { return -1; }
    int getPix(int, int, int, int, unsigned short*) const { return -1; }
    int putPix(int, int, int, const RGB64_t*) { return -1; }
    int putPix(int, int, int, const CMY40_t*) { return -1; }
    int putPix(int, int, int, const CMY80_t*) { return -1; }
    int putPix(int, int, int, int, const unsigned char*) { return -1; }
    int putPix(int, int, int, int, const unsigned short*) { return -1; }

  private:
    BITMAPINFO* m_borrowed = nullptr;
    BITMAPINFO* m_dib = nullptr;  // in use
    std::unique_ptr<uint32_t[]> m_own;
};

// A bitmap of the classes above as pixel sink or source, in its own layout only;
// every row it gives is reported opaque.
template <class Bmp>
class BitmapPixIO : public iPIXIO {
  public:
    explicit BitmapPixIO(Bmp& bmp) : m_bmp(bmp) {}
    using iPIXIO::getPix;
    using iPIXIO::putPix;
    int getInfo(int, int, PixInfo_t& info) override {
        info = m_bmp.info;
        return 1;
    }
    int getImgInfo(int, ImgInfo_t& img) override {
        img.totalRows = m_bmp.info.height;
        img.area = {0, 0, m_bmp.info.width, m_bmp.info.height};
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) override {
        dst = m_bmp.info;
        return 1;
    }
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override {
        m_bmp.getPix(x, y, count, px);
        if (rowFlags) *rowFlags |= ROW_OPAQUE;
        return count;
    }
    int putPix(int x, int y, int count, const RGB32_t* px, int) override {
        m_bmp.putPix(x, y, count, px);
        return count;
    }

  protected:
    Bmp& m_bmp;
};

// A W32Bmp as pixel sink or source.
class JQBmpIO : public BitmapPixIO<W32Bmp> {
  public:
    using BitmapPixIO::BitmapPixIO;
};

// A DIBmp as pixel sink or source.
class IMGCORE_API JQDibIO : public BitmapPixIO<DIBmp> {
  public:
    using BitmapPixIO::BitmapPixIO;
    int getCaps(PixCaps_t& caps) override;
};

// The BMP handler's band: a DIBmp with optional bit-field masks.
class BitfieldDib : public DIBmp {
  public:
    // masks: red, green, blue, or null.
    int create(int width, int height, int bitsPerPixel, int topDown, const uint32_t* masks);
    using DIBmp::create;
    using pixmap_t::getPix;
    using pixmap_t::putPix;
    int getPix(int x, int y, int count, RGB32_t* px) const;
    int putPix(int x, int y, int count, const RGB32_t* px);
    int putIndex(int x, int y, int bits, int count, const unsigned char* idx);

    uint32_t mask[3] = {};  // red, green, blue
    int shift[3] = {};      // left shift filling 8 bits
    int lowBit[3] = {};     // lowest set bit, -1 for an empty mask
    bool useMasks = false;
};
