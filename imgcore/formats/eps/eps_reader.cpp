// The coder base and the reader of the samples.
#include <algorithm>
#include <cstring>

#include "imgcore/formats/eps/eps_coder.h"

namespace EPS_FILE {

void EpsIO::EPS::useBuffer(long size, long step) {
    m_buffer.alloc(size, std::max(1L, step));
    m_stream.setBuffer(m_buffer.data(), static_cast<int>(m_buffer.size()));
}

void EpsIO::EPS::releaseBuffer() {
    m_stream.setBuffer(nullptr, 0);
    m_buffer.release();
}

void EpsIO::EPS::abort() {
    // Output still buffered may fail to go out; the engine discards the file anyway.
    try {
        m_stream.setBuffer(nullptr, 0);
    } catch (const iXERR&) {
    }
    m_buffer.release();
}

namespace {

// All channels of a pixel together (a block of them per pixel), else one line per channel.
bool interleaved(const EpsImageDesc& d) {
    return d.channelsPerBlock != 1 || d.channels + d.padChannels <= 1;
}

// Samples per pixel of an interleaved line: pad channels ride along with the colours, so a
// one-pixel-wide image written a channel per line reads back the same.
int blockSamples(const EpsImageDesc& d) {
    return d.channelsPerBlock + (d.channelsPerBlock > 1 ? d.padChannels : 0);
}

int lineBytesOf(const EpsImageDesc& d) {
    const int samples = interleaved(d) ? blockSamples(d) : 1;
    return static_cast<int>((int64_t{d.bits} * d.width * samples + 7) / 8);
}

}  // namespace

void EpsIO::EPSRd::beginImage() {
    const EpsImageDesc& d = m_io.m_eps.desc;
    m_io.makeBand(m_io.bandRows(kWholeReadBand));
    m_row.assign(static_cast<size_t>(lineBytesOf(d)) + 4, 0);
    const long length = std::max(1L, m_io.m_eps.psLength);
    useBuffer(std::min(length, 65536L), std::min(length, 8192L));
    m_stream.begin(1, d.dataPos);
    m_io.m_bandTop = m_io.m_bandEnd = 0;
}

void EpsIO::EPSRd::endImage() {
    m_stream.end();
    releaseBuffer();
}

void EpsIO::EPSRd::readLine(int bytes) {
    if (m_io.m_eps.desc.encoding == 1) {
        if (m_stream.readBytes(m_row.data(), bytes) < bytes) throw iFSIO::Err(IXERR_IO);
    } else {
        m_stream.readHex(m_row.data(), bytes);  // text that ends early leaves the rest as it was
    }
}

void EpsIO::EPSRd::readRows(int rows) {
    const EpsImageDesc& d = m_io.m_eps.desc;
    const int w = d.width, bytes = lineBytesOf(d);
    const size_t rowBytes = static_cast<size_t>(m_io.m_band.stride());
    for (int r = 0; r < rows; ++r) {
        checkCancel();
        uint8_t* out = m_io.m_band.row(r);
        uint8_t* line = m_row.data();
        if (interleaved(d)) {
            readLine(bytes);
            const int cpb = d.channelsPerBlock, step = blockSamples(d);
            if (step != cpb && d.bits == 8)
                for (int i = 1; i < w; ++i)
                    std::memmove(line + i * cpb, line + i * step, static_cast<size_t>(cpb));
            if (d.model == PIXMODEL_RGB)
                reverseRGBRow(24, out, line, w);  // the file holds red, green, blue
            else if (d.model == PIXMODEL_CMYK)
                reverseCMYKRow(32, out, line, w);  // and cyan, magenta, yellow, black
            else
                std::memcpy(out, line, std::min(rowBytes, static_cast<size_t>(bytes)));
            continue;
        }
        for (int c = 0; c < d.channels + d.padChannels; ++c) {
            readLine(bytes);
            if (c >= d.channels) continue;  // pad channels are dropped
            if (d.model == PIXMODEL_RGB)
                m_io.m_map.putPix(0, r, PIXBITS_RED + c, w, line);
            else if (d.model == PIXMODEL_CMYK)
                m_io.m_map.putPix(0, r, PIXBITS_CYAN + c, w, line);
            else if (c == 0)
                std::memcpy(out, line, std::min(rowBytes, static_cast<size_t>(bytes)));
        }
    }
}

}  // namespace EPS_FILE
