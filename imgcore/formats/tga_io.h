// TGA_FILE::TgaIO: Truevision Targa files, read only: colour-mapped, true-colour (16, 24,
// 32 bits) and grey, raw or run-length, in any of the four pixel orders (reported as the
// orientation; rows are delivered in file order).
#pragma once

#include <memory>
#include <vector>

#include "imgcore/formats/byte_reader.h"
#include "imgcore/formats/format_io.h"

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

class TgaIO : public FormatIO {
  public:
    TgaIO();
    ~TgaIO() override;

    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;

    int getCaps(PixCaps_t&) override { return 1; }
    int getInfo(int image, int layer, PixInfo_t& info) override;
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 1; }
    int beginImage(int image) override;
    int endImage(int image) override;
    int abort(int image, const iXERR&) override { return endImage(image); }
    int getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) override;
    int begin() override;
    int end() override;

    static int readHeader(TgaCodec& c, ImgFileInfo_t& info, long& bytesToEnd);

  private:
    void readRows(int n);
    void decodeRleRow(uint8_t* row);

    std::unique_ptr<TgaCodec> m_codec;
    long m_bytesToEnd = 0;
};

TgaIO& instance();

}  // namespace TGA_FILE
