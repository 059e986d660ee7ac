// RowReaderIO: the frame of the read-only handlers that decode rows in file order into a
// band (PCX, TGA). The codec (per-transfer state holding a ByteReader `reader` and its block
// `readBuf`) lives from begin() to end(); getInfo() reads the header again, and getPix()
// decodes bands forwards until the row asked for is held (rows above the band are gone).
#pragma once

#include <algorithm>
#include <memory>

#include "imgcore/formats/common/byte_reader.h"
#include "imgcore/formats/common/format_io.h"

template <typename Codec>
class RowReaderIO : public FormatIO {
  public:
    using FormatIO::FormatIO;

    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override {
        if (mode != 0) return 0;  // these formats are not written
        openTransfer(info, caps, opt, mode, ui);
        return 1;
    }
    int close() override {
        closeTransfer();
        return 0;
    }

    int getCaps(PixCaps_t&) override { return 1; }
    int getInfo(int, int, PixInfo_t& info) override {
        if (!m_codec) begin();
        const FileInfo_t facts = m_info.fileInfo;
        if (!readFileHeader()) throw ImageLIB::Err(IXERR_NOT_FORMAT);
        m_info.fileInfo = facts;
        info = m_info.pixInfo;
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) override { return 1; }
    int endImage(int) override {
        if (m_codec) {
            m_codec->reader.setBuffer(nullptr, 0);
            m_codec->readBuf.release();
        }
        return 1;
    }
    int abort(int image, const iXERR&) override { return endImage(image); }
    int getPix(int x, int y, int count, RGB32_t* px, int*) override {
        if (count < 1) return count;
        const PixInfo_t& p = m_info.pixInfo;
        if (!m_codec || y < 0 || y >= p.height || x < 0 || x >= p.width) return 0;
        while (y >= m_bandEnd) {
            const int n = std::min(m_band.rows(), p.height - m_bandEnd);
            readRows(n);
            m_bandTop = m_bandEnd;
            m_bandEnd += n;
        }
        if (y < m_bandTop) return 0;
        m_info.pixInfo.hasAlpha = 1;
        return m_band.getRGB32(x, y - m_bandTop, std::min(count, p.width - x), px);
    }
    int begin() override {
        m_codec = std::make_unique<Codec>(m_io);
        return 1;
    }
    int end() override {
        m_band.release();
        m_codec.reset();
        return 1;
    }

  protected:
    // Reads the header into m_info and the codec (and m_fileLen): 1 when readable.
    virtual int readFileHeader() = 0;
    // Decodes the next n rows into band rows 0 .. n-1.
    virtual void readRows(int n) = 0;

    // Puts the reader at `offset` of the data, buffered by up to 64 KB of what remains.
    void startData(long offset) {
        Codec& c = *m_codec;
        const long remain = std::max(1L, m_fileLen - offset);
        c.readBuf.alloc(std::min(remain, 65536L), std::min(remain, 4096L));
        c.reader.seek(offset, 0);
        c.reader.resync();
        c.reader.setBuffer(c.readBuf.data(), static_cast<int>(c.readBuf.size()));
        m_bandTop = m_bandEnd = 0;
    }

    std::unique_ptr<Codec> m_codec;
    long m_fileLen = 0;
};
