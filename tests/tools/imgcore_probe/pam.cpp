/*
 * Reads PAM files a row at a time and writes PAM or binary PPM files in pieces, both by working
 * out file offsets from the header. A reader has to be opened first: that checks the header, finds
 * where the samples start and sizes the buffers row() reuses. A writer goes through create, put
 * and finish, and create sets the start offset that put counts from.
 */
#include "tests/tools/imgcore_probe/pam.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>

std::string PamHeader::text() const {
    char buf[160];
    if (ppm) {
        std::snprintf(buf, sizeof buf, "P6\n%d %d\n%d\n", width, height, maxval);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL %d\nTUPLTYPE ", width,
                  height, depth, maxval);
    return buf + tupltype + "\nENDHDR\n";
}

namespace {

// The header lines fit in this; a longer header is not one the probe writes or reads.
constexpr size_t kHeaderRoom = 4096;

// Reads the header lines from `text`; answers where the samples start, 0 when there is no
// end-of-header line.
size_t parseHeader(const std::string& text, PamHeader& h) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (in.eof()) return 0;  // a line without its newline is cut off
        // getline has already taken the newline, so the position is that of the first sample byte.
        // Samples are binary and may hold newline bytes, so reading by lines has to stop here.
        if (line == "ENDHDR") return static_cast<size_t>(in.tellg());
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "WIDTH")
            ls >> h.width;
        else if (key == "HEIGHT")
            ls >> h.height;
        else if (key == "DEPTH")
            ls >> h.depth;
        else if (key == "MAXVAL")
            ls >> h.maxval;
        else if (key == "TUPLTYPE")
            ls >> h.tupltype;
    }
    return 0;
}

}  // namespace

bool PamReader::open(const char* path, std::string& error) {
    m_fd = openRandomAccess(path);
    if (!m_fd) return error = "cannot open", false;
    struct stat st {};
    if (::fstat(m_fd.get(), &st) != 0) return error = "cannot open", false;
    const auto fileSize = static_cast<uint64_t>(st.st_size);
    std::string text(std::min<uint64_t>(fileSize, kHeaderRoom), '\0');
    // An empty file passes this read of zero bytes and is turned away by the P7 test below.
    if (!readAt(m_fd.get(), 0, text.data(), text.size())) return error = "cannot open", false;
    if (text.compare(0, 3, "P7\n") != 0) return error = "not a PAM file", false;
    m_header = PamHeader();
    m_dataStart = parseHeader(text, m_header);
    const PamHeader& h = m_header;
    // A missing or unreadable WIDTH or HEIGHT leaves 0 and fails here, while a missing DEPTH or
    // MAXVAL keeps its default of 4 or 255.
    if (h.width <= 0 || h.height <= 0 || h.depth < 1 || h.depth > 4 ||
        (h.maxval != 255 && h.maxval != 65535))
        return error = "unsupported PAM header", false;
    // A start of 0 is tested first; one that was found lies within the text read, so the
    // subtraction cannot wrap.
    if (m_dataStart == 0 || fileSize - m_dataStart < h.rowBytes() * uint64_t(h.height))
        return error = "short PAM data", false;
    m_raw.resize(h.rowBytes());
    m_samples.resize(size_t(h.width) * h.depth);
    m_cachedRow = -1;
    return true;
}

std::span<const uint16_t> PamReader::row(int y) {
    if (y < 0 || y >= m_header.height) return {};
    if (y != m_cachedRow) {
        // m_samples changes only after a full read, so a failed one leaves the cached row and
        // m_cachedRow in agreement.
        if (!readAt(m_fd.get(), m_dataStart + uint64_t(y) * m_raw.size(), m_raw.data(),
                    m_raw.size()))
            return {};
        // Two-byte samples are big-endian in the file: bytes 0x12, 0x34 become 0x1234.
        if (m_header.sampleBytes() == 2)
            for (size_t i = 0; i < m_samples.size(); ++i)
                m_samples[i] = static_cast<uint16_t>((m_raw[2 * i] << 8) | m_raw[2 * i + 1]);
        else
            for (size_t i = 0; i < m_samples.size(); ++i) m_samples[i] = m_raw[i];
        m_cachedRow = y;
    }
    return m_samples;
}

bool PamWriter::create(const char* path, const PamHeader& header) {
    m_header = header;
    const std::string text = header.text();
    m_dataStart = text.size();
    return m_file.create(path, m_dataStart + header.rowBytes() * uint64_t(header.height)) &&
           m_file.writeAt(0, text.data(), text.size());
}

bool PamWriter::put(int x, int y, std::span<const uint8_t> bytes) {
    const uint64_t pixelBytes = uint64_t(m_header.depth) * m_header.sampleBytes();
    if (y < 0 || y >= m_header.height || x < 0 || x >= m_header.width) return false;
    const uint64_t offset = m_dataStart + uint64_t(y) * m_header.rowBytes() + x * pixelBytes;
    // Bytes beyond the row's end are dropped, as they would land in the next row: at x = 8 of 10
    // RGBA pixels of 8 bits, the room is 2 * 4 = 8 bytes.
    const uint64_t room = (uint64_t(m_header.width) - x) * pixelBytes;
    return m_file.writeAt(offset, bytes.data(), std::min<uint64_t>(bytes.size(), room));
}
