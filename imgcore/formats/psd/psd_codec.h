// The PSD codec of one transfer: the file's layer records and the reading of their pixels.
// PSD reads the structure (header, resources, layers) and describes the images; PSDRd decodes
// the channels of one block band by band into the handler's band bitmap.
#pragma once

#include <vector>

#include "imgcore/formats/common/jq_stdio.h"
#include "imgcore/formats/psd/psd_io.h"

namespace PSD_FILE {

class PsdIO::PSD {
  public:
    PSD(iFSIO& io, ImgFileInfo_t& info, PSDInfo_t& psd, PSDSections_t& sections)
        : reader(io), m_info(&info), m_psd(&psd), m_sec(&sections) {}
    virtual ~PSD();

    virtual void beginTransfer() {}
    virtual void endTransfer() {}
    virtual void beginImage(DIBmp&, int, RECT&, RECT&) {}
    virtual void endImage(DIBmp&) {}
    virtual void readBand(pixmap_t&, int, int, int, int, const PSDBlock_t&) {}
    virtual void writeBand() {}

    // Reads the header and the sections' places; 1 when the file is a PSD file this reader
    // takes. Refusals raise ImageLIB::Err (4000-4003); short files the stream's error.
    int readHeader(const FileInfo_t& facts, long start);
    void readResources();
    void readThumbInfo();
    // The palette of an indexed file, the transparency flag and the target layer.
    void readColorData(RGB32_t* palette);
    // The layer records, the merged image's channels and the deliverable list.
    void readLayers();

    // The record image i of the transfer reads.
    int selectRecord(int image, const PixCaps_t& caps) const;
    void imgInfo(int image, ImgInfo_t& img);
    void pixInfo(int image, int block, PixInfo_t& p);

    bool mergedOnly() const { return m_mergedOnly; }
    void setMergedOnly(bool on) { m_mergedOnly = on; }
    int deliverableCount() const { return static_cast<int>(deliverable.size()) - 1; }

    ByteReader reader;
    std::vector<PSDLayer_t> layers;  // the layer records, then the merged image's
    int layerCount = 0;
    int adjustments = 0;
    std::vector<int> deliverable;  // record indexes, then the merged record's
    int32_t totalRows = 0;

  protected:
    int mergedIndex() const { return deliverable.empty() ? 0 : deliverable.back(); }
    void readLayerRecord(PSDLayer_t& layer, int64_t infoEnd);
    void readMerged(PSDLayer_t& merged);

    ImgFileInfo_t* m_info;
    PSDInfo_t* m_psd;
    PSDSections_t* m_sec;
    bool m_mergedOnly = false;
};

class PsdIO::PSDRd : public PsdIO::PSD {
  public:
    using PSD::PSD;
    ~PSDRd() override;

    // Sizes the band bitmap and the buffers for the current block; dst and src receive the
    // areas getPix works on.
    void beginImage(DIBmp& band, int budgetKB, RECT& dst, RECT& src) override;
    void endImage(DIBmp& band) override;
    // Decodes rows [top, bottom), columns [left, right) of the block into band rows 0...
    void readBand(pixmap_t& band, int left, int top, int right, int bottom,
                  const PSDBlock_t& block) override;

    // Unpacks one PackBits row of rowBytes bytes from the reader into dst; a run that passes
    // the row's end is cut there.
    static void unpackBits(ByteReader& rd, uint8_t* dst, int rowBytes);

  private:
    // The compression of a layer channel; builds its row table on the first read.
    int prepareChannel(PSDLayer_t& layer, PSDChannel_t& ch);

    MemBuf m_readBuf;
    std::vector<uint8_t> m_row;
};

class PsdIO::PSDWr : public PsdIO::PSD {
  public:
    using PSD::PSD;
};

}  // namespace PSD_FILE
