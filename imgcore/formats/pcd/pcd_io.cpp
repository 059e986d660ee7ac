/*
 * Adapts PCDDecoder to the FormatIO calls. open describes the largest resolution; getImgInfo, and
 * srcArea when the target size differs, may switch to another through deliver. beginImage sizes
 * the decoder from what deliver stored, so the choice must be settled before it; getPix then
 * copies pixels out of whole decoded rows. This state sits in the one object instance() returns,
 * which therefore serves one transfer at a time until close.
 */
#include "imgcore/formats/pcd/pcd_io.h"

#include <algorithm>

#include "imgcore/core/avail_memory.h"

namespace PCD_FILE {

namespace {

const ImgType_t kLoadType[] = {{"ﾌｫﾄCD", "pcd\0", "PCD  ｺﾀﾞｯｸ ﾌｫﾄCD\0*.pcd\0", 12},
                               {nullptr, nullptr, nullptr, 0}};

// Below this much free memory (MB) the rebuilt resolutions decode in small bands.
constexpr int64_t kLowMemoryMB = 9;

}  // namespace

// The per-transfer coder: the decoder, the description and the options it works from.
class PcdIO::PCD {
  public:
    explicit PCD(PcdIO& io) : m_io(io) {}
    // Virtual because m_codec deletes a PCDRd through a PCD pointer.
    virtual ~PCD() = default;
    virtual void beginImage() {}

  protected:
    PcdIO& m_io;
};

class PcdIO::PCDRd : public PCD {
  public:
    using PCD::PCD;
    // Sets the decoder up for the area, in bands as large as memory allows.
    void beginImage() override {
        const PixInfo_t& p = m_io.m_info.pixInfo;
        const int res = m_io.m_resolution;
        const int width = p.area.right - p.area.left, height = p.area.bottom - p.area.top;
        int rows = height;
        // Below resolution 4 the whole height is tried as one band; from 4 on the band starts
        // smaller, and low memory overrides the rotation.
        if (res >= 4) {
            if (availMemory(1 << 20, 0) < kLowMemoryMB)
                rows = 128;
            else if (m_io.m_decoder.rotation(0) & 1)
                rows = res == 4 ? 512 : 1024;
            else
                rows = 256;
        }
        // Halves the band until the decoder accepts it: 256 goes on to 128, 64, 32 and 16, and a
        // failure at 16 raises the memory error. A start below 32 rows gets a single try.
        while (!m_io.m_decoder.setup(res, m_io.m_grey, width, rows)) {
            rows /= 2;
            if (rows <= 15) throw ImageLIB::Err(IXERR_MEMORY);
        }
    }
};

PcdIO::PcdIO() : FormatIO(12, 0, kLoadType) {}
// Defaulted here, not in the header, because the unique_ptr needs the complete PCD type to delete
// it.
PcdIO::~PcdIO() = default;

PcdIO& instance() {
    static PcdIO io;
    return io;
}

iIMGIO::DLGINFO* PcdIO::defLoadInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, 12, DLGINFO::LOAD)) return nullptr;
    optBytes(info)[0] = 2;  // Base
    optBytes(info)[1] = 0;  // colour
    return info;
}

int PcdIO::loadPreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    m_loadRec = nullptr;
    return 0;
}

void PcdIO::describePac(const PCDDecoder& d, ImgFileInfo_t& info) {
    PcdChoice c;
    d.choose(c, -1);
    PixInfo_t& p = info.pixInfo;
    describe(p, c.width, c.height, PIXMODEL_RGB, 24, 8, 3, 0);
    p.hasAlpha = 0;
    p.compressed = 1;
    p.foreground = COLOR_t(RGB32_t{}, CMY32_t{});
    p.background = COLOR_t(RGB32_t{0xFF, 0xFF, 0xFF, 0xFF}, CMY32_t{});
    defaultResolution(p);
    describeFile(info, 1, 0, dataSizeOf(c.width, c.height, 24));
}

int PcdIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    if (out) *out = 0;
    PCDDecoder d;
    if (!info || !d.open(path)) return 0;
    // Built in a separate record, so a file that does not open leaves *info untouched; the
    // caller's fileInfo is carried over into the result.
    ImgFileInfo_t rec;
    describePac(d, rec);
    rec.fileInfo = info->fileInfo;
    *info = rec;
    return 1;
}

int PcdIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0) return 0;
    m_ui = ui;
    m_loadRec = opt;
    m_mode = 0;
    m_lastPercent = -1;
    if (!info || !m_decoder.open(info->fileInfo.path)) throw ImageLIB::Err(IXERR_NO_TYPE);
    m_codec = std::make_unique<PCDRd>(*this);
    // Copied before describePac fills m_info, then put back over whatever that wrote to fileInfo.
    const FileInfo_t facts = info->fileInfo;
    describePac(m_decoder, m_info);
    m_info.fileInfo = facts;
    // Until getImgInfo applies the options, the transfer delivers what the description says.
    PcdChoice largest;
    m_decoder.choose(largest, -1);
    deliver(largest);
    m_grey = optByte(opt, 11, 0) != 0;
    if (caps) m_caps = *caps;
    // The number of images to deliver: 1, or less when the caller's maxImages is lower.
    return std::min(1, caps ? caps->maxImages : 1);
}

int PcdIO::close() {
    m_decoder.close();
    m_loadRec = nullptr;
    m_codec.reset();
    m_info = ImgFileInfo_t();
    m_row = {};
    return 1;
}

int PcdIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = 6144;
    caps.maxHeight = 4096;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 0;
    caps.maxLayers = 1;
    caps.maxImages = 1;
    caps.flags |= CAPS_COMPOSITE;
    return 1;
}

// Keeps size, area, row count and resolution number in step: beginImage takes its band from the
// area and the resolution, and getPix checks its coordinates against the size.
void PcdIO::deliver(const PcdChoice& c) {
    PixInfo_t& p = m_info.pixInfo;
    p.width = c.width;
    p.height = c.height;
    p.area = RECT{0, 0, c.width, c.height};
    m_info.imgInfo.totalRows = c.height;
    m_resolution = c.resolution;
}

int PcdIO::getImgInfo(int, ImgInfo_t& img) {
    // Without a stored option the size falls back to 2, the same value defLoadInfo writes.
    const PcdSize& size = pcdSizeTable[pcdSizeIndex(optByte(m_loadRec, 10, 2))];
    PcdChoice c;
    if (!m_decoder.choose(c, size.resolution)) throw ImageLIB::Err(IXERR_PROGRAM);
    m_grey = optByte(m_loadRec, 11, 0) != 0;
    deliver(c);
    img.imageCount = 1;
    img.layerCount = 1;
    img.totalRows = c.height;
    return 1;
}

int PcdIO::srcArea(int, const ImgInfo_t&, RECT& dst, RECT& src) {
    if (dst.width() == src.width() && dst.height() == src.height()) return 1;
    PcdChoice c;
    // When no resolution is found for the target size, the current choice and src stay as they
    // are, and the call still succeeds.
    if (!m_decoder.chooseForSize(c, dst.width(), dst.height())) return 1;
    deliver(c);
    src = RECT{0, 0, c.width, c.height};
    return 1;
}

int PcdIO::beginImage(int) {
    if (!m_codec) throw ImageLIB::Err(IXERR_PROGRAM);
    m_codec->beginImage();
    return 1;
}

int PcdIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count <= 0) return count;
    const PixInfo_t& p = m_info.pixInfo;
    if (!m_codec || y < 0 || y >= p.height || x < 0 || x >= p.width) return 0;
    checkCancel();
    // The decoder writes whole rows: only the pixels asked for leave this buffer.
    m_row.resize(static_cast<size_t>(p.width));
    m_decoder.readRow(y, m_row.data());
    // Clipped at the right edge: with width 768, x 760 and count 20, 8 pixels are copied and 8 is
    // returned.
    const int n = std::min(count, p.width - x);
    std::copy_n(m_row.begin() + x, n, px);
    if (rowFlags) *rowFlags = ROW_OPAQUE;
    return n;
}

}  // namespace PCD_FILE
