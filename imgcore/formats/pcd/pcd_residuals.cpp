// 4Base and 16Base: Base doubled in both directions, once or twice, with the Huffman-coded
// residuals of each level added.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imgcore/core/image_lib.h"
#include "imgcore/formats/pcd/pcd_decoder.h"

namespace PCD_FILE {

namespace {

constexpr size_t kBaseOffset = 196608;
constexpr int kBaseWidth = 768, kBaseHeight = 512;
constexpr size_t kBaseRowPair = 3 * kBaseWidth;

// A plane of rows `stride` bytes apart.
struct PcdPlane {
    uint8_t* data;
    size_t stride;
    uint8_t* row(int i) const { return data + static_cast<size_t>(i) * stride; }
};

// n samples to 2n: the even outputs copied, the odd ones the rounded average of their
// neighbours, the last two both the last sample.
void widenSamples(const uint8_t* src, int n, uint8_t* dst) {
    if (n <= 0) return;
    for (int j = 0; j + 1 < n; ++j) {
        dst[2 * j] = src[j];
        dst[2 * j + 1] = static_cast<uint8_t>((src[j] + src[j + 1] + 1) >> 1);
    }
    dst[2 * n - 2] = dst[2 * n - 1] = src[n - 1];
}

// Every odd row from the even rows above and below it; a last odd row without a row below
// from the row above alone.
void fillOddRows(const PcdPlane& p, int width, int rows) {
    if (width < 2) return;
    for (int r = 1; r < rows; r += 2) {
        const uint8_t* a = p.row(r - 1);
        uint8_t* o = p.row(r);
        if (r + 1 < rows) {
            const uint8_t* b = p.row(r + 1);
            for (int j = 0; j + 2 < width; j += 2) {
                o[j] = static_cast<uint8_t>((a[j] + b[j] + 1) >> 1);
                o[j + 1] = static_cast<uint8_t>((a[j] + a[j + 2] + b[j] + b[j + 2] + 2) >> 2);
            }
            o[width - 2] = o[width - 1] =
                static_cast<uint8_t>((a[width - 2] + b[width - 2] + 1) >> 1);
        } else {
            for (int j = 0; j + 2 < width; j += 2) {
                o[j] = a[j];
                o[j + 1] = static_cast<uint8_t>((a[j] + a[j + 2] + 1) >> 1);
            }
            o[width - 2] = o[width - 1] = a[width - 2];
        }
    }
}

// The half-size image in the first half of the rows spread over the even rows at full width,
// from the bottom up so that no row is overwritten before it is read.
void widenRows(const PcdPlane& p, int width, int rows, std::vector<uint8_t>& tmp) {
    tmp.resize(static_cast<size_t>(width / 2));
    for (int m = rows / 2 - 1; m >= 0; --m) {
        std::memcpy(tmp.data(), p.row(m), tmp.size());
        widenSamples(tmp.data(), width / 2, p.row(2 * m));
    }
}

// Bits of the mapped file, most significant first; reading past its end refuses the stream.
class PcdBits {
  public:
    PcdBits(const uint8_t* data, size_t size, size_t bytePos)
        : m_data(data), m_size(size), m_pos(uint64_t{bytePos} * 8) {}
    uint64_t pos() const { return m_pos; }
    bool past() const { return m_pos > uint64_t{m_size} * 8; }
    // The next 16 bits (zeros past the end).
    unsigned peek16() const {
        const size_t i = static_cast<size_t>(m_pos >> 3);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (i + k < m_size ? m_data[i + k] : 0);
        return (v >> (8 - (m_pos & 7))) & 0xFFFF;
    }
    void skip(unsigned n) { m_pos += n; }
    // Finds the next synchronisation (0xFF 0xFF, more one bits, a zero bit) from the next
    // whole byte on; false when the file ends first.
    bool sync() {
        size_t i = static_cast<size_t>((m_pos + 7) >> 3);
        while (i + 1 < m_size && !(m_data[i] == 0xFF && m_data[i + 1] == 0xFF)) ++i;
        if (i + 1 >= m_size) return false;
        m_pos = uint64_t{i + 2} * 8;
        while (m_pos < uint64_t{m_size} * 8 && (m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1)
            ++m_pos;
        if (m_pos >= uint64_t{m_size} * 8) return false;
        ++m_pos;  // the zero bit
        return true;
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    uint64_t m_pos;
};

}  // namespace

void PCDDecoder::upsampleBase(int shift) {
    const uint8_t* base = m_file.data() + kBaseOffset;
    const int br0 = m_fr0 >> shift, bc0 = m_fc0 >> shift;
    const int rows = std::min(m_wRows >> shift, kBaseHeight - br0);
    const int cols = std::min(m_wCols >> shift, kBaseWidth - bc0);
    for (int k = 0; k < rows / 2; ++k) {
        const uint8_t* pair = base + (static_cast<size_t>(br0 / 2) + k) * kBaseRowPair;
        widenSamples(pair + bc0, cols, lumaRow(4 * k));
        widenSamples(pair + kBaseWidth + bc0, cols, lumaRow(4 * k + 2));
        if (m_grey) continue;
        widenSamples(pair + 2 * kBaseWidth + bc0 / 2, cols / 2, chromaRow(1, 2 * k));
        widenSamples(pair + 5 * kBaseWidth / 2 + bc0 / 2, cols / 2, chromaRow(2, 2 * k));
    }
}

size_t PCDDecoder::buildHuffman(size_t at, int table) {
    const uint8_t* d = m_file.data();
    const size_t n = m_file.size();
    if (at >= n) refuse("JQpcd: Huffman table past the end of the file");
    const size_t codes = size_t{d[at]} + 1;
    const size_t size = 1 + 4 * codes;
    if (size > n - at) refuse("JQpcd: Huffman table past the end of the file");
    HuffEntry* t = m_tables.data() + static_cast<size_t>(table) * 65536;
    std::fill(t, t + 65536, HuffEntry{0, 0});
    for (size_t i = 0; i < codes; ++i) {
        const uint8_t* c = d + at + 1 + 4 * i;
        const unsigned length = c[0] + 1u;
        const size_t code = size_t{c[1]} << 8 | c[2];
        const size_t span = length > 16 ? 0 : size_t{65536} >> length;
        // A code not aligned to its length would reach past the table's end.
        if (code + span > 65536)
            refuse("JQpcd: Invalid huffmann code table, seems the file is'nt a PhotoCD image");
        for (size_t e = code; e < code + span; ++e) {
            if (t[e].length)
                refuse("JQpcd: Invalid huffmann code table, seems the file is'nt a PhotoCD image");
            t[e] = HuffEntry{static_cast<int8_t>(c[3]), static_cast<uint8_t>(length)};
        }
    }
    return size;
}

size_t PCDDecoder::addResiduals(size_t start, int run) {
    const int lineCount = run == 1 ? 1024 : 2048;
    const int shift = m_resolution - (run == 1 ? 4 : 5);
    const int firstLine = m_fr0 >> shift, lastLine = (m_fr0 + m_wRows) >> shift;
    PcdBits bits(m_file.data(), m_file.size(), start);
    char text[96];
    for (;;) {
        if (!bits.sync()) refuse("JQpcd: no synchronisation before the end of the file");
        const unsigned header = bits.peek16();
        bits.skip(16);
        if (bits.past()) refuse("JQpcd: residual stream past the end of the file");
        const int plane = static_cast<int>(header >> 14);
        const int line = static_cast<int>((header >> 1) & 0x1FFF);
        if (line > lineCount) {
            std::snprintf(text, sizeof text, "JQpcd: Invalid un-huff line=%d run=%d", line, run);
            refuse(text);
        }
        if (line == lineCount) break;
        if (line < firstLine || line >= lastLine) continue;  // the next sync skips it
        if (m_grey && plane != 0) return 0;
        if (plane == 1) {
            std::snprintf(text, sizeof text, "JQpcd: Invalid un-huff type=%d", plane);
            refuse(text);
        }
        const bool chroma = plane != 0;
        const int f = shift + (chroma ? 1 : 0);
        const int row = chroma ? (line - firstLine) / 2 : line - firstLine;
        const int rows = chroma ? m_wRows / 2 : m_wRows;
        if (row >= rows) refuse("JQpcd: residual line outside the window");
        uint8_t* out = chroma ? chromaRow(plane == 2 ? 1 : 2, row) : lumaRow(row);
        const HuffEntry* t =
            m_tables.data() + static_cast<size_t>(run - 1 + (chroma ? plane - 1 : 0)) * 65536;
        for (int k = m_fc0 >> f; k > 0; --k) bits.skip(t[bits.peek16()].length);
        const int samples = m_wCols >> f;
        for (int k = 0; k < samples; ++k) {
            const HuffEntry e = t[bits.peek16()];
            bits.skip(e.length);
            out[k] = static_cast<uint8_t>(std::clamp(out[k] + e.value, 0, 255));
        }
        if (bits.past()) refuse("JQpcd: residual stream past the end of the file");
    }
    const size_t used = static_cast<size_t>((bits.pos() + 7) / 8) - start;
    return (used + 2047) / 2048 * 2048 + 12 * 2048;
}

void PCDDecoder::reconstruct() {
    std::vector<uint8_t> tmp;
    const PcdPlane luma{m_ycc.data(), static_cast<size_t>(m_capW)};
    const PcdPlane c1{chromaRow(1, 0), static_cast<size_t>(m_capW / 2)};
    const PcdPlane c2{chromaRow(2, 0), static_cast<size_t>(m_capW / 2)};
    const int w = m_wCols, h = m_wRows;
    auto findStart4 = [&] {
        if (m_start4 < 0) {
            const size_t size = buildHuffman(kHuffmanTable, 0);
            m_start4 = static_cast<long>((kHuffmanTable + size + 2047) / 1024 * 1024);
        }
    };
    if (m_resolution == 4) {
        upsampleBase(1);
        if (!m_grey) {
            fillOddRows(c1, w / 2, h / 2);
            fillOddRows(c2, w / 2, h / 2);
        }
        fillOddRows(luma, w, h);
        findStart4();
        addResiduals(static_cast<size_t>(m_start4), 1);
        return;
    }
    upsampleBase(2);
    if (!m_grey) {
        for (const PcdPlane& c : {c1, c2}) {
            fillOddRows(c, w / 4, h / 4);
            widenRows(c, w / 2, h / 2, tmp);
            fillOddRows(c, w / 2, h / 2);
        }
    }
    fillOddRows(luma, w / 2, h / 2);
    findStart4();
    const size_t used4 = addResiduals(static_cast<size_t>(m_start4), 1);
    widenRows(luma, w, h, tmp);
    fillOddRows(luma, w, h);
    if (m_start16 < 0) {
        size_t at = static_cast<size_t>(m_start4) + used4;
        for (int table = 1; table <= 3; ++table) at += buildHuffman(at, table);
        m_start16 = static_cast<long>((at + 2047) / 1024 * 1024);
    }
    addResiduals(static_cast<size_t>(m_start16), 2);
}

}  // namespace PCD_FILE
