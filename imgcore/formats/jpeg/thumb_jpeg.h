// ThumbJpeg: the library's own small JPEG decoder for embedded thumbnails (JFXX, Photoshop
// resources). Baseline, extended and progressive Huffman streams of 8-bit samples with one or
// three components and sampling factors 1 or 2. Decoding never throws: damaged data stops it
// and what was decoded stays. The frame must fit the caller's target, which bounds every buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class pixmap_t;

class ThumbJpeg {
  public:
    ThumbJpeg();
    ~ThumbJpeg();
    ThumbJpeg(const ThumbJpeg&) = delete;
    ThumbJpeg& operator=(const ThumbJpeg&) = delete;

    // Size of the JPEG stream at offset of the reader's file; the reader returns to offset.
    int readHeader(ByteReader& rd, long offset, int* width, int* height, int* bits);
    // Decodes a whole stream into a 32-bit target of at least the frame's size.
    // rgbFlag 1: memory order B,G,R,255 (an RGB32_t); 0: R,G,B,255 (red and blue exchanged).
    int decode(pixmap_t& target, const uint8_t* buf, size_t len, int rgbFlag);

    // The same over plain memory: rows of 32-bit pixels, stride bytes apart.
    int decode(uint8_t* rows, ptrdiff_t stride, int targetW, int targetH, const uint8_t* buf,
               size_t len, int rgbFlag);
    // Frame size of a stream in memory: 1 found, 0 none or not 8-bit.
    static int frameSize(const uint8_t* buf, size_t len, int* width, int* height, int* bits);

    // Largest frame decoded, in pixels; larger frames are refused.
    static constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

  private:
    struct Huff {
        bool valid = false;
        std::array<uint8_t, 256> symbol{};
        std::array<int32_t, 18> maxCode{};  // largest code of each length, -1 when none
        std::array<int32_t, 17> valPtr{};   // index of the first symbol of each length
        std::array<int32_t, 17> minCode{};
        std::array<uint16_t, 4096> lookup{};  // 12-bit prefix -> length << 8 | symbol, 0 if longer
    };
    struct Comp {
        int id = 0, h = 1, v = 1, tq = 0, td = 0, ta = 0;
        int blocksW = 0, blocksH = 0;  // block grid covering the padded MCU area
        std::vector<int16_t> coef;     // coefficient mode: 64 per block, natural order
        int pred = 0;
    };

    bool parseFrame(const uint8_t* p, size_t n, bool progressive);
    bool parseDht(const uint8_t* p, size_t n);
    bool parseDqt(const uint8_t* p, size_t n);
    void decodeScan(const uint8_t* p, size_t n);
    int receive(int s);
    int decodeHuff(const Huff& t);
    void fillBits();
    bool restart();
    void decodeBlockSeq(Comp& c, int16_t* blk);
    void decodeDcFirst(Comp& c, int16_t* blk);
    void decodeDcRefine(int16_t* blk);
    void decodeAcFirst(Comp& c, int16_t* blk);
    void decodeAcRefine(Comp& c, int16_t* blk);
    void idct(const int16_t* blk, const uint16_t* q, uint8_t* out, ptrdiff_t stride) const;
    void outputMcuRow(int mcuRow);
    void transformMcuRowFromCoefs(int mcuRow);

    // Tables.
    std::array<uint8_t, 768> clamp_{};
    std::array<int16_t, 256> rCr_{}, gCb_{}, gCr_{}, bCb_{};
    std::array<std::array<uint16_t, 64>, 4> quant_{};
    std::array<Huff, 4> dc_{}, ac_{};

    // Frame.
    std::vector<Comp> comps_;
    int width_ = 0, height_ = 0, hmax_ = 1, vmax_ = 1, mcusX_ = 0, mcusY_ = 0;
    bool frameSeen_ = false, progressive_ = false, coefMode_ = false;
    int restartInterval_ = 0;
    std::vector<uint8_t> planes_[3];  // one MCU row of each component's samples
    int planeStride_[3] = {0, 0, 0};

    // Scan.
    std::vector<int> scanComps_;
    int ss_ = 0, se_ = 63, ah_ = 0, al_ = 0, eobrun_ = 0;
    const uint8_t* data_ = nullptr;
    size_t dataLen_ = 0, pos_ = 0;
    uint32_t bitBuf_ = 0;
    int bitCount_ = 0, padBits_ = 0;
    bool stop_ = false, hitMarker_ = false;

    // Output.
    uint8_t* out_ = nullptr;
    ptrdiff_t outStride_ = 0;
    int rgbFlag_ = 1;
};
