/*
 * Holds the steps that image format handlers share: filling pixel and file descriptions, and
 * running a transfer from open to close. openTransfer() opens the stream and resets the file
 * record, the handler then moves its rows, and closeTransfer() commits a save or closes a load. A
 * save that is given up goes through discard(), which drops the new file. m_mode (0 load, 1 save)
 * tells the two paths apart, and failures travel as thrown errors.
 */
#include "imgcore/formats/common/format_io.h"

#include "imgcore/core/format_panels.h"
#include "imgcore/core/platform_seams.h"

iIMGIO::DLGINFO* initRecord(iIMGIO::DLGINFO* info, int size, int flags) {
    return info ? &info->initHeader(unsigned(size), flags) : nullptr;
}

// Both defaults ignore the size asked for and build the plain 10-byte record; a null info gives
// null.
iIMGIO::DLGINFO* defaultLoadInfo(int, iIMGIO::DLGINFO* info) {
    return initRecord(info, 10, iIMGIO::DLGINFO::LOAD);
}

iIMGIO::DLGINFO* defaultSaveInfo(int, iIMGIO::DLGINFO* info) {
    return initRecord(info, 10, iIMGIO::DLGINFO::SAVE);
}

void describe(PixInfo_t& p, int width, int height, int model, int bitsPerPixel, int bitsPerSample,
              int samplesPerPixel, int paletteSize) {
    p = PixInfo_t();
    p.width = width;
    p.height = height;
    p.model = model;
    p.bitsPerPixel = bitsPerPixel;
    p.bitsPerSample = bitsPerSample;
    p.samplesPerPixel = samplesPerPixel;
    p.planes = 1;
    p.opacity = 0;
    p.paletteSize = paletteSize;
    p.area = RECT{0, 0, width, height};
    p.palette = nullptr;
}

// describe() clears the whole record, so the fields a save target must keep are copied out first
// and put back after. Width and height need no copy because they are passed by value.
void describeTarget(PixInfo_t& dst, int model, int bitsPerPixel, int bitsPerSample,
                    int samplesPerPixel, int paletteSize) {
    const int xres = dst.xResolution, yres = dst.yResolution, alpha = dst.hasAlpha;
    const COLOR_t fg = dst.foreground, bg = dst.background;
    describe(dst, dst.width, dst.height, model, bitsPerPixel, bitsPerSample, samplesPerPixel,
             paletteSize);
    dst.xResolution = xres;
    dst.yResolution = yres;
    dst.hasAlpha = alpha;
    dst.foreground = fg;
    dst.background = bg;
}

void askPalette(PixInfo_t& dst, QuantizeInfo_t& q, const ColourRow& row, int dither) {
    describeTarget(dst, PIXMODEL_INDEXED, 8, 8, 1, 256);
    q = QuantizeInfo_t();
    q.count = 0;
    q.colours = row.colours;
    q.method = row.method;
    q.greyscale = row.greyscale;
    q.dither = dither;
    q.transparentIndex = -1;
    // Set after describeTarget(), which clears the pointer. dst now refers to the caller's q, so q
    // must live as long as this palette is in use.
    dst.palette = &q;
}

void describeFile(ImgFileInfo_t& info, int passes, long dataOffset, int32_t dataSize) {
    // pixInfo must be filled before the call, since the image size is taken from it.
    info.imgInfo = ImgInfo_t(info.pixInfo.width, info.pixInfo.height);
    info.previewWidth = info.previewHeight = 0;
    info.imageCount = 1;
    info.passes = passes;
    info.dataOffset = static_cast<int32_t>(dataOffset);
    info.dataSize = dataSize;
}

void readRgbTable(ByteReader& rd, RGB32_t* table, int n) {
    uint8_t t[768];
    rd.readBytes(t, 3L * n);
    // The file's R, G, B order is turned round: entry 1 takes t[5], t[4], t[3], then 255.
    for (int i = 0; i < n; ++i) table[i] = RGB32_t{t[3 * i + 2], t[3 * i + 1], t[3 * i], 255};
}

void defaultResolution(PixInfo_t& p) {
    // One missing value replaces both: 300 by 0 becomes the screen's pair, and the 300 is not
    // kept.
    if (p.xResolution == 0 || p.yResolution == 0) getScreenDPI(&p.xResolution, &p.yResolution);
}

FormatIO::~FormatIO() = default;

int FormatIO::loadOpt(DLGUI** panels, int type) {
    handOutOptionPanel(panels, m_loadTypes, type, false);
    return m_loadSize;
}
int FormatIO::saveOpt(DLGUI** panels, int type) {
    handOutOptionPanel(panels, m_saveTypes, type, true);
    return m_saveSize;
}

iIMGIO::DLGINFO* FormatIO::defLoadInfo(int size, DLGINFO* info, int) {
    return defaultLoadInfo(size, info);
}
iIMGIO::DLGINFO* FormatIO::defSaveInfo(int size, DLGINFO* info, int) {
    return m_saveSize ? defaultSaveInfo(size, info) : nullptr;
}

int FormatIO::getImgInfo(int, ImgInfo_t& img) {
    img.imageCount = 1;
    img.layerCount = 1;
    img.totalRows = m_info.pixInfo.height;
    return 1;
}

int FormatIO::discard(int) {
    if (m_mode == 1 && m_io.saving()) dropPartialFile();
    return 1;
}

void FormatIO::dropPartialFile() {
    m_io.abandon();
}

void FormatIO::checkCancel() const {
    if (m_ui && !m_ui->notCancelled()) throw ImageLIB::Err(IXERR_INTERRUPTED);
}

void FormatIO::progress(int percent) {
    // m_lastPercent starts at -1 in openTransfer(), so 0 is reported too; a repeated value is
    // dropped.
    if (m_ui && percent != m_lastPercent) {
        m_lastPercent = percent;
        m_ui->progress(percent);
    }
}

void FormatIO::openStream(const ImgFileInfo_t* file, int mode) {
    // Ends a transfer left open; close() also abandons a save that was never committed.
    m_io.close();
    if (mode == 0) {
        if (!m_io.open(file->fileInfo.path, "rb")) throw ImageLIB::Err(IXERR_OPEN);
    } else if (!m_io.create(file->fileInfo.path)) {
        throw iFSIO::Err(m_io.openErrorCode());
    }
}

void FormatIO::openTransfer(const ImgFileInfo_t* file, const PixCaps_t* caps, DLGINFO* opt,
                            int mode, iUI* ui) {
    // Comes first because it may raise; the records, caps and mode below are then still unchanged.
    openStream(file, mode);
    (mode == 0 ? m_loadRec : m_saveRec) = opt;
    m_mode = mode;
    m_ui = ui;
    m_lastPercent = -1;
    if (caps) m_caps = *caps;
    m_info = ImgFileInfo_t();
    m_info.fileInfo = file->fileInfo;
}

void FormatIO::closeTransfer() {
    // A save that got here is complete: its file takes the target's place.
    const bool saving = m_mode == 1 && m_io.saving();
    const bool stored = (saving ? m_io.commit() : m_io.close()) != 0;
    // error(0) reads errno, so the code is fetched before the releases below can change it. The
    // raise waits until the end so that the handler is reset even when the save failed.
    const int code = stored ? 0 : m_io.error(0);
    m_band.release();
    m_loadRec = m_saveRec = nullptr;
    m_info = ImgFileInfo_t();
    // The last bytes never reached the disk: the new file is gone, the target as it was.
    if (saving && !stored) throw iFSIO::Err(code);
}

// The method 1 rows differ only in their colour count, and only the last row asks for greyscale.
const ColourRow colourReductionRows[9] = {{0, 0, 0, " ﾌﾙｶﾗｰ ( 24ﾋﾞｯﾄ )"},
                                          {1, 16, 0, "  16"},
                                          {1, 32, 0, "  32"},
                                          {1, 64, 0, "  64"},
                                          {1, 128, 0, " 128"},
                                          {1, 256, 0, " 256"},
                                          {2, 216, 0, " 216 ( Webカラー )"},
                                          {3, 256, 0, " 256 ( Windows用 )"},
                                          {4, 256, 1, " 256 ( ｸﾞﾚｰｽｹｰﾙ )"}};
