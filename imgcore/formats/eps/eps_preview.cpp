// The TIFF preview in front of the PostScript, behind a DOS EPS header.

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "imgcore/formats/eps/eps_coder.h"

namespace EPS_FILE {

namespace {

// An indexed preview whose palette is the 256 greys in order goes out as a grey TIFF.
bool isGreyRamp(const QuantizeInfo_t& q) {
    // A shorter ramp, or one with a transparent entry, stays a palette image. Entry i must be i in
    // red, green and blue, so that the pixel bytes can stand as grey values without being
    // remapped.
    if (q.count != 256 || q.transparentIndex >= 0) return false;
    for (int i = 0; i < 256; ++i)
        if (q.entries[i].r != i || q.entries[i].g != i || q.entries[i].b != i) return false;
    return true;
}

}  // namespace

// Runs once the TIFF is open and before the first scanline, because libtiff lays out its strips
// from these tags.
void EpsIO::EPSWp::setPreviewTags() {
    const PixInfo_t& p = m_io.m_info.pixInfo;
    const QuantizeInfo_t& q = m_io.m_quant;
    TiffFile& t = m_tiff;
    t.setField(TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(p.width));
    t.setField(TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(p.height));
    t.setField(TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    t.setField(TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    t.setField(TIFFTAG_SAMPLESPERPIXEL, p.samplesPerPixel);
    t.setField(TIFFTAG_BITSPERSAMPLE, p.bitsPerSample);
    t.setField(TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const bool indexed = p.model == PIXMODEL_INDEXED;
    const bool greyRamp = indexed && isGreyRamp(q);
    // Mono rows carry a set bit for a dark pixel.
    const int photometric = p.model == PIXMODEL_MONO   ? PHOTOMETRIC_MINISWHITE
                            : p.model == PIXMODEL_GREY ? PHOTOMETRIC_MINISBLACK
                            : indexed ? (greyRamp ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE)
                                      : PHOTOMETRIC_RGB;
    t.setField(TIFFTAG_PHOTOMETRIC, photometric);
    t.setField(TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    t.setField(TIFFTAG_XRESOLUTION, static_cast<double>(p.xResolution));
    t.setField(TIFFTAG_YRESOLUTION, static_cast<double>(p.yResolution));
    t.setField(TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (indexed) {
        uint16_t map[3][256];
        // TIFF colour map entries have 16 bits, so an 8-bit value is multiplied by 257: 255
        // becomes 65535 and 128 becomes 32896. Entries past the palette's count are filled with
        // white.
        for (int i = 0; i < 256; ++i) {
            const bool used = i < q.count;
            map[0][i] = used ? static_cast<uint16_t>(q.entries[i].r * 257) : 0xFFFF;
            map[1][i] = used ? static_cast<uint16_t>(q.entries[i].g * 257) : 0xFFFF;
            map[2][i] = used ? static_cast<uint16_t>(q.entries[i].b * 257) : 0xFFFF;
        }
        t.setField(TIFFTAG_COLORMAP, map[0], map[1], map[2]);
    }
    // Strips aim at 8192 bytes. A 1-bit preview 1000 pixels wide has 125-byte lines and gets 65
    // rows a strip; a line longer than 8192 bytes makes the division 0, which is raised to one
    // row.
    const long lineBytes = (static_cast<long>(p.bitsPerPixel) * p.width + 7) / 8;
    const long rows = std::max(1L, std::min<long>(p.height, 8192 / std::max(1L, lineBytes)));
    t.setField(TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rows));
}

// A save with a preview passes through here twice: first with m_previewPending set, for the TIFF,
// then with it cleared by endImage, for the PostScript that EPSWr writes.
void EpsIO::EPSWp::beginImage() {
    if (!m_io.m_previewPending) {
        EPSWr::beginImage();
        return;
    }
    makeBand();
    // libtiff writes the preview into the save's new file behind the header's place.
    JQstdio& io = m_io.m_io;
    if (!io.suspend()) throw iFSIO::Err(io.error(0));
    // Cleared so that an ENOSPC left by an earlier call is not reported as a full disk when the
    // open fails for another reason.
    errno = 0;
    if (!m_tiff.openAt(io.savePath(), "wl", DosEpsHeader::kSize))
        throw ImageLIB::Err(errno == ENOSPC || errno == EDQUOT ? IXERR_DISK_FULL : IXERR_WRITE);
    setPreviewTags();
}

void EpsIO::EPSWp::writeRows(int rows) {
    if (!m_io.m_previewPending) {
        EPSWr::writeRows(rows);
        return;
    }
    for (int r = 0; r < rows; ++r)
        m_tiff.writeScanline(static_cast<uint32_t>(m_io.m_bandTop + r), m_io.m_band.row(r), 0);
}

// The first pass closes the TIFF and notes where the PostScript will begin; the second completes
// the header, whose psLength is known only once the PostScript is out.
void EpsIO::EPSWp::endImage() {
    JQstdio& io = m_io.m_io;
    if (m_io.m_previewPending) {
        m_tiff.flush();
        m_tiff.close();
        // From here on the methods of this class hand over to EPSWr.
        m_io.m_previewPending = false;
        releaseBuffer();
        if (!io.resume("rb+")) throw iFSIO::Err(io.error(0));
        // The end of the TIFF is the start of the PostScript, and the seek also leaves the file
        // there for the next pass to append. The TIFF length is this position less the header in
        // front of it.
        const long e = io.seek(0, 2);
        m_header = DosEpsHeader();
        m_header.psOffset = static_cast<uint32_t>(e);
        m_header.tiffOffset = DosEpsHeader::kSize;
        m_header.tiffLength = static_cast<uint32_t>(e - DosEpsHeader::kSize);
        m_header.checksum = 0xFFFF;
        return;
    }
    EPSWr::endImage();
    // Taken after EPSWr::endImage has ended the stream, so the closing lines count too. With
    // psOffset 5000 and f 25000, psLength is 20000. The header then goes to the front of the file
    // and the position returns to f.
    const long f = io.tell();
    m_header.psLength = static_cast<uint32_t>(f - static_cast<long>(m_header.psOffset));
    uint8_t bytes[DosEpsHeader::kSize];
    m_header.store(bytes);
    io.write(bytes, sizeof bytes, sizeof bytes, 0);
    io.seek(f, 0);
}

void EpsIO::EPSWp::abort() {
    // A preview being written holds the save's new file; the handler's discard removes it.
    if (m_io.m_previewPending) m_tiff.close();
    EPSWr::abort();
}

}  // namespace EPS_FILE
