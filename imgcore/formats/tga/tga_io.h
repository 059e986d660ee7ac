// TGA_FILE::TgaIO: Truevision Targa files, read only: colour-mapped, true-colour (16, 24,
// 32 bits) and grey, raw or run-length, in any of the four pixel orders (reported as the
// orientation; rows are delivered in file order).
#pragma once

#include <vector>

#include "imgcore/formats/common/row_reader_io.h"

namespace TGA_FILE {

struct TgaCodec {
    explicit TgaCodec(iFSIO& io) : reader(io) {}
    uint8_t header[18] = {};
    ByteReader reader;
    MemBuf readBuf;
    std::vector<uint8_t> packet;  // 128 pixels
    int bytesPerPixel = 1;
    int packetLen = 0, packetUsed = 0;  // a run-length packet that crossed a row end
};

class TgaIO : public RowReaderIO<TgaCodec> {
  public:
    TgaIO();
    ~TgaIO() override;

    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int beginImage(int image) override;

    static int readHeader(TgaCodec& c, ImgFileInfo_t& info, long& bytesToEnd);

  private:
    int readFileHeader() override;
    void readRows(int n) override;
    void decodeRleRow(uint8_t* row);
};

TgaIO& instance();

}  // namespace TGA_FILE
