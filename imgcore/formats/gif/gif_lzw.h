// GIF variable-length LZW, both directions, over data sub-blocks.
// The decoder hands out 8-bit indices in stream order, a buffer at a time (or fills a whole index
// image, top-down rows, optional GIF interlace order) and never writes outside what it is given;
// the encoder emits codes LSB first into 255-byte sub-blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace GIF_FILE {

// Where the decoder takes its bytes from: answers up to n bytes, fewer only at the end.
class LzwByteSource {
  public:
    virtual ~LzwByteSource() = default;
    virtual size_t read(uint8_t* dst, size_t n) = 0;
};

// Where the encoder puts its output bytes (sub-block size bytes included).
class LzwByteSink {
  public:
    virtual ~LzwByteSink() = default;
    virtual void write(const uint8_t* src, size_t n) = 0;
};

class GifLzwDecoder {
  public:
    enum Result { Done, EndOfData, BadCode };
    // progress(rowsDone) is called after each completed row of decode() (may be empty).
    std::function<void(int)> progress;

    // Decodes one image of width x height indices into rows (stride bytes apart).
    // minCodeSize must be 1..11 (callers refuse others). The image rows left unwritten keep
    // their contents. Returns BadCode for a code beyond the table.
    Result decode(LzwByteSource& src, int minCodeSize, bool interlaced, uint8_t* rows,
                  ptrdiff_t stride, int width, int height);
    // Pixels the last decode (or the reads since begin) wrote.
    long pixelsWritten() const { return written_; }

    // Streaming: begin() starts a code stream of `pixels` indices (false: a code size outside
    // 1..11, BadCode); read() then hands them out in stream order, so a row can leave as soon
    // as it is complete.
    bool begin(LzwByteSource& src, int minCodeSize, int64_t pixels);
    // Writes up to n next indices to out; fewer only when the stream stopped (see stopped()).
    int read(uint8_t* out, int n);
    // Why the stream stopped before every pixel arrived; Done while it runs.
    bool stopped() const { return stopped_; }
    Result stopReason() const { return stopReason_; }
    // Once every pixel has been read: reads on to the end code, as a whole decode does, so a
    // bad code behind the image still refuses the file.
    Result finish();

  private:
    int nextCode();
    // The next code that is neither clear (which resets the table) nor end; -1 once stopped.
    int nextDataCode();
    // Takes a string code and defines the code it completes; false, stopped as a bad code, for
    // one that is neither defined nor the one about to be.
    bool takeStringCode(int code);
    void resetTable();
    void addCode(int pre, uint8_t f, uint8_t l);
    void stop(Result r) {
        stopped_ = true;
        stopReason_ = r;
    }

    LzwByteSource* src_ = nullptr;
    std::array<uint8_t, 256> block_{};
    int blockLen_ = 0, blockPos_ = 0;
    bool dataEnded_ = false;
    uint32_t bitBuf_ = 0;
    int bitCount_ = 0, codeSize_ = 0;
    int minCode_ = 0, clear_ = 0, end_ = 0, inUse_ = 0, limit_ = 0, prev_ = -1;
    uint8_t prevFirst_ = 0;
    // Table of strings: prefix code, first and last byte and length of each code.
    std::array<uint16_t, 4096> prefix_{};
    std::array<uint16_t, 4096> length_{};
    std::array<uint8_t, 4096> first_{}, last_{};
    // A string that did not fit the caller's buffer: its bytes still to hand out, first on top.
    std::array<uint8_t, 4097> stack_{};
    int pending_ = 0;
    int64_t remaining_ = 0;
    long written_ = 0;
    bool stopped_ = false;
    Result stopReason_ = Done;
};

class GifLzwEncoder {
  public:
    explicit GifLzwEncoder(LzwByteSink& out) : out_(out) {}
    // Starts a code stream of minimum code size m (2..8) and writes the clear code.
    void begin(int m);
    // Encodes a run of indices; the current string carries over between calls.
    void encodeRow(const uint8_t* idx, int count);
    // Writes the held string, the end code, the last sub-block and the terminator 0.
    void end();

  private:
    static constexpr int kHashSize = 5101;
    void resetTable();
    void putCode(int code);
    void putByte(uint8_t b);
    void flushBits();

    LzwByteSink& out_;
    std::array<int, kHashSize> hashCode_{}, hashPrefix_{}, hashByte_{};
    int clear_ = 0, endCode_ = 0, initBits_ = 0, codeSize_ = 0, freeCode_ = 0, threshold_ = 0;
    int prefix_ = -1;
    uint32_t bits_ = 0;
    int nbits_ = 0;
    std::array<uint8_t, 256> block_{};
    int blockLen_ = 0;
};

}  // namespace GIF_FILE
