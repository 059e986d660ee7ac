// PCDDecoder: one Kodak Photo CD image pac, mapped read-only, decoded a window of rows at a
// time into RGB rows turned upright by the pac's orientation. Base/16 to Base are stored as
// PhotoYCC and read straight from the mapping; 4Base and 16Base are rebuilt from Base by
// interpolation plus Huffman-coded residuals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixel_types.h"
#include "imgcore/formats/pcd/pcd_mapped_file.h"

namespace PCD_FILE {

// One resolution of an image pac, in the pac's own orientation.
struct PcdResolution {
    int width, height;
    long offset;  // the uncompressed image; 0 when the resolution is rebuilt or never stored
    int step;     // decode windows align to it
};
// Numbers 0 to 6; 1 Base/16 to 5 16Base are in files, 6 only bounds a search for a size.
extern const PcdResolution pcdResolutionTable[7];

// The panel's sizes: option byte 10 indexes them.
struct PcdSize {
    const char* text;
    int resolution, width, height;
};
IMGCORE_API extern const PcdSize pcdSizeTable[5];
// Option byte 10 as a size index: a stored value above 4 counts as the default, 2.
int pcdSizeIndex(int optionByte);

// A resolution as chosen: how many the file holds, its orientation, the number and its
// size as delivered (turned for an odd orientation).
struct PcdChoice {
    int count = 0, orientation = 0, resolution = 0, width = 0, height = 0;
};

// PhotoYCC to RGB with the fixed integer rules, and the grey value of a luminance.
RGB32_t pcdColour(int y, int c1, int c2);
uint8_t pcdGrey(int y);

class PCDDecoder {
  public:
    static constexpr size_t kMinFileSize = 786432;   // Base/16 to Base only
    static constexpr size_t kHuffmanTable = 794624;  // the 4Base table

    PCDDecoder();
    ~PCDDecoder();
    PCDDecoder(const PCDDecoder&) = delete;
    PCDDecoder& operator=(const PCDDecoder&) = delete;

    // Maps the file: false (and unmapped) when it is no image pac or cannot be mapped.
    bool open(const char* path);
    void close();  // buffers freed, file unmapped

    // The resolution for a number (negative: the largest present, 0 as 1, above the count
    // as the count); false when closed.
    bool choose(PcdChoice& out, int resolution) const;
    // The smallest resolution whose delivered size covers width x height (0: the largest
    // present's); false when even number 6 is too small.
    bool chooseForSize(PcdChoice& out, int width, int height) const;
    // The rotation for `turns` more quarter turns; negative: the file's orientation.
    int rotation(int turns) const;

    // Prepares windows of `rows` delivered rows of `width` pixels; false when out of memory.
    bool setup(int resolution, bool grey, int width, int rows);
    // Writes delivered row y (the whole row, as wide as the resolution delivers) to dst;
    // decodes a new window when y lies outside the current one. Failures raise 2003.
    void readRow(int y, RGB32_t* dst);

    int resolutionCount() const { return m_count; }
    int orientation() const { return m_orientation; }
    // The text of the last decoding error.
    const std::string& message() const { return m_message; }

  private:
    struct HuffEntry {
        int8_t value;
        uint8_t length;  // 0: no code
    };
    // Raises 2003 after keeping `text` as the message.
    [[noreturn]] void refuse(const std::string& text);

    void decodeWindow(int y0, int y1);
    bool covers(int y) const { return y >= m_cover0 && y < m_cover1; }
    int yccAt(const std::vector<const uint8_t*>& rows, int nRows, int nCols, int i, int c) const;
    RGB32_t pixel(int i, int c) const;

    // 4Base and 16Base (pcd_residuals.cpp).
    void reconstruct();
    void upsampleBase(int shift);
    size_t buildHuffman(size_t at, int table);
    size_t addResiduals(size_t start, int run);
    uint8_t* lumaRow(int i) { return m_ycc.data() + static_cast<size_t>(i) * m_capW; }
    uint8_t* chromaRow(int plane, int i);

    PcdMappedFile m_file;
    int m_count = -1;  // resolutions in the file; -1 closed
    int m_orientation = 0;
    int m_resolution = -1;  // as set up; -1 none
    int m_rotation = 0;
    bool m_grey = false;
    int m_bandRows = 0;
    int m_capW = 0, m_capH = 0;  // window as allocated, in the file's orientation
    // The window: file rows and columns it holds, and the delivered rows it serves.
    int m_fr0 = 0, m_fc0 = 0, m_wRows = 0, m_wCols = 0;
    int m_cover0 = 0, m_cover1 = 0;
    std::string m_message;
    std::vector<const uint8_t*> m_y, m_c1, m_c2;  // rows of the window
    std::vector<uint8_t> m_ycc;                   // 4Base and 16Base: the rebuilt window
    std::vector<HuffEntry> m_tables;              // four tables of 65536 entries
    long m_start4 = -1, m_start16 = -1;           // residual streams, -1 until found
};

}  // namespace PCD_FILE
