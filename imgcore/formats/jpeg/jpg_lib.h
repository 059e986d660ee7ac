// Thin wrappers over libjpeg. Every call runs under setjmp: libjpeg's error_exit longjmps
// back here (it must never return, and no C++ exception may cross libjpeg's C frames), the
// wrapper answers a failure kind, and the caller raises its own iXERR. Errors are told apart
// by their JERR_* names. libjpeg is opened by the first create (jpeg_api.h), which raises
// ImageLIB::Err IXERR_PROGRAM when it cannot be.
#pragma once

#include <cstdint>
#include <cstdio>

struct JpgDecoder;
struct JpgEncoder;

enum JpgFail : int {
    JPGF_OK = 0,
    JPGF_READ,     // file read failed, input empty, premature end
    JPGF_WRITE,    // file write failed
    JPGF_MEMORY,   // out of memory
    JPGF_LITTLE,   // fewer rows than the image has (finish without all rows)
    JPGF_OTHER,    // anything else: damaged or unsupported data
    JPGF_NO_SCAN,  // the file ends, or the next marker follows, before any scan data
};

// Pixel layouts of the rows that pass between libjpeg and the handler. Colour rows are in
// the band's own word order, so libjpeg reads and writes band rows in place.
enum JpgRows : int {
    JPGR_GREY = 1,  // one byte
    JPGR_BGRX = 3,  // B, G, R and a fourth byte: 255 when decoding, ignored when encoding
    JPGR_CMYK = 4,  // C, M, Y, K as libjpeg has them (Adobe files: inverted)
};

// Decoding: create (source on f, header read, JPGF_NO_SCAN when the first scan is empty),
// then start with an output layout, rows, finish; destroy always.
int jpgDecoderCreate(JpgDecoder** out, FILE* f);
// libjpeg's jpeg_color_space of the header: 1 grey, 2 RGB, 3 YCbCr, 4 CMYK, 5 YCCK, else 0.
int jpgDecoderColorSpace(const JpgDecoder* d);
int jpgDecoderStart(JpgDecoder* d, JpgRows layout, int fastDct);
int jpgDecoderWidth(const JpgDecoder* d);
int jpgDecoderComponents(const JpgDecoder* d);
int jpgDecoderRead(JpgDecoder* d, uint8_t* row);
int jpgDecoderFinish(JpgDecoder* d);
void jpgDecoderDestroy(JpgDecoder* d);
// libjpeg's warnings so far (corrupt data it stepped over, a premature end).
int jpgDecoderWarnings(const JpgDecoder* d);

struct JpgEncodeParams {
    int width, height;
    JpgRows layout;  // grey, colour (stored as YCbCr) or CMYK
    int xDpi, yDpi;
    int quality, smoothing, progressive;
    uint8_t h[10], v[10];
    const char* comment;  // null or empty: none
};
int jpgEncoderCreate(JpgEncoder** out, FILE* f, const JpgEncodeParams& p);
int jpgEncoderWrite(JpgEncoder* e, const uint8_t* row);
int jpgEncoderFinish(JpgEncoder* e);
void jpgEncoderDestroy(JpgEncoder* e);
