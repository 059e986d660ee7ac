/*
 * Connects the coders of an EPS transfer to the image library: it reads the head of a file, passes
 * rows through a band in memory and settles the pixel layout of a save. open picks one coder, a
 * reader or one of two writers, and beginImage, endImage and abort hand on to it. m_bandTop and
 * m_bandEnd mark the image rows the band holds, and m_map presents those rows as a small image of
 * its own. Within a pass this window only moves down, so a row that has left it cannot be reached
 * again.
 */
#include "imgcore/formats/eps/eps_io.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/rect.h"
#include "imgcore/formats/eps/eps_coder.h"

namespace EPS_FILE {

namespace {

// The strings pack several parts, each closed by a NUL; the literal's own NUL after the last one
// ends the list. The row of null pointers ends the table.
const ImgType_t kLoadType[] = {
    {"EPS", "eps\0epsf\0epsi\0", "EPS  ｴﾝｶﾌﾟｾﾙ ﾎﾟｽﾄｽｸﾘﾌﾟﾄ ﾌｧｲﾙ ﾌｫｰﾏｯﾄ\0*.eps;*.epsf;*.epsi\0", 10},
    {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {
    {"EPS", "eps\0epsf\0", "EPS  ｴﾝｶﾌﾟｾﾙ ﾎﾟｽﾄｽｸﾘﾌﾟﾄ ﾌｧｲﾙ ﾌｫｰﾏｯﾄ\0*.eps\0", kSaveSize},
    {nullptr, nullptr, nullptr, 0}};

// The largest preview side.
constexpr int kPreviewSide = 512;

// The text after the last path separator.
const char* fileNamePart(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
    return name;
}

int roundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

EpsIO::EpsIO() : FormatIO(10, kSaveSize, kLoadType, kSaveType) {}
EpsIO::~EpsIO() = default;

EpsIO& instance() {
    // Made on the first call and shared by all callers of this function, together with the state
    // of the transfer it holds.
    static EpsIO io;
    return io;
}

iIMGIO::DLGINFO* EpsIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    std::fill(optBytes(info), optBytes(info) + 4, 0);
    return info;
}

// Fills `info` and `data` from the head of the file at `base` and returns 1. On failure it catches
// the exception and returns 0 with both cleared, except for the file facts, which are kept.
// `error` then points at a static text, or stays null when the failure was raised by the stream
// and not by a check here.
int EpsIO::readHeader(JQstdio& io, ImgFileInfo_t& info, EpsFileData& data, const char*& error,
                      long base) {
    const FileInfo_t facts = info.fileInfo;
    info = ImgFileInfo_t();
    info.fileInfo = facts;
    data = EpsFileData();
    error = nullptr;
    MemBuf buffer;
    EpsStream s(io);
    try {
        s.findStart(1, base);
        const long length = s.seek(0, 2);
        if (length - base < 4) {
            error =
                length - base <= 0 ? "ファイルサイズが０バイトです" : "ファイルサイズが不正です";
            throw ImageLIB::Err(IXERR_UNREADABLE, error);
        }
        buffer.alloc(std::min(length, 65536L), 4096);
        s.setBuffer(buffer.data(), static_cast<int>(buffer.size()));
        s.begin(1, base);
        long start = base;
        if (readDosHeader(s, data.dos, base)) {
            // Offsets in the DOS header count from `base`. The PostScript may not start inside the
            // 30-byte header nor at or past the end of the file. Without such a header it starts
            // at `base`, and parseDsc seeks there itself because the test has moved the stream.
            start = base + static_cast<long>(data.dos.psOffset);
            if (data.dos.psOffset < DosEpsHeader::kSize || start >= length)
                throw ImageLIB::Err(IXERR_UNREADABLE, error = "ファイルサイズが不正です");
            if (data.dos.tiffOffset && data.dos.tiffLength) {
                data.tiffOffset = base + static_cast<long>(data.dos.tiffOffset);
                PixInfo_t preview;
                TiffFile tiff;
                // A preview that readInfoAt reports as unreadable does not fail the file; its size
                // is just left at 0.
                if (tiff.readInfoAt(io.name(), data.tiffOffset, preview)) {
                    info.previewWidth = preview.width;
                    info.previewHeight = preview.height;
                }
            }
        }
        data.psStart = start;
        data.psLength = length - start;
        if (!parseDsc(s, data.desc, error, start)) throw ImageLIB::Err(IXERR_NOT_FORMAT, error);

        const EpsImageDesc& d = data.desc;
        PixInfo_t& p = info.pixInfo;
        describe(p, d.width, d.height, d.model, d.bits * d.channels, d.bits, d.channels, 0);
        p.orientation = d.rowOrder;
        p.xResolution = p.yResolution = d.resolution;
        defaultResolution(p);
        // Kept aside and put back, so the preview's size stands whatever describeFile writes to
        // the record.
        const int previewWidth = info.previewWidth, previewHeight = info.previewHeight;
        describeFile(info, 1, d.dataPos, dataSizeOf(d.width, d.height, p.bitsPerPixel));
        info.previewWidth = previewWidth;
        info.previewHeight = previewHeight;
        s.setBuffer(nullptr, 0);
        return 1;
    } catch (const iXERR&) {
        info = ImgFileInfo_t();
        info.fileInfo = facts;
        data = EpsFileData();
        return 0;
    }
}

int EpsIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    m_error = nullptr;
    return readInfoFrom(path, out, info, [this](JQstdio& io, ImgFileInfo_t& rec) {
        EpsFileData data;
        return readHeader(io, rec, data, m_error, 0);
    });
}

// Returns 1 even when there is no preview to draw or the head cannot be read; only a file that
// does not open raises an error here. The head is read into a copy, so the caller's record stays
// as it was, and the stream is closed before TiffFile opens the path by itself.
int EpsIO::loadPreview(const char* path, void*, ImgFileInfo_t* info, DIBmp* preview, int) {
    if (!info || !preview || !preview->row0) return 1;
    JQstdio io;
    if (!io.open(path, "rb")) throw ImageLIB::Err(IXERR_OPEN);
    ImgFileInfo_t rec = *info;
    EpsFileData data;
    const char* error = nullptr;
    const int ok = readHeader(io, rec, data, error, 0);
    io.close();
    if (ok && data.tiffOffset > 0) TiffFile().readEpsPreview(path, data.tiffOffset, *preview);
    m_loadRec = nullptr;
    return 1;
}

int EpsIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0 && mode != 1) return 0;
    openTransfer(info, caps, opt, mode, ui);
    m_previewPending = false;
    m_bandTop = m_bandEnd = 0;
    if (mode == 0) {
        m_coder = std::make_unique<EPSRd>(*this);
        const char* error = nullptr;
        if (!readHeader(m_io, m_info, m_eps, error, 0)) throw ImageLIB::Err(IXERR_NO_TYPE, error);
        m_budgetKB = (m_caps.flags & CAPS_PREVIEW) ? 64 : 512;
        return std::min(m_info.imageCount, m_caps.maxImages);
    }
    // Byte 0 asks for a preview, 1 for mono and 2 for 256 colours; other values mean none. Byte 3
    // set to 1 makes setInfo order the rows from the bottom up.
    for (int i = 0; i < 4; ++i) m_opt[i] = optByte(opt, OPT_PREVIEW + i, 0);
    m_previewPending = m_opt[0] == 1 || m_opt[0] == 2;
    if (m_previewPending)
        m_coder = std::make_unique<EPSWp>(*this);
    else
        m_coder = std::make_unique<EPSWr>(*this);
    m_title = fileNamePart(info->fileInfo.path);
    m_budgetKB = 1024;
    return 1;
}

int EpsIO::close() {
    // The coder refers to this handler and works on its stream, so it is freed before
    // closeTransfer ends the transfer.
    m_coder.reset();
    m_map.detach();
    m_eps = EpsFileData();
    m_previewPending = false;
    closeTransfer();
    return 1;
}

int EpsIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kMaxEpsSide;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 0;
    caps.maxLayers = caps.maxImages = 1;
    // Mono, grey, RGB, indexed and CMYK; bit 15 marks the EPS handler's record.
    caps.flags |= capsModelBit(PIXMODEL_MONO) | capsModelBit(PIXMODEL_GREY) |
                  capsModelBit(PIXMODEL_RGB) | capsModelBit(PIXMODEL_INDEXED) |
                  capsModelBit(PIXMODEL_CMYK) | (1 << 15) | CAPS_COMPOSITE;
    return 1;
}

// ---- the band ----

int EpsIO::bandRows(long whole) const {
    const PixInfo_t& p = m_info.pixInfo;
    const long r = Band::rowBytesOf(p.width, p.bitsPerPixel);
    const long n = p.height;
    if (r <= 0 || r * n <= whole) return static_cast<int>(n);
    // With rows of 3000 bytes and a height of 2000, the 512 KB budget gives 524288 / 3000 = 174
    // rows. A preview read has 64 KB and at most a tenth of the height, but the next step raises
    // any result to at least 64 KB worth of rows, here 21. A row longer than that still gets a
    // band of one row.
    long rows = std::min(n, m_budgetKB * 1024L / r);
    if (m_caps.flags & CAPS_PREVIEW) rows = std::min(rows, n / 10);
    rows = std::max(rows, std::max(1L, 65536L / r));
    return static_cast<int>(std::min(rows, n));
}

void EpsIO::makeBand(int rows) {
    const PixInfo_t& p = m_info.pixInfo;
    if (!m_band.createUpTo(BandKind::Index, p.width, rows, p.bitsPerPixel))
        throw ImageLIB::Err(IXERR_MEMORY);
    // The band may have come out with fewer rows than asked for, so the map takes its height from
    // the band. It knows nothing of the image's rows: callers pass y less m_bandTop.
    m_map.info = p;
    m_map.info.height = m_band.rows();
    m_map.info.area = RECT{0, 0, p.width, m_band.rows()};
    m_map.stride = static_cast<int32_t>(m_band.stride());
    m_map.row0 = m_band.row(0);
    m_map.palette = nullptr;
}

int EpsIO::beginImage(int) {
    if (!m_coder) throw ImageLIB::Err(IXERR_PROGRAM);
    m_coder->beginImage();
    return 1;
}

int EpsIO::endImage(int) {
    if (m_coder) m_coder->endImage();
    if (m_mode == 1) m_band.release();
    return 1;
}

int EpsIO::abort(int, const iXERR&) {
    if (m_coder) m_coder->abort();
    // From here on getRow and putRow find the band empty and return 0.
    m_band.release();
    return 1;
}

// ---- reading ----

template <typename Px>
int EpsIO::getRow(int x, int y, int count, Px* px, int* rowFlags) {
    if (count <= 0) return count;
    if (rowFlags) *rowFlags = 0;
    const int h = m_info.pixInfo.height;
    if (m_mode != 0 || !m_coder || m_band.empty() || y < 0 || y >= h) return 0;
    // The file is decoded in order, so bands on the way to y are read even if nobody asked for
    // them. With bands of 174 rows, y = 200 takes two reads, after which the window is 174 to 348
    // and y is band row 26. The last read is cut to the rows that remain. The window moves only
    // after readRows has succeeded.
    while (y >= m_bandEnd) {
        const int n = std::min(m_band.rows(), h - m_bandEnd);
        m_coder->readRows(n);
        m_bandTop = m_bandEnd;
        m_bandEnd += n;
    }
    if (y < m_bandTop) return 0;  // rows come top to bottom
    return m_map.getPix(x, y - m_bandTop, count, px);
}

int EpsIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    return getRow(x, y, count, px, rowFlags);
}
int EpsIO::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    return getRow(x, y, count, px, rowFlags);
}

// ---- writing ----

int EpsIO::setInfo(int image, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    const int w = src.width, h = src.height;
    int xres = src.xResolution, yres = src.yResolution;
    if (image == 0 && m_previewPending) {
        // A picture of at most 72 dpi and 512 pixels a side, for programs without PostScript.
        int pw = w, ph = h;
        // A width of 3000 at 300 dpi becomes 3000 * 72 / 300 = 720 pixels at 72 dpi. The inner max
        // avoids a division by 0, the outer one keeps a thin picture at least one pixel wide.
        if (xres > 72 || yres > 72) {
            pw = std::max(1, roundHalfUp(w * 72.0 / std::max(1, xres)));
            ph = std::max(1, roundHalfUp(h * 72.0 / std::max(1, yres)));
            xres = yres = 72;
        }
        if (pw > kPreviewSide || ph > kPreviewSide) {
            RECT fit{0, 0, kPreviewSide, kPreviewSide};
            fitRect(fit, RECT{0, 0, pw, ph}, false);
            const int fw = std::max(1, fit.width()), fh = std::max(1, fit.height());
            // The resolution shrinks with the pixels, so the printed size stays about the same:
            // 720 pixels brought to 512 turn 72 dpi into 51.
            xres = roundHalfUp(xres * static_cast<double>(fw) / pw);
            yres = roundHalfUp(yres * static_cast<double>(fh) / ph);
            pw = fw, ph = fh;
        }
        dst.width = pw, dst.height = ph;
        const bool mono = m_opt[0] == 1;
        m_quant = QuantizeInfo_t();
        for (RGB32_t& e : m_quant.entries) e = RGB32_t{0xFF, 0xFF, 0xFF, 0xFF};
        m_quant.count = 0;
        m_quant.transparentIndex = -1;
        m_quant.dither = 2;
        if (mono) {
            describeTarget(dst, PIXMODEL_MONO, 1, 1, 1, 2);
            m_quant.colours = 2, m_quant.method = 6, m_quant.greyscale = 1;
        } else {
            describeTarget(dst, PIXMODEL_INDEXED, 8, 8, 1, 256);
            m_quant.colours = 256, m_quant.method = 3, m_quant.greyscale = 0;
        }
        // dst keeps a pointer to m_quant after this call, which is why the palette is a member and
        // not a local.
        dst.palette = &m_quant;
    } else {
        // Grey and CMYK are stored as they are; every other model, mono and indexed included, is
        // written as 24-bit RGB.
        const int model = src.model == PIXMODEL_GREY   ? PIXMODEL_GREY
                          : src.model == PIXMODEL_CMYK ? PIXMODEL_CMYK
                                                       : PIXMODEL_RGB;
        const int samples = model == PIXMODEL_GREY ? 1 : model == PIXMODEL_CMYK ? 4 : 3;
        dst.width = w, dst.height = h;
        describeTarget(dst, model, 8 * samples, 8, samples, 0);
        dst.orientation = m_opt[3] == 1 ? 2 : 0;
        // A resolution of 0 would leave the bounding box undefined: 72 dpi draws a pixel a point.
        if (xres <= 0) xres = 72;
        if (yres <= 0) yres = 72;
    }
    dst.xResolution = std::max(1, xres);
    dst.yResolution = std::max(1, yres);
    m_info.pixInfo = dst;
    describeFile(m_info, 1, 0, dataSizeOf(dst.width, dst.height, dst.bitsPerPixel));
    return 1;
}

int EpsIO::dstArea(int image, ImgInfo_t& img, RECT&, RECT&) {
    // Two passes over the image: the preview first, then the PostScript.
    if (image == 0 && m_previewPending) img.layerCount = 2;
    return 1;
}

// Writes out the current window and moves it on, cut at the image's height. For 250 rows in bands
// of 100 the windows are 0 to 100, 100 to 200 and 200 to 250; then both ends are 250 and putRow
// turns every row away.
void EpsIO::writeBand() {
    m_coder->writeRows(m_bandEnd - m_bandTop);
    m_bandTop = m_bandEnd;
    m_bandEnd = std::min(m_bandEnd + m_band.rows(), m_info.pixInfo.height);
}

template <typename Put>
int EpsIO::putRow(int y, Put&& put) {
    // Takes only rows inside the current window. `put` gets the row's place in the band, while
    // bandRowPut gets the image row; a result of 0 or less is returned without counting the row as
    // delivered.
    if (m_mode != 1 || !m_coder || m_band.empty() || y < m_bandTop || y >= m_bandEnd) return 0;
    const int n = put(y - m_bandTop);
    return n <= 0 ? n : bandRowPut(y, n);
}

int EpsIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (count <= 0) return count;
    return putRow(y, [&](int row) { return m_map.putPix(x, row, count, px); });
}
int EpsIO::putPix(int x, int y, int count, const CMY40_t* px, int) {
    if (count <= 0) return count;
    return putRow(y, [&](int row) { return m_map.putPix(x, row, count, px); });
}
int EpsIO::putPix(int x, int y, int bits, int count, const unsigned char* px, int) {
    if (count <= 0) return count;
    return putRow(y, [&](int row) { return m_map.putPix(x, row, bits, count, px); });
}

}  // namespace EPS_FILE
