// PCX_FILE::PcxIO: ZSoft PC Paintbrush files, read only: 1-8 bits in one plane, planar
// EGA-style 2 or 4 planes of 1, 2 or 4 bits, and 24 bits in three 8-bit planes, raw or RLE.
#pragma once

#include <vector>

#include "imgcore/formats/common/row_reader_io.h"

namespace PCX_FILE {

extern const uint8_t pcxDefaultPalette[16][3];

// Per-transfer reader state.
struct PcxCodec {
    explicit PcxCodec(iFSIO& io) : reader(io) {}
    uint8_t header[128] = {};
    RGB32_t palette[256];
    ByteReader reader;
    MemBuf readBuf;
    std::vector<uint8_t> line;  // bytes per line x planes
    int runLeft = 0, runValue = 0;
    bool paletteMissing = false;  // 256 colours but no palette at the end: refused as damaged
};

class PcxIO : public RowReaderIO<PcxCodec> {
  public:
    PcxIO();
    ~PcxIO() override;

    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int beginImage(int image) override;

    // Layout of the file: 0 two 1-bit planes, 1 other planar, 2 one plane <= 16 colours,
    // 3 256 colours or 24 bits. A 256-colour file without its palette is described but
    // marked in the codec; the transfer then refuses it.
    static int readHeader(PcxCodec& c, ImgFileInfo_t& info, int& layout, int& bits, int& planes,
                          long& bytesToEnd);

  private:
    int readFileHeader() override;
    void readRows(int n) override;
    void decodeLine(uint8_t* dst, long n);

    int m_layout = 0, m_bits = 0, m_planes = 0;
};

PcxIO& instance();

}  // namespace PCX_FILE
