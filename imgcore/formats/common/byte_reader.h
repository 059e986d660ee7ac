// ByteReader: buffered big-endian reading over a byte stream (PCX, TGA, JPEG headers).
// scan8BIM: walks Photoshop image-resource blocks to the first thumbnail resource.
#pragma once

#include <cstdint>

#include "imgcore/core/fsio.h"

class ByteReader {
  public:
    explicit ByteReader(iFSIO& stream) : m_stream(&stream) {}

    // The next byte; the end of the file raises iFSIO::Err.
    int getByte() {
        if (m_left <= 0) refill();
        --m_left;
        return m_buf[m_cur++];
    }
    char* readText(char* buf, int n);
    uint32_t readU32();
    int readU16() {
        const int hi = getByte();
        return (hi << 8) | getByte();
    }
    int readU16le() {
        const int lo = getByte();
        return lo | (getByte() << 8);
    }
    // Reads n bytes (through the buffer); the end of the file raises.
    void readBytes(uint8_t* dst, long n);
    long seek(long offset, int origin);
    long position() const { return m_stream->tell() - m_left; }
    // Reads through the caller's block (null: the own 512 bytes); empties the buffer.
    void setBuffer(uint8_t* block, int size);
    // Puts the stream at the logical position and empties the buffer.
    void resync();
    iFSIO& stream() const { return *m_stream; }

    int reserved[2] = {0, 0};

  private:
    void refill();

    iFSIO* m_stream;
    uint8_t m_own[512] = {};
    int m_cur = 0;
    int m_left = 0;
    uint8_t* m_buf = m_own;
    int m_size = 512;
};

// Photoshop thumbnail facts (ten 32-bit fields).
struct PsThumbInfo {
    int32_t format = 0;  // 1 JFIF data; the JPEG handler also uses 0 raw and 2 palette
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    int32_t totalSize = 0;
    int32_t compressedSize = 0;
    int32_t bitsPerPixel = 0;
    int32_t planes = 0;
    int32_t dataPos = 0;
    int32_t rgb = 0;  // 1 stored R,G,B; 0 stored B,G,R
};

// Walks `length` bytes of resource blocks from `start`; 1 when a thumbnail was found
// (the reader is then at start + length), else 0 (the reader at start). Never raises.
int scan8BIM(PsThumbInfo& out, ByteReader& rd, long start, long length);
