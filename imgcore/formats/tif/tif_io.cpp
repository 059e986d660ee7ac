/*
 * Reads and writes TIFF pictures through a band, a window of rows kept in memory. On loading, the
 * header decides whether the file is read by tiles, strips or scanlines, and asking for a pixel
 * row outside the band moves the band and reads the units it covers. On saving, setInfo() plans
 * format and strips, beginImage() writes the tags from that plan, and rows are put into the band
 * from top to bottom. The calls go open, setInfo when saving, beginImage, pixels, endImage, close;
 * a saved file takes its target's place only in close().
 */
#include "imgcore/formats/tif/tif_io.h"

#include <algorithm>
#include <cstring>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/fixed_drive.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/formats/jpeg/thumb_preview.h"

namespace TIF_FILE {

const ColourRow (&tifColourTable)[9] = colourReductionRows;
// Picked by option byte 11 in setInfo().
const int tifDitherTable[2] = {0, 2};
// Picked by option byte 12: 0 is uncompressed, 1 gives code 5 for PackBits and 2 gives code 3 for
// LZW.
const int tifCompressionCodes[3] = {0, 5, 3};

// Turns the stored code into libtiff's constant; an unknown code is written uncompressed rather
// than refused.
int tiffCompressionOf(int code) {
    switch (code) {
        case 5:
            return COMPRESSION_PACKBITS;
        case 3:
            return COMPRESSION_LZW;
        default:
            return COMPRESSION_NONE;
    }
}

namespace {

const ImgType_t kLoadType[] = {
    {"TIFF", "tif\0tiff\0", "TIFF ﾀｸﾞｲﾒｰｼﾞﾌｧｲﾙﾌｫｰﾏｯﾄ\0*.tif;*.tiff\0", 10},
    {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {
    {"TIFF", "tif\0tiff\0", "TIFF ﾀｸﾞｲﾒｰｼﾞﾌｧｲﾙﾌｫｰﾏｯﾄ\0*.tif;*.tiff\0", kSaveSize},
    {nullptr, nullptr, nullptr, 0}};

constexpr int kMaxSide = 30000;
// One strip larger than this is read a scanline at a time.
constexpr long kWholeStripLimit = 0x80000;
// Largest strip, tile or scanline buffered; a unit beyond it is refused.
constexpr long kMaxUnitBytes = 64L << 20;
// Rows a written strip holds: about this many bytes.
constexpr long kWriteStripBytes = 8192;

// Keeps the high byte, which undoes widenOf() exactly: 0x1212 goes back to 0x12.
inline uint8_t narrowOf(uint16_t v) {
    return static_cast<uint8_t>(v >> 8);
}
// Times 257 repeats the byte, 0x12 becoming 0x1212, so that 255 reaches the full 65535.
inline uint16_t widenOf(uint8_t v) {
    return static_cast<uint16_t>(v * 257);
}

}  // namespace

TifIO::TifIO() : FormatIO(10, kSaveSize, kLoadType, kSaveType) {}
TifIO::~TifIO() = default;

TifIO& instance() {
    static TifIO io;
    return io;
}

// Returns null when the record cannot be set up.
iIMGIO::DLGINFO* TifIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    // The same values that setInfo() and open() fall back on when an option byte is missing.
    const uint8_t defaults[5] = {0, 1, 2, 0, 0};
    std::memcpy(optBytes(info), defaults, sizeof defaults);
    return info;
}

// Decides whether the picture can be read, and how: fills the picture record, the unit plan that
// readBand() follows and the thumbnail record. Returns 0 for what is not supported, possibly with
// the records half filled, so callers work on a copy or drop them.
int TifIO::readHeader(TiffFile& tf, ImgFileInfo_t& info, TifLayoutRecord& rec, PsThumbInfo& thumb) {
    // The file's path and facts are the caller's and must survive the reset.
    const FileInfo_t facts = info.fileInfo;
    info = ImgFileInfo_t();
    rec = TifLayoutRecord();
    thumb = PsThumbInfo();
    try {
        // A missing tag leaves its 0 in place, and the test below then refuses the file.
        uint32_t width = 0, height = 0;
        tf.getField(TIFFTAG_IMAGEWIDTH, &width);
        tf.getField(TIFFTAG_IMAGELENGTH, &height);
        uint16_t planar = 0, bps = 0, photo = 0, spp = 0, unit = 0, format = SAMPLEFORMAT_UINT;
        uint16_t page = 0, pages = 0, extraCount = 0;
        uint16_t* extra = nullptr;
        tf.getFieldDefaulted(TIFFTAG_PLANARCONFIG, &planar);
        tf.getFieldDefaulted(TIFFTAG_BITSPERSAMPLE, &bps);
        tf.getFieldDefaulted(TIFFTAG_PHOTOMETRIC, &photo);
        tf.getFieldDefaulted(TIFFTAG_SAMPLESPERPIXEL, &spp);
        tf.getFieldDefaulted(TIFFTAG_RESOLUTIONUNIT, &unit);
        tf.getFieldDefaulted(TIFFTAG_PAGENUMBER, &page, &pages);
        tf.getFieldDefaulted(TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
        tf.getFieldDefaulted(TIFFTAG_SAMPLEFORMAT, &format);
        if (width == 0 || height == 0 || bps == 0 || planar != PLANARCONFIG_CONTIG ||
            width > INT32_MAX || height > INT32_MAX)
            return 0;
        // Floating-point and signed samples have no place in the pixel model.
        if (format != SAMPLEFORMAT_UINT) return 0;
        PixInfo_t& p = info.pixInfo;
        if (!tf.readInfo(p)) return 0;
        TiffLayout layout;
        // Only checks here that a row converter exists; beginImage() asks again to get the layout
        // it keeps.
        if (!tiffLayoutOf(p.model, photo, bps, spp, layout)) return 0;
        const int w = p.width, h = p.height;

        if (tf.isTiled()) {
            uint32_t tw = 0, th = 0;
            tf.getField(TIFFTAG_TILEWIDTH, &tw);
            tf.getField(TIFFTAG_TILELENGTH, &th);
            if (tw == 0 || th == 0 || tw > INT32_MAX || th > INT32_MAX) return 0;
            rec.access = TIF_TILES;
            rec.unitWidth = static_cast<int32_t>(tw);
            rec.unitHeight = static_cast<int32_t>(th);
            // Rounded up, so a partly filled last tile counts: a width of 1000 with tiles of 256
            // gives 4.
            rec.unitsAcross = static_cast<int32_t>((int64_t{w} + tw - 1) / tw);
            rec.unitsDown = static_cast<int32_t>((int64_t{h} + th - 1) / th);
            // Capped to fit the field; a capped size is far above the unit limit tested below and
            // is refused there.
            rec.unitSize = static_cast<int32_t>(std::min<tmsize_t>(tf.tileSize(), INT32_MAX));
            rec.unitCount = static_cast<int32_t>(tf.numberOfTiles());
            // Packed tiles must start on a byte and hold their rows.
            if ((int64_t{tw} * bps * spp) % 8 != 0 ||
                int64_t{tiffRowBytes(layout, tw)} * th > rec.unitSize)
                return 0;
        } else if (tf.numberOfStrips() == 1 && tf.stripSize() > kWholeStripLimit) {
            // One big strip would need a buffer for the whole picture, so it is treated as units
            // one row high.
            rec.access = TIF_SCANLINES;
            rec.unitSize = static_cast<int32_t>(std::min<tmsize_t>(tf.scanlineSize(), INT32_MAX));
            rec.unitCount = 1;
            rec.unitWidth = w;
            rec.unitHeight = 1;
            rec.unitsAcross = 1;
            rec.unitsDown = h;
        } else {
            // A file without RowsPerStrip has one strip of every row.
            uint32_t rows = UINT32_MAX;
            tf.getFieldDefaulted(TIFFTAG_ROWSPERSTRIP, &rows);
            // The clamp also turns 0 into 1, which keeps the division below defined, and cuts a
            // strip taller than the picture to its height.
            rows = std::clamp<uint32_t>(rows, 1, static_cast<uint32_t>(h));
            rec.access = TIF_STRIPS;
            rec.unitSize = static_cast<int32_t>(std::min<tmsize_t>(tf.stripSize(), INT32_MAX));
            rec.unitCount = static_cast<int32_t>(tf.numberOfStrips());
            rec.unitWidth = w;
            rec.unitHeight = static_cast<int32_t>(rows);
            rec.unitsAcross = 1;
            rec.unitsDown = static_cast<int32_t>((int64_t{h} + rows - 1) / rows);
        }
        // The distance in bytes from one row to the next inside a unit; beginImage() works out the
        // same value for m_lineBytes.
        const long line = rec.access == TIF_TILES ? tiffRowBytes(layout, rec.unitWidth)
                                                  : static_cast<long>(tf.scanlineSize());
        // readBand() steps through a unit by this distance unchecked, so a row's pixels must fit
        // in one line and the lines in the unit: 16 lines of 3000 bytes need at least 48000.
        if (rec.unitSize <= 0 || rec.unitSize > kMaxUnitBytes || line <= 0 ||
            line < tiffRowBytes(layout, rec.unitWidth) ||
            int64_t{line} * rec.unitHeight > rec.unitSize)
            return 0;

        rec.pageCount = pages;
        // Kept for beginImage(), which needs it to find the layout again.
        rec.photometric = photo;
        rec.associatedAlpha = extraCount == 1 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;
        p.hasAlpha = (p.model == PIXMODEL_GREY && spp == 2) ||
                     (p.model == PIXMODEL_RGB && spp == 4) ||
                     (p.model == PIXMODEL_CMYK && spp == 5);
        // A resolution without a real unit means nothing, and one direction alone is no use: both
        // are cleared before the default is applied.
        if (unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) p.xResolution = p.yResolution = 0;
        if (p.xResolution <= 0 || p.yResolution <= 0) p.xResolution = p.yResolution = 0;
        defaultResolution(p);
        describeFile(info, 1, 0, dataSizeOf(w, h, p.bitsPerPixel));
        // A picture of at most 256 by 256 is not searched for a thumbnail.
        if ((w > 256 || h > 256) && tf.read8BIM(thumb)) {
            info.previewWidth = thumb.width;
            info.previewHeight = thumb.height;
        }
        info.fileInfo = facts;
        return 1;
    } catch (const iXERR&) {
        // Nothing read before the failure may remain, except the file's own facts.
        info = ImgFileInfo_t();
        info.fileInfo = facts;
        rec = TifLayoutRecord();
        return 0;
    }
}

// Works on a copy, so the caller's record changes only on success.
int TifIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    if (out) *out = 0;
    if (!info) return 0;
    TiffFile tf;
    if (!tf.open(path, "ru")) return 0;
    ImgFileInfo_t rec = *info;
    TifLayoutRecord layout;
    PsThumbInfo thumb;
    const int ok = readHeader(tf, rec, layout, thumb);
    tf.close();
    if (ok) *info = rec;
    return ok;
}

// A missing or unsuitable thumbnail is no error: the call still returns 1 and draws nothing. Only
// a file that cannot be opened throws.
int TifIO::loadPreview(const char* path, void*, ImgFileInfo_t* info, DIBmp* preview, int) {
    if (!info || !preview || !preview->row0) return 1;
    TiffFile tf;
    if (!tf.open(path, "ru")) throw ImageLIB::Err(IXERR_OPEN);
    ImgFileInfo_t rec = *info;
    TifLayoutRecord layout;
    PsThumbInfo t;
    const int ok = readHeader(tf, rec, layout, t);
    tf.close();
    // TIFF files carry JFIF (format 1) or raw (format 0) thumbnails.
    if (!ok || t.format > 1) return 1;
    // The thumbnail is drawn from the file's bytes, not through the TIFF reader, so the file is
    // opened a second time.
    JQstdio io;
    if (!io.open(path, "rb")) throw ImageLIB::Err(IXERR_OPEN);
    drawPsThumbnail(io, t, *preview);
    return 1;
}

int TifIO::savePreview(const char*, void*, ImgFileInfo_t*, DIBmp*, int) {
    m_saveRec = nullptr;
    return 0;
}

// Mode 0 loads, mode 1 saves; another mode or a missing record returns 0. Anything left from an
// earlier file is released first, since the one object serves file after file.
int TifIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if ((mode != 0 && mode != 1) || !info) return 0;
    releaseCodec();
    m_tiff.close();
    m_mode = mode;
    m_ui = ui;
    m_lastPercent = -1;
    if (caps) m_caps = *caps;
    (mode == 0 ? m_loadRec : m_saveRec) = opt;
    m_writing = mode == 1;
    const char* path = info->fileInfo.path;
    if (mode == 1) {
        // Option byte 13 chooses the byte order: in libtiff "b" is big-endian and "l"
        // little-endian.
        const char* fileMode = optByte(opt, 13, 0) ? "wb" : "wl";
        if (!m_tiff.create(path, fileMode)) throw iFSIO::Err(m_tiff.openErrorCode());
        // Only the file facts are taken over; the picture's size and format come later from
        // setInfo().
        m_info = ImgFileInfo_t();
        m_info.fileInfo = info->fileInfo;
        m_budgetKB = 2048;
        return 1;
    }
    if (!m_tiff.open(path, isFixedDrive(path) ? "r" : "ru")) throw ImageLIB::Err(IXERR_OPEN);
    m_info = *info;
    if (!readHeader(m_tiff, m_info, m_rec, m_thumb)) {
        m_tiff.close();
        throw ImageLIB::Err(IXERR_NO_TYPE);
    }
    // A preview makes do with a smaller band; bandRowsFor() turns these kilobytes into rows.
    m_budgetKB = (m_caps.flags & CAPS_PREVIEW) ? 128 : 2048;
    return 1;
}

// Detaches the wide view before the band it looks into is released. Used at the end of an image
// and before a new file, so it must cope with having nothing to release.
void TifIO::releaseCodec() {
    m_unit.reset();
    m_unitBytes = 0;
    m_alpha.clear();
    m_alpha.shrink_to_fit();
    m_wideView.detach();
    m_band.release();
}

int TifIO::close() {
    // A save that got here is complete: its file takes the target's place.
    int code = 0;
    if (m_writing && m_tiff.saving()) {
        try {
            m_tiff.commit();
        } catch (const iXERR& e) {
            // Only noted for now, so that the cleanup below still runs; it is thrown at the very
            // end.
            code = e.xerr();
        }
    }
    m_tiff.close();
    releaseCodec();
    m_loadRec = m_saveRec = nullptr;
    m_info = ImgFileInfo_t();
    m_rec = TifLayoutRecord();
    m_thumb = PsThumbInfo();
    if (code) throw iFSIO::Err(code);
    return 1;
}

// Adds its model bits to the flags already present and sets the limits outright.
int TifIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kMaxSide;
    caps.maxBitsPerSample = 16;
    caps.maxColors = 256;
    caps.maxLayers = caps.maxImages = 1;
    caps.flags |= capsModelBit(PIXMODEL_MONO) | capsModelBit(PIXMODEL_GREY) |
                  capsModelBit(PIXMODEL_RGB) | capsModelBit(PIXMODEL_INDEXED) |
                  capsModelBit(PIXMODEL_CMYK);
    return 1;
}

int TifIO::discard(int) {
    // When saving, the unfinished output is removed; a file being read is left alone.
    if (m_writing) m_tiff.closeAndRemove();
    releaseCodec();
    return 1;
}

// ---- bands ----

int TifIO::bandRowsFor(int unitHeight) const {
    // Picks the band's height. A picture under 102400 bytes is held whole; a larger one gets a
    // tenth of its units, limited by the budget but never less than one unit.
    const PixInfo_t& p = m_info.pixInfo;
    const int h = p.height;
    const long rowBytes = Band::rowBytesOf(p.width, p.bitsPerPixel);
    const int64_t unitBytes = int64_t{unitHeight} * rowBytes;
    // As many units as fit in 32 KB, at least one.
    const int64_t minRows =
        unitHeight * std::max<int64_t>(1, 32768 / std::max<int64_t>(1, unitBytes));
    int64_t rows = h;
    if (int64_t{h} * rowBytes >= 102400) {
        const int64_t unitsDown = (h + unitHeight - 1) / unitHeight;
        const int64_t byBudget = int64_t{m_budgetKB} * 1024 / std::max<int64_t>(1, unitBytes);
        // For 3000 by 2000 RGB in strips of 16 rows, a strip is 144000 bytes: 2048 KB allow 14
        // strips, a tenth of 125 is 12, so the band has 192 rows. With 128 KB the budget gives 0
        // and the minimum makes it 16.
        rows = unitHeight * std::min(byBudget, unitsDown * 10 / 100);
        rows = std::max(rows, minRows);
    }
    return static_cast<int>(std::min<int64_t>(rows, h));
}

void TifIO::createBand() {
    const PixInfo_t& p = m_info.pixInfo;
    const int unitH = std::max(1, m_rec.unitHeight);
    int rows = bandRowsFor(unitH);
    // Fewer rows, a unit at a time, while memory is short.
    while (rows > 0 && !m_band.create(m_layout.kind, p.width, rows, m_layout.bandBits))
        rows = rows > unitH ? rows - unitH : rows - 1;
    // The loop ends at 0 only when not even a single row could be had.
    if (rows <= 0) throw ImageLIB::Err(IXERR_MEMORY);
    // Starts out opaque, for pixels whose alpha nobody sets.
    if (m_layout.alphaRow) m_alpha.assign(static_cast<size_t>(rows) * p.width, 255);
    // Needs the finished band, since the view works on its rows.
    m_wideView = tiffWideView(m_layout, m_band);
    m_unitBytes = static_cast<size_t>(std::max(m_rec.unitSize, 1));
    // The buffer is not cleared, which is why readBand() and writeBand() fill the unused part
    // themselves.
    m_unit = std::make_unique_for_overwrite<uint8_t[]>(m_unitBytes);
}

// Creates the band for either direction, but only a save writes tags. For a load it also fetches
// the palette and leaves the band empty, to be filled on demand.
int TifIO::beginImage(int) {
    const PixInfo_t& p = m_info.pixInfo;
    if (!m_tiff.handle()) throw ImageLIB::Err(IXERR_PROGRAM);
    if (m_writing) {
        // Output choice and strip plan were made by setInfo().
        if (!tiffLayoutOf(p.model, PHOTOMETRIC_RGB, 8, p.samplesPerPixel, m_layout))
            throw ImageLIB::Err(IXERR_PROGRAM);
        // Indexed output is 8 bits a pixel even for a small palette, matching the BITSPERSAMPLE
        // tag below.
        if (p.model == PIXMODEL_INDEXED) m_layout.bandBits = 8;
        createBand();
        // Full 256-step grey without a transparent index needs no colour map: the index itself
        // serves as the grey value.
        const bool grey = p.model == PIXMODEL_INDEXED && m_quant.greyscale &&
                          m_quant.count == 256 && m_quant.transparentIndex < 0;
        const int photometric = p.model == PIXMODEL_RGB    ? PHOTOMETRIC_RGB
                                : p.model == PIXMODEL_CMYK ? PHOTOMETRIC_SEPARATED
                                : grey                     ? PHOTOMETRIC_MINISBLACK
                                                           : PHOTOMETRIC_PALETTE;
        const int compression = tiffCompressionOf(p.compressed);
        // libtiff needs the tags that describe the layout before the first strip or scanline is
        // written.
        m_tiff.setField(TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(p.width));
        m_tiff.setField(TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(p.height));
        m_tiff.setField(TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        m_tiff.setField(TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        m_tiff.setField(TIFFTAG_SAMPLESPERPIXEL, p.samplesPerPixel);
        m_tiff.setField(TIFFTAG_BITSPERSAMPLE, 8);
        m_tiff.setField(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        if ((p.model == PIXMODEL_RGB && p.samplesPerPixel == 4) ||
            (p.model == PIXMODEL_CMYK && p.samplesPerPixel == 5)) {
            // The sample beyond the colours is declared as alpha; without the tag a reader could
            // not tell what it is.
            uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
            m_tiff.setField(TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        m_tiff.setField(TIFFTAG_PHOTOMETRIC, photometric);
        m_tiff.setField(TIFFTAG_COMPRESSION, compression);
        m_tiff.setField(TIFFTAG_XRESOLUTION, static_cast<double>(p.xResolution));
        m_tiff.setField(TIFFTAG_YRESOLUTION, static_cast<double>(p.yResolution));
        m_tiff.setField(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // The predictor belongs to the LZW codec in libtiff, so it can only be set once the
        // compression is.
        if (compression == COMPRESSION_LZW)
            m_tiff.setField(TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        if (photometric == PHOTOMETRIC_PALETTE) {
            // 256 reds, then greens, then blues, 16 bits each: entry 1 goes to 1, 257 and 513.
            // Entries beyond the palette's count stay white.
            std::vector<uint16_t> map(768, 0xFFFF);
            for (int i = 0; i < std::min(m_quant.count, 256); ++i) {
                map[static_cast<size_t>(i)] = widenOf(m_quant.entries[i].r);
                map[static_cast<size_t>(256 + i)] = widenOf(m_quant.entries[i].g);
                map[static_cast<size_t>(512 + i)] = widenOf(m_quant.entries[i].b);
            }
            m_tiff.setField(TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        }
        m_tiff.setField(
            TIFFTAG_ROWSPERSTRIP,
            static_cast<uint32_t>(m_rec.access == TIF_SCANLINES ? 1 : m_rec.unitHeight));
        m_lineBytes = tiffRowBytes(m_layout, p.width);
        // The window starts at the top row; putPix() takes only rows inside it.
        m_bandTop = 0;
        m_bandEnd = std::min(m_band.rows(), p.height);
        return 1;
    }
    if (!tiffLayoutOf(p.model, m_rec.photometric, p.bitsPerSample, p.samplesPerPixel, m_layout))
        throw ImageLIB::Err(IXERR_NO_TYPE);
    createBand();
    m_tiff.buildPalette(p, m_band.palette, p.paletteSize);
    // Must match the line length that readHeader() checked against the unit size.
    m_lineBytes = m_rec.access == TIF_TILES ? tiffRowBytes(m_layout, m_rec.unitWidth)
                                            : static_cast<long>(m_tiff.scanlineSize());
    // An empty window, so the first row asked for makes bandHolds() read.
    m_bandTop = m_bandEnd = 0;
    return 1;
}

// Whether to flush is decided first and done after the buffers are gone. The file stays open:
// close() is what completes a save.
int TifIO::endImage(int) {
    const bool flush = m_writing && m_tiff.handle();
    releaseCodec();
    if (flush) m_tiff.flush();
    return 1;
}

// Frees the buffers without flushing; removing an unfinished file is left to discard().
int TifIO::abort(int, const iXERR&) {
    releaseCodec();
    return 1;
}

// ---- reading ----

void TifIO::readBand() {
    // Fills the band with the rows m_bandTop to m_bandEnd, which bandHolds() has just set, by
    // decoding each unit that overlaps them.
    const PixInfo_t& p = m_info.pixInfo;
    const int unitH = std::max(1, m_rec.unitHeight);
    const auto unitSize = static_cast<tmsize_t>(m_unitBytes);
    // Rounds down to the unit's first row: a band starting at row 20 with units of 16 reads from
    // row 16 and drops four rows.
    for (int row = m_bandTop - m_bandTop % unitH; row < m_bandEnd; row += unitH) {
        checkCancel();
        // The last strip or tile row may reach past the image: only its rows are taken.
        const int rows = std::min(unitH, p.height - row);
        // The part of this unit that lies in the band.
        const int first = std::max(row, m_bandTop), last = std::min(row + rows, m_bandEnd);
        // Strips and scanlines are as wide as the picture, so this runs once for them; tiles take
        // a turn for each column.
        for (int x = 0; x < p.width; x += m_rec.unitWidth) {
            const auto r = static_cast<uint32_t>(row);
            tmsize_t got = 0;
            switch (m_rec.access) {
                case TIF_TILES:
                    got = m_tiff.readEncodedTile(
                        m_tiff.computeTile(static_cast<uint32_t>(x), r, 0, 0), m_unit.get(),
                        unitSize);
                    break;
                case TIF_SCANLINES:
                    m_tiff.readScanline(r, m_unit.get(), 0);
                    // A scanline reports no byte count here, so a full line is assumed and only
                    // the rest is cleared.
                    got = m_lineBytes;
                    break;
                default:
                    // Asks for no more than the rows that exist: with 100 rows in strips of 16,
                    // the last strip starts at 96 and has 4.
                    got = m_tiff.readEncodedStrip(m_tiff.computeStrip(r, 0), m_unit.get(),
                                                  std::min<tmsize_t>(unitSize, rows * m_lineBytes));
                    break;
            }
            // A short unit reads as zeros past its end.
            std::fill(m_unit.get() + std::clamp<tmsize_t>(got, 0, unitSize),
                      m_unit.get() + unitSize, 0);
            // Cuts the padding off the right-hand tile: at x = 768 of 1000, a tile of 256 gives
            // 232 pixels.
            const int n = std::min(m_rec.unitWidth, p.width - x);
            for (int y = first; y < last; ++y) {
                const int by = y - m_bandTop;
                // The source row counts from the unit's top, the target row from the band's top.
                tiffRowToBand(m_layout, m_unit.get() + (y - row) * m_lineBytes, n, m_band.row(by),
                              x, alphaRow(by));
            }
        }
        progress(static_cast<int>(int64_t{row + rows} * 100 / p.height));
    }
}

bool TifIO::bandHolds(int y) {
    // Makes sure row y is in the band, moving and reading it if need be. Returns false when
    // saving, without a band or for a row outside the picture. m_bandTop may change, so callers
    // work out the row within the band only afterwards.
    const PixInfo_t& p = m_info.pixInfo;
    if (m_writing || !m_tiff.handle() || m_band.empty() || y < 0 || y >= p.height) return false;
    if (y >= m_bandTop && y < m_bandEnd) return true;
    const int unitH = std::max(1, m_rec.unitHeight);
    // Bands start on a unit boundary, so that each unit is read once, unless the band is
    // shorter than a unit.
    m_bandTop = y - y % unitH;
    // For a band of 5 rows and units of 16, row 24 would start the band at 16 and miss it, so the
    // band starts at 24 instead.
    if (y - m_bandTop >= m_band.rows()) m_bandTop = y;
    m_bandEnd = std::min(m_bandTop + m_band.rows(), p.height);
    readBand();
    return true;
}

int TifIO::readableRun(int x, int y, int count) {
    // The column is tested first, so a bad x never causes a read. The run is cut at the right
    // edge.
    if (x < 0 || x >= m_info.pixInfo.width || !bandHolds(y)) return 0;
    return std::min(count, m_info.pixInfo.width - x);
}

template <typename Px>
int TifIO::getWide(int x, int y, int count, Px* px, int* rowFlags) {
    // Must come before m_bandTop is used below, since it may move the band.
    const int n = readableRun(x, y, count);
    if (rowFlags) *rowFlags = 0;
    return n > 0 ? m_wideView.getPix(x, y - m_bandTop, n, px) : 0;
}

// Returns how many pixels were delivered: fewer than asked at the right edge, 0 outside the
// picture. A count below 1 is handed back unchanged.
int TifIO::getPix(int x, int y, int count, RGB32_t* px, int* rowFlags) {
    if (count < 1) return count;
    if (m_layout.wide) return getWide(x, y, count, px, rowFlags);
    const int n = readableRun(x, y, count);
    if (rowFlags) *rowFlags = 0;
    if (n <= 0) return 0;
    const int by = y - m_bandTop;
    m_band.getRGB32(x, by, n, px);
    // The alpha samples are kept beside the band, so they replace whatever alpha the band's
    // conversion gave.
    if (const uint8_t* a = alphaRow(by))
        for (int i = 0; i < n; ++i) px[i].a = a[x + i];
    return n;
}

// 8-bit files answer the 16-bit forms widened by 257.
int TifIO::getPix(int x, int y, int count, RGB64_t* px, int* rowFlags) {
    if (count < 1) return count;
    if (m_layout.wide) return getWide(x, y, count, px, rowFlags);
    // Goes through the 8-bit form, which checks the range and fills in alpha; only the pixels it
    // delivered are widened.
    std::vector<RGB32_t> tmp(static_cast<size_t>(count));
    const int n = getPix(x, y, count, tmp.data(), rowFlags);
    for (int i = 0; i < n; ++i)
        px[i] = RGB64_t{widenOf(tmp[i].b), widenOf(tmp[i].g), widenOf(tmp[i].r), widenOf(tmp[i].a)};
    return n;
}

// The CMYK counterpart of the RGB form above, with the same order: load the row, convert it, then
// lay the separate alpha over it.
int TifIO::getPix(int x, int y, int count, CMY40_t* px, int* rowFlags) {
    if (count < 1) return count;
    if (m_layout.wide) return getWide(x, y, count, px, rowFlags);
    const int n = readableRun(x, y, count);
    if (rowFlags) *rowFlags = 0;
    if (n <= 0) return 0;
    const int by = y - m_bandTop;
    m_band.getCMY40(x, by, n, px);
    if (const uint8_t* a = alphaRow(by))
        for (int i = 0; i < n; ++i) px[i].a = a[x + i];
    return n;
}

int TifIO::getPix(int x, int y, int count, CMY80_t* px, int* rowFlags) {
    if (count < 1) return count;
    if (m_layout.wide) return getWide(x, y, count, px, rowFlags);
    // As with 16-bit RGB, the 8-bit form does the work and the result is widened.
    std::vector<CMY40_t> tmp(static_cast<size_t>(count));
    const int n = getPix(x, y, count, tmp.data(), rowFlags);
    for (int i = 0; i < n; ++i)
        px[i] = CMY80_t{widenOf(tmp[i].k), widenOf(tmp[i].y), widenOf(tmp[i].m), widenOf(tmp[i].c),
                        widenOf(tmp[i].a)};
    return n;
}

// ---- writing ----

int TifIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    // Settles the output format and strip plan from the save options, and must run before
    // beginImage(), which takes both from the members. The limit of 8 keeps the index inside the
    // nine-row table.
    const int colourRow = std::min<int>(optByte(m_saveRec, 10, 0), 8);
    const ColourRow& row = tifColourTable[colourRow];
    const bool alpha = dst.hasAlpha != 0;
    if (row.method != 0) {
        // A colour reduction takes precedence over the choice between CMYK and RGB, and leaves its
        // palette in m_quant for the colour map.
        askPalette(dst, m_quant, row, tifDitherTable[std::min<int>(optByte(m_saveRec, 11, 1), 1)]);
    } else if (src.model == PIXMODEL_CMYK && optByte(m_saveRec, 14, 0) == 0) {
        // CMYK is kept only for a CMYK source with option byte 14 at 0; other sources, and CMYK
        // with the option set, go out as RGB.
        describeTarget(dst, PIXMODEL_CMYK, alpha ? 40 : 32, 8, alpha ? 5 : 4, 0);
    } else {
        describeTarget(dst, PIXMODEL_RGB, alpha ? 32 : 24, 8, alpha ? 4 : 3, 0);
    }
    dst.compressed = tifCompressionCodes[std::min<int>(optByte(m_saveRec, 12, 2), 2)];
    dst.area = RECT{0, 0, dst.width, dst.height};
    // Strips of about 8 KB; a row longer than that goes out a scanline at a time.
    const long v = (static_cast<long>(dst.bitsPerPixel) * dst.width + 7) / 8;
    // 1000 RGB pixels take 3000 bytes, so a strip holds 2 rows; 3000 pixels take 9000, which gives
    // 0.
    const long perStrip = kWriteStripBytes / std::max(1L, v);
    const int rows = static_cast<int>(std::clamp<long>(perStrip, 1, std::max(1, dst.height)));
    m_rec = TifLayoutRecord();
    // Tests the value before clamping: `rows` is at least 1 and would hide the case of a row that
    // is too long.
    m_rec.access = perStrip >= 1 ? TIF_STRIPS : TIF_SCANLINES;
    m_rec.unitSize = static_cast<int32_t>(std::min<long>(v * rows, INT32_MAX));
    m_rec.unitWidth = dst.width;
    m_rec.unitHeight = rows;
    m_rec.unitsAcross = 1;
    m_rec.unitsDown = (dst.height + rows - 1) / rows;
    m_info.pixInfo = dst;
    return 1;
}

void TifIO::writeBand() {
    // Writes the rows of the current window unit by unit, then moves the window on to the rows
    // below it.
    const PixInfo_t& p = m_info.pixInfo;
    const int unitH = std::max(1, m_rec.unitHeight);
    for (int row = m_bandTop; row < m_bandEnd; row += unitH) {
        checkCancel();
        const int rows = std::min(unitH, m_bandEnd - row);
        // Only a short unit needs this; a full one overwrites its rows anyway.
        if (rows < unitH) std::fill(m_unit.get(), m_unit.get() + m_unitBytes, 0);
        for (int i = 0; i < rows; ++i) {
            const int by = row - m_bandTop + i;
            bandRowToTiff(m_layout, m_band.row(by), alphaRow(by), p.width,
                          m_unit.get() + i * m_lineBytes);
        }
        const auto r = static_cast<uint32_t>(row);
        if (m_rec.access == TIF_SCANLINES)
            m_tiff.writeScanline(r, m_unit.get(), 0);
        else
            m_tiff.writeEncodedStrip(m_tiff.computeStrip(r, 0), m_unit.get(), rows * m_lineBytes);
        progress(static_cast<int>(int64_t{row + rows} * 100 / p.height));
    }
    // The order counts: the old end becomes the new top before the end moves on. After the last
    // row both equal the height, so no further row is accepted.
    m_bandTop = m_bandEnd;
    m_bandEnd = std::min(m_bandEnd + m_band.rows(), p.height);
}

int TifIO::writableRun(int x, int y, int count) const {
    // Unlike reading, this never moves the band: a row above or below the window gets 0, so rows
    // must come from top to bottom.
    if (!m_writing || m_band.empty() || y < m_bandTop || y >= m_bandEnd || x < 0 ||
        x >= m_info.pixInfo.width)
        return 0;
    return std::min(count, m_info.pixInfo.width - x);
}

// Returns 0 when the row is outside the window or the band does not take the pixels.
int TifIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (count < 1) return count;
    const int n = writableRun(x, y, count);
    if (n <= 0) return 0;
    const int by = y - m_bandTop;
    if (m_band.putRGB32(x, by, n, px) <= 0) return 0;
    if (uint8_t* a = alphaRow(by))
        for (int i = 0; i < n; ++i) a[x + i] = px[i].a;
    // Comes last, once both colour and alpha of the run are in the band.
    return bandRowPut(y, n);
}

int TifIO::putPix(int x, int y, int count, const RGB64_t* px, int rowFlags) {
    if (count < 1) return count;
    // Narrows to 8 bits first, as a save writes 8 bits a sample; the 8-bit form then does the
    // checks.
    std::vector<RGB32_t> tmp(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        tmp[i] =
            RGB32_t{narrowOf(px[i].b), narrowOf(px[i].g), narrowOf(px[i].r), narrowOf(px[i].a)};
    return putPix(x, y, count, tmp.data(), rowFlags);
}

int TifIO::putPix(int x, int y, int count, const CMY40_t* px, int) {
    if (count < 1) return count;
    const int n = writableRun(x, y, count);
    if (n <= 0) return 0;
    const int by = y - m_bandTop;
    // Alpha is stored only after the colours were accepted, as in the RGB form.
    if (m_band.putCMY40(x, by, n, px) <= 0) return 0;
    if (uint8_t* a = alphaRow(by))
        for (int i = 0; i < n; ++i) a[x + i] = px[i].a;
    return bandRowPut(y, n);
}

int TifIO::putPix(int x, int y, int count, const CMY80_t* px, int rowFlags) {
    if (count < 1) return count;
    // The same detour through 8 bits as for 16-bit RGB, here with five samples.
    std::vector<CMY40_t> tmp(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        tmp[i] = CMY40_t{narrowOf(px[i].k), narrowOf(px[i].y), narrowOf(px[i].m), narrowOf(px[i].c),
                         narrowOf(px[i].a)};
    return putPix(x, y, count, tmp.data(), rowFlags);
}

// Takes ready palette indices, so there is no alpha to store. What the band reports as stored, not
// the count asked for, is passed on.
int TifIO::putPix(int x, int y, int, int count, const unsigned char* px, int) {
    if (count < 1) return count;
    const int n = writableRun(x, y, count);
    if (n <= 0) return 0;
    return bandRowPut(y, m_band.putIndex(x, y - m_bandTop, n, px));
}

}  // namespace TIF_FILE
