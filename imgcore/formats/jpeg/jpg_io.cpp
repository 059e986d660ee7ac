/*
 * Reads and writes JPEG pictures through a band, a window of rows from m_bandTop up to m_bandEnd.
 * Headers are parsed here marker by marker, while pixels go through the decoder and encoder
 * objects. A read runs open, beginImage, getPix from the top row down, then endImage; a write also
 * needs setInfo before beginImage, since it fills the picture description and encoder settings.
 * Codec failures go through raise, which drops the codec and throws.
 */
#include "imgcore/formats/jpeg/jpg_io.h"

#include <algorithm>
#include <cstring>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/formats/jpeg/jpg_lib.h"
#include "imgcore/formats/jpeg/thumb_jpeg.h"
#include "imgcore/formats/jpeg/thumb_preview.h"

namespace JPG_FILE {

// The row number is the preset number stored in the save record, so the order matters. The
// sampling member is a row of jpgSamplingTable, not a sampling code.
const Preset jpgPresetTable[5] = {{"低画質   (高圧縮率)", 30, 80, 1},
                                  {"標準画質", 50, 50, 2},
                                  {"高画質", 75, 0, 2},
                                  {"最高画質(低圧縮率)", 95, 0, 0},
                                  {"カスタム", 75, 20, 0}};
// One hex digit per component, the first component highest; setInfo turns the digits into sampling
// factors.
const Sampling jpgSamplingTable[3] = {
    {"YUV 1:1:1", 0x0111}, {"YUV 4:1:1", 0x0411}, {"YUV 4:2:2", 0x0422}};

// While true, beginImage ignores the load record's request for grey.
bool JpgIO::panelHoldsLoadRecord = false;

namespace {

const ImgType_t kLoadType[] = {
    {"JPEG", "jpg\0jpeg\0jpe\0jif\0jfif\0cam\0",
     "JPEG ｼﾞｮｲﾝﾄ ﾌｫﾄｸﾞﾗﾌｨｯｸｽ ｴｷｽﾊﾟｰﾄｸﾞﾙｰﾌﾟ\0*.jpg;*.jpeg;*.jpe;*.jfif\0", kLoadSize},
    {nullptr, nullptr, nullptr, 0}};
const ImgType_t kSaveType[] = {{"JPEG", "jpg\0jpeg\0jpe\0jif\0jfif\0",
                                "JPEG ｼﾞｮｲﾝﾄ ﾌｫﾄｸﾞﾗﾌｨｯｸｽ ｴｷｽﾊﾟｰﾄｸﾞﾙｰﾌﾟ\0*.jpg;*.jpeg\0", kSaveSize},
                               {nullptr, nullptr, nullptr, 0}};

// Adobe's inverted C,M,Y,K <-> the band's K,Y,M,C: the same reversal both ways.
void flipInks(const uint8_t* s, uint8_t* o, int n) {
    // `n` counts pixels. Input 255,200,100,0 gives 255,155,55,0, and a second pass restores it.
    // The buffers must not overlap, since byte 0 is written before byte 3 is worked out from it.
    for (int x = 0; x < n; ++x)
        for (int i = 0; i < 4; ++i) o[4 * x + i] = static_cast<uint8_t>(255 - s[4 * x + 3 - i]);
}

}  // namespace

JpgIO::JpgIO() : FormatIO(kLoadSize, kSaveSize, kLoadType, kSaveType) {}
JpgIO::~JpgIO() {
    destroyCodec();
}

JpgIO& instance() {
    static JpgIO io;
    return io;
}

iIMGIO::DLGINFO* JpgIO::defLoadInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kLoadSize, DLGINFO::LOAD)) return nullptr;
    optBytes(info)[0] = 0;
    return info;
}

// setInfo reads these bytes back at offsets 10 higher: o[0], the preset, is byte 10, and the
// quality of preset 2, o[5], is byte 15. A change to this layout must be made in both places.
iIMGIO::DLGINFO* JpgIO::defSaveInfo(int, DLGINFO* info, int) {
    if (!initRecord(info, kSaveSize, DLGINFO::SAVE)) return nullptr;
    uint8_t* o = optBytes(info);
    o[0] = 2;
    o[1] = o[2] = 0;
    for (int i = 0; i < 5; ++i) {
        o[3 + i] = static_cast<uint8_t>(jpgPresetTable[i].quality);
        o[8 + i] = static_cast<uint8_t>(jpgPresetTable[i].smoothing);
        o[13 + i] = static_cast<uint8_t>(jpgPresetTable[i].sampling);
    }
    return info;
}

// ---- header ----

int JpgIO::readHeader(ByteReader& rd, ImgFileInfo_t& info, JpgRecord& rec, long start) {
    // The caller's file facts are kept aside because the record is reset next. They are put back
    // only on success, so callers pass a copy of their record.
    const FileInfo_t facts = info.fileInfo;
    info = ImgFileInfo_t();
    rec = JpgRecord();
    PixInfo_t& p = info.pixInfo;
    int images = 0;
    try {
        rd.seek(start, 0);
        // Stops at the first accepted frame header, so density and thumbnail are taken only from
        // segments before it.
        for (bool scanning = true; scanning;) {
            if (rd.getByte() != 0xFF) continue;
            int m = rd.getByte();
            while (m == 0xFF) m = rd.getByte();
            // These markers carry no length field; reading one would take the following bytes for
            // a size.
            if (m == 0xD8 || m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;
            // End of image or start of scan before a frame header leaves `images` at 0, which is a
            // failure.
            if (m == 0xD9 || m == 0xDA) break;
            const int len = rd.readU16();
            // The length counts its own two bytes: with the field at offset 4 and length 16, the
            // segment ends at 20.
            const long segEnd = rd.position() - 2 + len;
            // Baseline, extended and progressive frames only. Other frame types are skipped like
            // unknown segments, so such a file ends without a picture.
            if (m >= 0xC0 && m <= 0xC2) {
                const int precision = rd.getByte();
                const int h = rd.readU16(), w = rd.readU16(), n = rd.getByte();
                if (precision != 8 || (n != 1 && n != 3 && n != 4) || w == 0 || h == 0)
                    throw ImageLIB::Err(IXERR_NOT_FORMAT);
                const int model = n == 1 ? PIXMODEL_GREY : n == 3 ? PIXMODEL_RGB : PIXMODEL_CMYK;
                // A density found in an earlier JFIF segment has to survive describe().
                const int xr = p.xResolution, yr = p.yResolution;
                describe(p, w, h, model, 8 * n, 8, n, 0);
                p.xResolution = xr;
                p.yResolution = yr;
                // 3 means progressive here, in open and in setInfo alike.
                rec.process = m == 0xC2 ? 3 : 2;
                rec.components = n;
                ++images;
                scanning = false;
            } else if ((m == 0xE0 || m == 0xE1) && len >= 7) {
                char id[6];
                rd.readText(id, 5);
                // The NUL test comes first, so strcmp has a terminated string.
                if (id[4] == 0 && std::strcmp(id, "JFIF") == 0 && len >= 16) {
                    rd.seek(2, 1);
                    const int units = rd.getByte();
                    const int dx = rd.readU16(), dy = rd.readU16();
                    // Unit 0 gives only an aspect ratio, so 72 is used for both axes.
                    if (units == 0) {
                        p.xResolution = p.yResolution = 72;
                    } else if (units == 1) {
                        p.xResolution = dx;
                        p.yResolution = dy;
                    } else if (units == 2) {
                        // Dots per centimetre to dots per inch, rounded: 118 becomes 30022 / 100 =
                        // 300.
                        p.xResolution = (dx * 254 + 50) / 100;
                        p.yResolution = (dy * 254 + 50) / 100;
                    }
                    const int tw = rd.getByte(), th = rd.getByte();
                    // The 16 bytes are the segment's fixed part; a thumbnail claiming more than
                    // the rest is ignored.
                    if (tw && th && 3 * tw * th <= len - 16) {
                        PsThumbInfo& t = rec.thumb;
                        t = PsThumbInfo{0,      tw,          th,
                                        3 * tw, 3 * tw * th, 3 * tw * th,
                                        24,     1,           static_cast<int32_t>(rd.position()),
                                        1};
                    }
                } else if (id[4] == 0 && std::strcmp(id, "JFXX") == 0 && len >= 8) {
                    // 0x10 is a JPEG thumbnail, 0x11 one with a palette, 0x13 plain RGB. They are
                    // recorded as kinds 1, 2 and 0.
                    const int code = rd.getByte();
                    const long here = rd.position();
                    if (code == 0x10) {
                        int tw = 0, th = 0, bits = 0;
                        ThumbJpeg tj;
                        if (tj.readHeader(rd, here, &tw, &th, &bits))
                            rec.thumb = PsThumbInfo{1,      tw,          th,
                                                    3 * tw, 3 * tw * th, len - 8,
                                                    24,     1,           static_cast<int32_t>(here),
                                                    1};
                    } else if ((code == 0x11 || code == 0x13) && len >= 10) {
                        const int tw = rd.getByte(), th = rd.getByte();
                        const bool pal = code == 0x11;
                        // The palette form holds 256 three-byte colours and then a byte per pixel:
                        // 80 x 60 needs 4800 + 768 = 5568 bytes.
                        const int need = pal ? tw * th + 768 : 3 * tw * th;
                        if (tw && th && need <= len - 10)
                            rec.thumb = PsThumbInfo{pal ? 2 : 0,
                                                    tw,
                                                    th,
                                                    pal ? tw : 3 * tw,
                                                    need,
                                                    need,
                                                    pal ? 8 : 24,
                                                    1,
                                                    static_cast<int32_t>(rd.position()),
                                                    1};
                    }
                }
            } else if (m == 0xED && len >= 16) {
                char id[15];
                rd.readText(id, 14);
                // Fourteen bytes take in the name's closing NUL. With the two length bytes that
                // makes the 16 subtracted below.
                if (std::memcmp(id, "Photoshop 3.0", 14) == 0) {
                    PsThumbInfo t;
                    if (scan8BIM(t, rd, rd.position(), len - 16)) rec.thumb = t;
                }
            }
            // A length under 2 would send the seek back over bytes already read, so the scan just
            // goes on from here.
            if (len < 2) continue;
            // An absolute seek, so it does not matter how much of the segment the branches above
            // consumed.
            rd.seek(segEnd, 0);
        }
    } catch (const iXERR&) {
        images = 0;
    }
    if (images == 0) {
        info = ImgFileInfo_t();
        rec = JpgRecord();
        return 0;
    }
    // If either axis is missing, both are dropped, so a found value is not paired with a default
    // one.
    if (p.xResolution == 0 || p.yResolution == 0) {
        p.xResolution = p.yResolution = 0;
        defaultResolution(p);
    }
    describeFile(info, 1, start, dataSizeOf(p.width, p.height, p.bitsPerPixel));
    // Only a large picture offers its embedded thumbnail as the preview.
    if (p.width > 256 || p.height > 256) {
        info.previewWidth = rec.thumb.width;
        info.previewHeight = rec.thumb.height;
    }
    info.fileInfo = facts;
    return 1;
}

int JpgIO::readInfo(const char* path, void*, int* out, ImgFileInfo_t* info, int) {
    return readInfoFrom(path, out, info, [](JQstdio& io, ImgFileInfo_t& rec) {
        ByteReader rd(io);
        JpgRecord jr;
        return readHeader(rd, rec, jr, 0);
    });
}

// Returns 1 with the preview untouched when an argument is null or the file has no usable JPEG
// header; only a file that cannot be opened throws here.
int JpgIO::loadPreview(const char* path, void*, ImgFileInfo_t* info, DIBmp* preview, int) {
    if (!info || !preview) return 1;
    JQstdio io;
    if (!io.open(path, "rb")) throw ImageLIB::Err(IXERR_OPEN);
    ByteReader rd(io);
    ImgFileInfo_t rec = *info;
    JpgRecord jr;
    if (!readHeader(rd, rec, jr, 0)) return 1;
    drawPsThumbnail(io, jr.thumb, *preview);
    return 1;
}

// ---- open, close ----

int JpgIO::open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) {
    if (mode != 0 && mode != 1) return 0;
    destroyCodec();
    openTransfer(info, caps, opt, mode, ui);
    if (mode == 0) {
        ByteReader rd(m_io);
        ImgFileInfo_t rec = *info;
        if (!readHeader(rd, rec, m_rec, 0)) throw ImageLIB::Err(IXERR_NO_TYPE);
        m_info = rec;
        // Kilobytes that bandRows may spend on a band: small for previews, halved for progressive
        // files.
        m_budget = (m_caps.flags & CAPS_PREVIEW) ? 64 : m_rec.process == 3 ? 512 : 1024;
        return 1;
    }
    m_budget = optByte(opt, 11, 0) ? 512 : 1024;
    return 1;
}

// Nulling the pointers matters as much as freeing: holdRow, putPix and endImage test them to learn
// whether a codec is running.
void JpgIO::destroyCodec() {
    jpgDecoderDestroy(m_dec);
    m_dec = nullptr;
    jpgEncoderDestroy(m_enc);
    m_enc = nullptr;
    m_row.clear();
}

int JpgIO::close() {
    closeTransfer();
    destroyCodec();
    return 1;
}

int JpgIO::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 65536;
    caps.maxBitsPerSample = 8;
    caps.maxColors = 0;
    caps.maxLayers = caps.maxImages = 1;
    caps.flags |= 0x10026;
    return 1;
}

int JpgIO::getInfo(int, int, PixInfo_t& info) {
    info = m_info.pixInfo;
    return 1;
}

// Does not return, and callers rely on that by going straight on after it. The codec is destroyed
// before the throw, so a later endImage finds none and skips finishing.
void JpgIO::raise(int fail, bool writing) {
    destroyCodec();
    switch (fail) {
        case JPGF_READ:
            throw iFSIO::Err(IXERR_READ);
        case JPGF_MEMORY:
            throw ImageLIB::Err(IXERR_MEMORY);
        case JPGF_WRITE: {
            // The general I/O code is narrowed to a write error; a more specific one is passed on.
            const int code = m_io.error(0);
            throw iFSIO::Err(code == IXERR_IO ? IXERR_WRITE : code);
        }
        default:
            // Damaged data (or no scan data at all) while reading; while writing, what the
            // stream says.
            if (writing) throw iFSIO::Err(m_io.error(0));
            throw ImageLIB::Err(IXERR_DAMAGED);
    }
}

// Small pictures get one band for the whole height. Otherwise the band is the least of the height,
// what the budget holds and a tenth of the height, but at least 8192 bytes' worth or one row. With
// 12000-byte rows, 3000 of them and 1024 KB, the budget gives 87 rows.
int JpgIO::bandRows(long threshold, long budgetKB) const {
    const PixInfo_t& p = m_info.pixInfo;
    const long rb = Band::rowBytesOf(p.width, p.bitsPerPixel), h = p.height;
    if (rb * h < threshold) return static_cast<int>(h);
    const long b = (budgetKB & 0x3FFFFF) * 1024 / rb;
    const long rows = std::max(std::max(1L, 8192 / rb), std::min({h, b, h / 10}));
    return static_cast<int>(std::min(rows, h));
}

bool JpgIO::createBand(int rows) {
    const PixInfo_t& p = m_info.pixInfo;
    // Colour rows are kept as the pixel form's B,G,R,A words, which libjpeg reads and
    // writes in place (decoding sets A to 255), so rows pass as plain copies.
    const BandKind kind = p.model == PIXMODEL_GREY   ? BandKind::Grey8
                          : p.model == PIXMODEL_CMYK ? BandKind::KYMC32
                                                     : BandKind::BGRA32;
    const int bits = kind == BandKind::Grey8 ? 8 : 32;
    if (!m_band.createUpTo(kind, p.width, rows, bits)) return false;
    // The band is moved by the height it really has, not by the one asked for.
    m_rows = m_band.rows();
    return true;
}

// ---- reading ----

int JpgIO::beginImage(int) {
    PixInfo_t& p = m_info.pixInfo;
    m_bandTop = m_bandEnd = m_filled = 0;
    if (m_mode == 0) {
        // The stream must stand at the start of the JPEG data before its FILE goes to the decoder,
        // which reads on from there.
        m_io.seek(m_info.dataOffset, 0);
        m_io.flush();
        if (const int f = jpgDecoderCreate(&m_dec, m_io.file())) raise(f, false);
        // 1 is grey, 2 and 3 are colour, 4 and 5 are CMYK, as libjpeg numbers its colour spaces.
        const int cs = jpgDecoderColorSpace(m_dec);
        m_space = cs == 1                ? JPGR_GREY
                  : (cs == 2 || cs == 3) ? JPGR_BGRX
                  : (cs == 4 || cs == 5) ? JPGR_CMYK
                                         : 0;
        if (!m_space) {
            destroyCodec();
            throw ImageLIB::Err(IXERR_NOT_FORMAT);
        }
        int out = m_space;
        // The description turns grey before the band is made, because bandRows and createBand size
        // it from there. Colour pictures are decoded straight to grey; CMYK stays CMYK, and
        // fillBand converts it.
        if (optByte(m_loadRec, 10, 0) && !panelHoldsLoadRecord) {
            p.model = PIXMODEL_GREY;
            p.bitsPerPixel = 8;
            p.bitsPerSample = 8;
            p.samplesPerPixel = 1;
            if (m_space != JPGR_CMYK) out = JPGR_GREY;
        }
        m_space = out;
        if (const int f = jpgDecoderStart(m_dec, static_cast<JpgRows>(out), 1)) raise(f, false);
        // Grey and colour rows go straight into the band; CMYK ones pass through this buffer.
        if (m_space == JPGR_CMYK) {
            const int comps = jpgDecoderComponents(m_dec);
            // Rounded up to a multiple of 12, plus 4: ten pixels of 4 components take 48 + 4 = 52
            // bytes.
            m_row.assign(static_cast<size_t>((jpgDecoderWidth(m_dec) * comps + 11) / 12 * 12 + 4),
                         0);
        }
        if (!createBand(bandRows(81920, m_budget))) {
            destroyCodec();
            throw ImageLIB::Err(IXERR_MEMORY);
        }
        return 1;
    }
    // Writing.
    if (!createBand(bandRows(51200, m_budget))) throw ImageLIB::Err(IXERR_MEMORY);
    JpgEncodeParams ep{};
    ep.width = p.width;
    ep.height = p.height;
    // Sample count, quality and factors come from setInfo, which must have run by now.
    ep.layout = p.samplesPerPixel == 1 ? JPGR_GREY : p.samplesPerPixel == 4 ? JPGR_CMYK : JPGR_BGRX;
    // The density fields of a JFIF header are 16 bits wide.
    ep.xDpi = std::clamp(p.xResolution, 0, 65535);
    ep.yDpi = std::clamp(p.yResolution, 0, 65535);
    ep.quality = m_rec.quality;
    ep.smoothing = m_rec.smoothing;
    ep.progressive = m_rec.process == 3;
    for (int i = 0; i < 10; ++i) {
        ep.h[i] = m_rec.hFactor[i] ? m_rec.hFactor[i] : 1;
        ep.v[i] = m_rec.vFactor[i] ? m_rec.vFactor[i] : 1;
    }
    ep.comment = JQW32LIB::appTitle();
    // Buffered output goes out before the encoder starts writing to the same FILE.
    m_io.flush();
    if (const int f = jpgEncoderCreate(&m_enc, m_io.file(), ep)) raise(f, true);
    // Inks are reversed into this separate row, since flipInks cannot work in place.
    if (ep.layout == JPGR_CMYK) m_row.assign(static_cast<size_t>(p.width * 4 + 4), 0);
    m_bandTop = 0;
    m_bandEnd = std::min(m_rows, p.height);
    return 1;
}

// The decoder goes only forward, so `top` must not lie before the end of the band being left;
// holdRow sees to that.
void JpgIO::readBand(int top) {
    // The decoder first moves past what is left of the band it leaves, as if the whole band
    // had been read at once: the rows the new band gets do not depend on what was asked.
    fillBand(m_bandEnd - m_bandTop);
    m_bandTop = top;
    m_bandEnd = std::min(top + m_rows, m_info.pixInfo.height);
    m_filled = 0;
}

// Decodes until the band holds `rows` rows. m_filled counts those already there, so asking again
// for a decoded row costs nothing, and it advances only once a row is complete.
void JpgIO::fillBand(int rows) {
    const PixInfo_t& p = m_info.pixInfo;
    for (; m_filled < rows; ++m_filled) {
        checkCancel();
        uint8_t* o = m_band.row(m_filled);
        if (m_space != JPGR_CMYK) {
            if (const int f = jpgDecoderRead(m_dec, o)) raise(f, false);
            continue;
        }
        if (const int f = jpgDecoderRead(m_dec, m_row.data())) raise(f, false);
        const uint8_t* s = m_row.data();
        if (p.model == PIXMODEL_GREY) {
            for (int x = 0; x < p.width; ++x) {
                // The inks arrive inverted, 255 meaning none, so a colour is ink plus black less
                // 255, floored at 0: c = 200 with k = 255 gives 200, with k = 100 it gives 45.
                const int c = s[4 * x], m = s[4 * x + 1], yy = s[4 * x + 2], k = s[4 * x + 3];
                const int r = std::max(0, c + k - 255), g = std::max(0, m + k - 255),
                          b = std::max(0, yy + k - 255);
                // The weights add up to 256 and 128 rounds, so white stays 255.
                o[x] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
            }
        } else {
            flipInks(s, o, p.width);
        }
    }
}

bool JpgIO::holdRow(int y) {
    if (m_mode != 0 || !m_dec || y < 0 || y >= m_info.pixInfo.height) return false;
    // After beginImage the band range is empty, so the first row asked for sets up the first band.
    // With 87-row bands, asking for row 87 finishes rows 0 to 86, moves the band to 87 and decodes
    // one row.
    if (y < m_bandTop || y >= m_bandEnd) readBand(std::max(y, m_bandEnd));
    fillBand(y - m_bandTop + 1);
    m_info.pixInfo.hasAlpha = 1;
    return true;
}

int JpgIO::getPix(int x, int y, int count, RGB32_t* px, int*) {
    if (count <= 0) return count;
    return holdRow(y) ? m_band.getRGB32(x, y - m_bandTop, count, px) : 0;
}

int JpgIO::getPix(int x, int y, int count, CMY40_t* px, int*) {
    if (count <= 0) return count;
    return holdRow(y) ? m_band.getCMY40(x, y - m_bandTop, count, px) : 0;
}

int JpgIO::endImage(int) {
    if (m_mode == 0) {
        if (m_dec) {
            fillBand(m_bandEnd - m_bandTop);  // as a band read whole would have left it
            const int f = jpgDecoderFinish(m_dec);
            // JPGF_LITTLE at this point is let through, and the picture still counts as read.
            if (f && f != JPGF_LITTLE) raise(f, false);
        }
    } else if (m_enc) {
        // Finishing must come before the flush, so that the encoder's last bytes reach the file
        // too.
        if (const int f = jpgEncoderFinish(m_enc)) raise(f, true);
        m_io.flush();
    }
    destroyCodec();
    m_band.release();
    return 1;
}

// Drops the codec without finishing it, so no codec error can arise from here.
int JpgIO::abort(int, const iXERR&) {
    destroyCodec();
    m_band.release();
    return 1;
}

// ---- writing ----

int JpgIO::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) {
    const int w = dst.width, h = dst.height;
    // A nonzero byte 12 has CMYK written as RGB. Grey stays grey, and any other model becomes RGB.
    const int keepCmyk = !optByte(m_saveRec, 12, 0);
    int model = PIXMODEL_RGB, n = 3;
    if (dst.model == PIXMODEL_GREY)
        model = PIXMODEL_GREY, n = 1;
    else if (dst.model == PIXMODEL_CMYK && keepCmyk)
        model = PIXMODEL_CMYK, n = 4;
    describeTarget(dst, model, 8 * n, 8, n, 0);
    dst.compressed = 1;
    m_info.pixInfo = dst;
    // Capped at the last preset, because the number indexes the tables and the per-preset bytes
    // below.
    const int p = std::min<int>(optByte(m_saveRec, 10, 2), 4);
    m_rec.quality = std::clamp<int>(
        optByte(m_saveRec, 13 + p, static_cast<uint8_t>(jpgPresetTable[p].quality)), 0, 100);
    m_rec.smoothing = std::clamp<int>(
        optByte(m_saveRec, 18 + p, static_cast<uint8_t>(jpgPresetTable[p].smoothing)), 0, 100);
    m_rec.process = optByte(m_saveRec, 11, 0) ? 3 : 2;
    m_rec.components = n;
    if (n == 4) {
        // CMYK is written without subsampling, whatever the preset says.
        m_rec.samplingCode = 0x1111;
    } else {
        const int row = std::min<int>(
            optByte(m_saveRec, 23 + p, static_cast<uint8_t>(jpgPresetTable[p].sampling)), 2);
        m_rec.samplingCode = jpgSamplingTable[row].code;
    }
    // Clears factors left from an earlier picture; grey and CMYK keep these ones.
    for (int i = 0; i < 10; ++i) m_rec.hFactor[i] = m_rec.vFactor[i] = 1;
    if (n == 3) {
        for (int i = 0; i < 3; ++i) {
            // 0x0411 gives digits 4, 1, 1: factors 2 x 2 for the first component and 1 x 1 for the
            // others. A digit 2 gives 2 across and 1 down.
            const int digit = (m_rec.samplingCode >> (4 * (2 - i))) & 15;
            m_rec.hFactor[i] = digit == 1 ? 1 : 2;
            m_rec.vFactor[i] = digit == 4 ? 2 : 1;
        }
    }
    m_info.dataSize = dataSizeOf(w, h, 8 * n);
    m_info.imageCount = 1;
    m_info.passes = 1;
    m_info.dataOffset = 0;
    return 1;
}

// Sends the band's rows to the encoder in order, then moves the window on. With 87-row bands and
// 200 rows the windows are 0-87, 87-174 and 174-200, then an empty one in which putPix accepts
// nothing.
void JpgIO::writeBand() {
    const PixInfo_t& p = m_info.pixInfo;
    for (int y = m_bandTop; y < m_bandEnd; ++y) {
        const uint8_t* s = m_band.row(y - m_bandTop);
        if (p.samplesPerPixel == 4) {
            flipInks(s, m_row.data(), p.width);
            s = m_row.data();
        }
        if (const int f = jpgEncoderWrite(m_enc, s)) raise(f, true);
    }
    m_bandTop = m_bandEnd;
    m_bandEnd = std::min(m_bandEnd + m_rows, p.height);
}

// Rows must lie in the current band; unlike getPix, a row outside it does not move the band but
// returns 0.
int JpgIO::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (count <= 0) return count;
    if (m_mode != 1 || !m_enc || y < m_bandTop || y >= m_bandEnd) return 0;
    return bandRowPut(y, m_band.putRGB32(x, y - m_bandTop, count, px));
}

int JpgIO::putPix(int x, int y, int count, const CMY40_t* px, int) {
    if (count <= 0) return count;
    if (m_mode != 1 || !m_enc || y < m_bandTop || y >= m_bandEnd) return 0;
    return bandRowPut(y, m_band.putCMY40(x, y - m_bandTop, count, px));
}

}  // namespace JPG_FILE
