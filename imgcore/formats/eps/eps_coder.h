// The coders of one EPS transfer, made by EpsIO::open and freed by close: EPSRd decodes the
// samples into the handler's band, EPSWr writes the PostScript part, EPSWp puts a TIFF
// preview behind a DOS EPS header in front of it.
#pragma once

#include <vector>

#include "imgcore/formats/eps/eps_io.h"
#include "imgcore/formats/tif/tiff_file.h"

namespace EPS_FILE {

// Images up to these sizes (bytes) pass in one band; larger ones in bands of the budget.
inline constexpr long kWholeReadBand = 204799, kWholeWriteBand = 102399;

class EpsIO::EPS {
  public:
    explicit EPS(EpsIO& io) : m_io(io), m_stream(io.m_io) {}
    virtual ~EPS() = default;
    EPS(const EPS&) = delete;
    EPS& operator=(const EPS&) = delete;

    // Raises IXERR_INTERRUPTED once the user has stopped the transfer.
    void checkCancel() const { m_io.checkCancel(); }
    virtual void abort();
    virtual void beginImage() {}
    virtual void endImage() {}
    // Reading: the next `rows` rows into band rows 0 .. rows - 1.
    virtual void readRows(int) {}
    // Writing: band rows 0 .. rows - 1 out to the file.
    virtual void writeRows(int) {}

  protected:
    // The stream buffers through a block of `size` bytes (fewer by `step` while memory is
    // short; its own 512 bytes when none can be had).
    void useBuffer(long size, long step);
    void releaseBuffer();

    EpsIO& m_io;
    EpsStream m_stream;
    MemBuf m_buffer;
    std::vector<uint8_t> m_row;  // one block line (reading) or one channel run (writing)
};

class EpsIO::EPSRd : public EpsIO::EPS {
  public:
    using EPS::EPS;
    void beginImage() override;
    void endImage() override;
    void readRows(int rows) override;

  private:
    // One block line into m_row: binary data must be whole, hexadecimal text may end early.
    void readLine(int bytes);
};

class EpsIO::EPSWr : public EpsIO::EPS {
  public:
    using EPS::EPS;
    void beginImage() override;
    void endImage() override;
    void writeRows(int rows) override;

  protected:
    // The band of the record's rows (1024 KB at most once the image passes 100 KB).
    void makeBand();
    void writeHeader();
    void writeRun(const uint8_t* bytes, int n);
};

// Two passes: the preview into a TIFF from byte 30 (the handler's stream closed meanwhile),
// then the PostScript after it and the DOS EPS header that points at both.
class EpsIO::EPSWp : public EpsIO::EPSWr {
  public:
    using EPSWr::EPSWr;
    void abort() override;
    void beginImage() override;
    void endImage() override;
    void writeRows(int rows) override;

  private:
    void setPreviewTags();

    TiffFile m_tiff;
    DosEpsHeader m_header;
};

}  // namespace EPS_FILE
