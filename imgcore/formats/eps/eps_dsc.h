// The head of an EPS file: the DOS EPS binary header and the DSC comments that describe the
// raster image inside. Nothing here interprets PostScript: the comments and the marker line
// before the samples are all that is read.
#pragma once

#include <cstdint>

#include "imgcore/formats/eps/eps_stream.h"

namespace EPS_FILE {

// The 30-byte binary header of a DOS EPS file (little-endian; signature C5 D0 D3 C6).
struct DosEpsHeader {
    uint32_t psOffset = 0, psLength = 0;
    uint32_t wmfOffset = 0, wmfLength = 0;
    uint32_t tiffOffset = 0, tiffLength = 0;
    uint16_t checksum = 0;  // 0xFFFF: none

    static constexpr int kSize = 30;
    void store(uint8_t out[kSize]) const;
};

// What the comments say about the image (twelve 32-bit fields).
struct EpsImageDesc {
    int32_t model = 0;  // 1 mono, 2 grey, 3 RGB, 6 CMYK, 9 Lab
    int32_t width = 0, height = 0;
    int32_t bits = 0;  // per sample
    int32_t channels = 0, padChannels = 0;
    int32_t channelsPerBlock = 0;  // all channels of a pixel together, or 1 (a line each)
    int32_t blockBytes = 0;        // bytes of one block line
    int32_t dataPos = 0;           // logical position after the marker line
    int32_t encoding = 0;          // 1 binary, 2 hexadecimal text
    int32_t resolution = 0;        // dpi; 0 unknown
    int32_t rowOrder = 0;          // 0 top row first, 2 bottom row first
};

// The DSC keywords, compared with a line's first word over the keyword's length.
struct DscKeyword {
    const char* keyword;
    int kind;
    int length;
};
extern const DscKeyword dscKeywords[10];

// Largest side the reader accepts.
inline constexpr int kMaxEpsSide = 65536;

// Reads 30 bytes at `position` (the current one when < 0): true for a DOS EPS header, which
// then fills `header`; otherwise `header` is cleared.
bool readDosHeader(EpsStream& stream, DosEpsHeader& header, long position);

// Reads the comments from `position` (the current one when < 0) up to the line before the
// samples. 1 with `desc` filled; 0 with `error` pointing at the reason (a static text).
int parseDsc(EpsStream& stream, EpsImageDesc& desc, const char*& error, long position);

}  // namespace EPS_FILE
