/*
 * Wraps one libtiff handle for reading and saving, and turns its failure returns into
 * ImageLIB::Err codes. The open calls first close what was open, silence libtiff and pass the new
 * handle through openWith(); reads and writes then go through checked(), which leads to fail() and
 * errorCode(). A save runs from create() to commit(), and closing before that drops it. The info
 * and preview readers open a file themselves and close it again, while read8BIM() parses the
 * stored file with its own stream beside the handle.
 */
#include "imgcore/formats/tif/tiff_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/pixmap.h"
#include "imgcore/formats/common/jq_stdio.h"
#include "imgcore/formats/tif/tif_rows.h"
#include "imgcore/formats/tif/tiff_layer.h"

namespace {

// libtiff's messages never reach the user.
void ignoreTiffMessage(const char*, const char*, va_list) {}

// The handlers are global to libtiff, not tied to a handle. They are set before each open because
// opening can itself emit messages.
void silenceTiff() {
    libtiff().TIFFSetErrorHandler(ignoreTiffMessage);
    libtiff().TIFFSetWarningHandler(ignoreTiffMessage);
}

// The top byte is widened to uint32_t before its shift by 24, since a value of 128 or more would
// not fit a signed int there. Bytes 00 00 00 08 in big-endian order and 08 00 00 00 in
// little-endian order both give 8.
uint32_t headerWord(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]
                     : p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}
// The bytes 86 49 in an "MM" file, or 49 86 in an "II" file, give 34377, the tag read8BIM() looks
// for.
unsigned headerShort(const uint8_t* p, bool bigEndian) {
    return bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8);
}

// Resolution as the readers round it: inches as they stand, centimetres times 2.54. A file's
// value beyond int is held at its ends, and one that is not a number reads as 0.
int dpiOf(float value, int unit) {
    // Adding 0.5 before the cut to int rounds positive values to the nearest: 118.11 per
    // centimetre becomes 299.9994, then 300.4994, then 300.
    const double dpi = unit == RESUNIT_CENTIMETER ? value * 2.54 + 0.5 : value + 0.5;
    // This test comes before the clamp because a NaN passes through std::clamp unchanged, and
    // converting it to int is undefined.
    if (std::isnan(dpi)) return 0;
    return static_cast<int>(
        std::clamp<double>(dpi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TiffFile::~TiffFile() {
    close();
}

// Takes ownership of the handle, and is the common end of the open calls. A null handle clears the
// name too, so a failed open leaves the object in its closed state.
int TiffFile::openWith(TIFF* tif) {
    m_tif = tif;
    if (!m_tif) {
        m_name.clear();
        return 0;
    }
    // libtiff writes this tag through a pointer to a 16-bit value, so it needs a uint16_t of its
    // own before it is widened into the 32-bit member.
    uint16_t c = COMPRESSION_NONE;
    libtiff().TIFFGetFieldDefaulted(m_tif, TIFFTAG_COMPRESSION, &c);
    m_compression = c;
    return 1;
}

int TiffFile::open(const char* name, const char* mode) {
    close();
    m_name = name;
    silenceTiff();
    return openWith(TIFF_LAYER::TIFFOpen(name, mode));
}

int TiffFile::openAt(const char* name, const char* mode, long offset) {
    close();
    m_name = name;
    silenceTiff();
    return openWith(TIFF_LAYER::TIFFOpenEx(name, mode, offset));
}

// Answers 0 with the reason kept in m_openCode instead of raising. The name kept is the target's,
// although libtiff writes to the path SaveTarget supplies.
int TiffFile::create(const char* target, const char* mode) {
    close();
    m_openCode = 0;
    if (!m_target.begin(target)) {
        m_openCode = m_target.openErrorCode();
        return 0;
    }
    m_name = target;
    silenceTiff();
    // Cleared so that an ENOSPC left by some earlier call is not taken for the reason this open
    // failed.
    errno = 0;
    if (openWith(TIFF_LAYER::TIFFOpen(m_target.path(), mode))) return 1;
    // libtiff writes the header as it opens: the disk may be full already.
    m_openCode = errno == ENOSPC || errno == EDQUOT ? IXERR_DISK_FULL : IXERR_OPEN;
    // openWith() has already cleared the handle and the name; this gives up the pending save as
    // well.
    m_target.abandon();
    return 0;
}

// The first failure decides the code, and later steps that could hide it are skipped. Whatever
// happens, the handle is closed and the target released before anything is raised, so the object
// can be used again after a throw. Without an open handle the call does nothing.
void TiffFile::commit() {
    if (!m_tif) return;
    // errorCode() must run while the handle is open, because the recorded write error lives in the
    // handle's client data and is freed by the close.
    int code = libtiff().TIFFFlush(m_tif) ? 0 : errorCode(IXERR_WRITE);
    // The sync needs the descriptor, which TIFFClose closes, so it has to come between the flush
    // and the close.
    if (!code && !m_target.sync(libtiff().TIFFFileno(m_tif)))
        code = errno == ENOSPC || errno == EDQUOT ? IXERR_DISK_FULL : IXERR_WRITE;
    libtiff().TIFFClose(m_tif);
    m_tif = nullptr;
    m_name.clear();
    // The new file takes the target's place only after it was flushed, synced and closed; after a
    // failure the old target is left alone.
    if (!code && !m_target.commit()) code = IXERR_WRITE;
    m_target.abandon();
    if (code) throw ImageLIB::Err(code);
}

// The handle goes first, as TIFFClose may still write pending data to the new file; only then is
// an uncommitted save abandoned. Calling it again is harmless, since the pointer is null by then.
int TiffFile::close() {
    if (m_tif) libtiff().TIFFClose(m_tif);
    m_tif = nullptr;
    m_name.clear();
    m_target.abandon();
    return 1;
}

int TiffFile::closeAndRemove() {
    return close();
}

// The write error recorded by the layer is looked at besides errno, since later system calls may
// have overwritten errno. Both are cleared on the way, so one full disk is not reported again for
// a later, unrelated failure. A null handle is accepted and leaves only errno to go by.
int TiffFile::errorCode(int code) {
    const int e = TIFF_LAYER::takeWriteErrno(m_tif);
    if (e == ENOSPC || errno == ENOSPC) code = IXERR_DISK_FULL;
    errno = 0;
    return code;
}

void TiffFile::fail(int code) {
    throw ImageLIB::Err(errorCode(code));
}

// Only -1 counts as failure. A short but non-negative byte count passes through, so callers that
// need a full strip or tile must compare the result themselves.
tmsize_t TiffFile::checked(tmsize_t result, int code) {
    if (result == -1) fail(code);
    return result;
}

void TiffFile::flush() {
    if (!m_tif || !libtiff().TIFFFlush(m_tif)) fail(IXERR_WRITE);
}

// The variable arguments are output pointers, and libtiff trusts their types: each must point to
// exactly the type it stores for the tag. Without a handle the outputs stay untouched, so callers
// preset them.
int TiffFile::getFieldDefaulted(uint32_t tag, ...) {
    if (!m_tif) return 1;
    va_list ap;
    va_start(ap, tag);
    libtiff().TIFFVGetFieldDefaulted(m_tif, tag, ap);
    va_end(ap);
    return 1;
}

int TiffFile::getField(uint32_t tag, ...) {
    if (!m_tif) fail(IXERR_READ);
    va_list ap;
    va_start(ap, tag);
    const int ok = libtiff().TIFFVGetField(m_tif, tag, ap);
    // va_end comes before the test because fail() throws, and the argument list must be ended in
    // the function that started it.
    va_end(ap);
    if (!ok) fail(IXERR_READ);
    return 1;
}

int TiffFile::setField(uint32_t tag, ...) {
    if (!m_tif) fail(IXERR_WRITE);
    va_list ap;
    va_start(ap, tag);
    const int ok = libtiff().TIFFVSetField(m_tif, tag, ap);
    va_end(ap);
    if (!ok) fail(IXERR_WRITE);
    return 1;
}

tmsize_t TiffFile::readScanline(uint32_t row, void* buf, uint16_t sample) {
    return checked(libtiff().TIFFReadScanline(m_tif, buf, row, sample), IXERR_READ);
}

tmsize_t TiffFile::readEncodedStrip(uint32_t strip, void* buf, tmsize_t size) {
    return checked(libtiff().TIFFReadEncodedStrip(m_tif, strip, buf, size), IXERR_READ);
}

tmsize_t TiffFile::readEncodedTile(uint32_t tile, void* buf, tmsize_t size) {
    return checked(libtiff().TIFFReadEncodedTile(m_tif, tile, buf, size), IXERR_READ);
}

int TiffFile::writeScanline(uint32_t row, void* buf, uint16_t sample) {
    return static_cast<int>(
        checked(libtiff().TIFFWriteScanline(m_tif, buf, row, sample), IXERR_WRITE));
}

tmsize_t TiffFile::writeEncodedStrip(uint32_t strip, void* buf, tmsize_t size) {
    return checked(libtiff().TIFFWriteEncodedStrip(m_tif, strip, buf, size), IXERR_WRITE);
}

tmsize_t TiffFile::writeEncodedTile(uint32_t tile, void* buf, tmsize_t size) {
    return checked(libtiff().TIFFWriteEncodedTile(m_tif, tile, buf, size), IXERR_WRITE);
}

// Hands back libtiff's own answer without raising, unlike the reads and writes; the caller has to
// test for 0.
int TiffFile::readBufferSetup(void* buf, tmsize_t size) {
    return libtiff().TIFFReadBufferSetup(m_tif, buf, size);
}

int TiffFile::writeBufferSetup(void* buf, tmsize_t size) {
    return libtiff().TIFFWriteBufferSetup(m_tif, buf, size);
}

uint32_t TiffFile::rowsPerStrip() {
    uint32_t rows = 0;
    getField(TIFFTAG_ROWSPERSTRIP, &rows);
    return rows;
}

uint16_t TiffFile::photometric() {
    uint16_t v = 0;
    getFieldDefaulted(TIFFTAG_PHOTOMETRIC, &v);
    return v;
}

// Fills info only once all checks have passed, so on a 0 or a throw the caller's structure is as
// it was. Width and height are required and raise when absent; the other tags are read with
// libtiff's defaults.
int TiffFile::readInfo(PixInfo_t& info) {
    // The variable types below follow what libtiff stores: 32 bits for the dimensions, 16 bits for
    // the counts and codes, float for the resolutions. Changing one would make libtiff write past
    // it or fill only part of it.
    uint32_t width = 0, height = 0;
    getField(TIFFTAG_IMAGEWIDTH, &width);
    getField(TIFFTAG_IMAGELENGTH, &height);
    uint16_t planar = 0, bps = 0, minSample = 0, maxSample = 0, photo = 0, spp = 0, unit = 0;
    uint16_t compression = 0, page = 0, pages = 0;
    float xres = 0, yres = 0;
    getFieldDefaulted(TIFFTAG_PLANARCONFIG, &planar);
    getFieldDefaulted(TIFFTAG_BITSPERSAMPLE, &bps);
    getFieldDefaulted(TIFFTAG_MINSAMPLEVALUE, &minSample);
    getFieldDefaulted(TIFFTAG_MAXSAMPLEVALUE, &maxSample);
    getFieldDefaulted(TIFFTAG_PHOTOMETRIC, &photo);
    getFieldDefaulted(TIFFTAG_SAMPLESPERPIXEL, &spp);
    getFieldDefaulted(TIFFTAG_RESOLUTIONUNIT, &unit);
    getFieldDefaulted(TIFFTAG_XRESOLUTION, &xres);
    getFieldDefaulted(TIFFTAG_YRESOLUTION, &yres);
    getFieldDefaulted(TIFFTAG_COMPRESSION, &compression);
    getFieldDefaulted(TIFFTAG_PAGENUMBER, &page, &pages);
    if (bps == 0 || spp == 0 || width == 0 || height == 0 || width > INT32_MAX ||
        height > INT32_MAX)
        return 0;  // the depth divides below; an empty image describes nothing
    int model;
    switch (photo) {
        case PHOTOMETRIC_MINISWHITE:
        case PHOTOMETRIC_MINISBLACK:
            // One-bit images are mono and deeper ones grey; whether 0 means white or black does
            // not affect the model, and buildPalette() settles it.
            model = bps == 1 ? PIXMODEL_MONO : PIXMODEL_GREY;
            break;
        case PHOTOMETRIC_RGB:
            model = PIXMODEL_RGB;
            break;
        case PHOTOMETRIC_PALETTE:
            // Indexed pixels are held in at most 8 bits, so a deeper palette image is refused.
            if (bps > 8) return 0;
            model = PIXMODEL_INDEXED;
            break;
        case PHOTOMETRIC_SEPARATED:
            if (spp < 4) return 0;
            model = PIXMODEL_CMYK;
            break;
        default:
            return 0;
    }
    // Only a single sample of up to 8 bits can serve as a palette index. A 4-bit grey image gets 1
    // << 4 = 16 entries, while 8-bit RGB or 16-bit grey gets 0.
    const bool single = bps <= 8 && spp == 1;
    const int paletteSize =
        single && (model == PIXMODEL_MONO || model == PIXMODEL_GREY || model == PIXMODEL_INDEXED)
            ? 1 << bps
            : 0;
    info = PixInfo_t();
    info.width = static_cast<int32_t>(width);
    info.height = static_cast<int32_t>(height);
    info.model = model;
    info.bitsPerPixel = bps * spp;
    info.bitsPerSample = bps;
    info.samplesPerPixel = info.bitsPerPixel / bps;
    info.planes = 1;
    info.paletteSize = paletteSize;
    info.compressed = compression != COMPRESSION_NONE ? 1 : 0;
    info.area = RECT{0, 0, info.width, info.height};
    info.foreground = COLOR_t(RGB32_t{0, 0, 0, 255}, CMY32_t{});
    info.background = COLOR_t(RGB32_t{255, 255, 255, 255}, CMY32_t{});
    // 72 stands when the file gives no absolute unit, since its two values then express only an
    // aspect ratio.
    info.xResolution = info.yResolution = 72;
    if (unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER) {
        info.xResolution = dpiOf(xres, unit);
        info.yResolution = dpiOf(yres, unit);
    }
    info.palette = nullptr;
    return 1;
}

// Replaces whatever this object had open and leaves it closed. As readInfo() writes only on
// success, a file that cannot be described leaves info at its defaults.
int TiffFile::readInfoAt(const char* name, long offset, PixInfo_t& info) {
    info = PixInfo_t();
    if (!openAt(name, "ru", offset)) return 0;
    int ok = 0;
    try {
        ok = readInfo(info);
    } catch (const iXERR&) {
        ok = 0;
    }
    close();
    return ok;
}

// Entries are written in B, G, R, A order with alpha 255. Other photometric kinds leave the
// palette untouched, as does a null palette or a count of 0, which makes the call harmless for
// images without one.
int TiffFile::buildPalette(const PixInfo_t&, RGB32_t* palette, int count) {
    if (!palette || count <= 0) return count;
    const int photo = photometric();
    auto grey = [&](int k, int v) {
        const auto g = static_cast<uint8_t>(v);
        palette[k] = RGB32_t{g, g, g, 255};
    };
    if (photo == PHOTOMETRIC_MINISWHITE || photo == PHOTOMETRIC_MINISBLACK) {
        // The divisor is at least 1, so a one-entry palette does not divide by zero. With 16
        // entries, index 5 gives 5 * 255 / 15 = 85, or 170 when white is zero, as v is then 10.
        const int last = count > 1 ? count - 1 : 1;
        for (int k = 0; k < count; ++k) {
            const int v = photo == PHOTOMETRIC_MINISWHITE ? count - 1 - k : k;
            grey(k, v * 255 / last);
        }
    } else if (photo == PHOTOMETRIC_PALETTE) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        getField(TIFFTAG_COLORMAP, &r, &g, &b);
        // libtiff's map holds 1 << BitsPerSample entries; take no more than that.
        uint16_t bps = 1;
        getFieldDefaulted(TIFFTAG_BITSPERSAMPLE, &bps);
        // Reading beyond the map would leave libtiff's arrays: a 4-bit file asked for 256 entries
        // fills 16 and leaves the rest as they were.
        const int n = bps <= 8 ? std::min(count, 1 << bps) : 0;
        bool wide = false;  // 16-bit values; files with all values <= 255 carry 8-bit ones
        // The whole map is tested before any entry is converted, because one large value decides
        // how all are read. In a wide map 32768 becomes 127 and 65535 becomes 255; in a narrow one
        // 200 stays 200.
        for (int k = 0; k < n; ++k) wide = wide || r[k] > 255 || g[k] > 255 || b[k] > 255;
        auto part = [wide](uint16_t v) {
            return static_cast<uint8_t>(wide ? v * 255u / 65535u : v & 0xFF);
        };
        for (int k = 0; k < n; ++k) palette[k] = RGB32_t{part(b[k]), part(g[k]), part(r[k]), 255};
    }
    return count;
}

int TiffFile::readEpsPreview(const char* name, long offset, pixmap_t& dst) {
    if (!openAt(name, "ru", offset)) return 1;
    try {
        PixInfo_t info;
        uint16_t photo = photometric();
        TiffLayout layout;
        if (readInfo(info) &&
            tiffLayoutOf(info.model, photo, info.bitsPerSample, info.samplesPerPixel, layout)) {
            Band band;
            // Starts opaque, and is sized for the file's full width because tiffRowToBand() gets
            // the whole row, not just the part that is kept.
            std::vector<uint8_t> alpha(static_cast<size_t>(info.width), 255);
            // The scanline must hold at least the bytes the row conversion will read; otherwise
            // the preview is skipped rather than read past the buffer.
            const tmsize_t lineSize = scanlineSize();
            if (lineSize >= tiffRowBytes(layout, info.width) &&
                band.create(layout.kind, info.width, 1, layout.bandBits)) {
                buildPalette(info, band.palette, info.paletteSize);
                std::vector<uint8_t> line(static_cast<size_t>(lineSize));
                // The preview may be narrower or shorter than the target: take what both hold.
                const int w = std::min(info.width, dst.info.width);
                const int h = std::min(info.height, dst.info.height);
                std::vector<RGB32_t> px(static_cast<size_t>(std::max(w, 1)));
                // The band is one row high and refilled for each line, so this view is made once
                // and reads row 0 again on every pass.
                const pixmap_t wide = tiffWideView(layout, band);
                for (int r = 0; r < h; ++r) {
                    readScanline(static_cast<uint32_t>(r), line.data(), 0);
                    tiffRowToBand(layout, line.data(), info.width, band.row(0), 0, alpha.data());
                    if (layout.wide)
                        wide.getPix(0, 0, w, px.data());
                    else
                        band.getRGB32(0, 0, w, px.data());
                    // For 8-bit CMYK the alpha was split off into its own row, so it is put back
                    // into the pixels before they are stored.
                    if (layout.alphaRow)
                        for (int i = 0; i < w; ++i) px[i].a = alpha[i];
                    dst.putPix(0, r, w, px.data());
                }
            }
        }
    } catch (const iXERR&) {
    }
    close();
    return 1;
}

// Needs the name of the open file, so it must be called before close() clears it. The directory is
// parsed by hand over a second stream, which leaves the libtiff handle's position alone.
int TiffFile::read8BIM(PsThumbInfo& record) {
    JQstdio io;
    if (!io.open(m_name.c_str(), "rb")) return 0;
    int found = 0;
    try {
        uint8_t buf[512];
        ByteReader rd(io);
        rd.setBuffer(buf, sizeof buf);
        uint8_t h[8];
        long base = 0;
        auto hasOrderMark = [&h] {
            return (h[0] == 'M' && h[1] == 'M') || (h[0] == 'I' && h[1] == 'I');
        };
        rd.seek(0, 0);
        rd.readBytes(h, 8);
        if (!hasOrderMark()) {
            // Without a byte order mark at the start, the TIFF is looked for behind a 128-byte
            // prefix, as openNamed() does. Offsets inside a TIFF count from its own header, so
            // base is added to each: a directory offset of 8 then means byte 136 of the file.
            base = 128;
            rd.seek(base, 0);
            rd.readBytes(h, 8);
            if (!hasOrderMark()) throw ImageLIB::Err(IXERR_UNREADABLE);
        }
        m_bigEndian = h[0] == 'M';
        const uint32_t dir = headerWord(h + 4, m_bigEndian);
        rd.seek(base + static_cast<long>(dir), 0);
        uint8_t c[2];
        rd.readBytes(c, 2);
        const unsigned entries = headerShort(c, m_bigEndian);
        for (unsigned i = 0; i < entries; ++i) {
            // A directory entry is 12 bytes: tag at 0, type at 2, count at 4 and value or offset
            // at 8. Each is read whole, so skipping one leaves the reader at the next.
            uint8_t e[12];
            rd.readBytes(e, 12);
            if (headerShort(e, m_bigEndian) != TIFFTAG_PHOTOSHOP) continue;
            const uint32_t count = headerWord(e + 4, m_bigEndian);
            const uint32_t value = headerWord(e + 8, m_bigEndian);
            PsThumbInfo t;
            if (scan8BIM(t, rd, base + static_cast<long>(value), static_cast<long>(count))) {
                record = t;
                found = 1;
            }
            // The search ends at the first matching tag even if no thumbnail was found in it; the
            // scan may have moved the reader away from the directory.
            break;
        }
    } catch (const iXERR&) {
        found = 0;
    }
    io.close();
    return found;
}
