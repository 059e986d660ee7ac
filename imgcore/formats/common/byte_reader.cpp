/*
 * Reads a stream through a block of memory and parses big-endian values and Photoshop resource
 * blocks from it. The stream runs ahead of the caller by the m_left bytes still unread in the
 * block, so the logical position is the stream's tell() less m_left. Moves inside the block change
 * m_cur and m_left by the same amount, which keeps that sum right. scan8BIM() works through these
 * calls alone.
 */
#include "imgcore/formats/common/byte_reader.h"

#include <cstdint>
#include <cstring>

#include "imgcore/core/image_lib.h"

void ByteReader::refill() {
    // The least count of 1 makes a stream such as JQstdio raise at the end of the file, so the
    // loops that call this need no end test.
    const long n = m_stream->read(m_buf, static_cast<unsigned long>(m_size), 1, -1);
    m_cur = 0;
    m_left = static_cast<int>(n);
}

// buf needs room for n + 1 bytes, as the terminator goes to buf[n].
char* ByteReader::readText(char* buf, int n) {
    for (int i = 0; i < n; ++i) buf[i] = static_cast<char>(getByte());
    buf[n] = 0;
    return buf;
}

uint32_t ByteReader::readU32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint32_t>(getByte());
    return v;
}

void ByteReader::readBytes(uint8_t* dst, long n) {
    while (n > 0) {
        if (m_left <= 0) refill();
        const int k = n < m_left ? static_cast<int>(n) : m_left;
        std::memcpy(dst, m_buf + m_cur, static_cast<size_t>(k));
        m_cur += k;
        m_left -= k;
        dst += k;
        n -= k;
    }
}

// A short forward move stays in the block: at position 100 with 50 bytes unread, a seek to 120
// only lowers m_left to 30, and 150 - 30 gives 120. A backward move drops the block and moves the
// stream, even if the byte is still held.
long ByteReader::seek(long offset, int origin) {
    if (origin == 1 && offset == 0) return position();
    if (origin == 2) {
        m_left = 0;
        m_cur = 0;
        return m_stream->seek(offset, 2);
    }
    const long target = origin == 0 ? offset : position() + offset;
    const long here = position();
    if (target >= here && target - here <= m_left) {
        const int skip = static_cast<int>(target - here);
        m_cur += skip;
        m_left -= skip;
        return target;
    }
    m_left = 0;
    m_cur = 0;
    return m_stream->seek(target, 0);
}

void ByteReader::setBuffer(uint8_t* block, int size) {
    resync();
    if (block && size > 0) {
        m_buf = block;
        m_size = size;
    } else {
        m_buf = m_own;
        m_size = sizeof m_own;
    }
}

void ByteReader::resync() {
    // Taken before m_left is cleared, since position() is computed from it.
    const long pos = position();
    m_left = 0;
    m_cur = 0;
    m_stream->seek(pos, 0);
    m_stream->flush();
}

int scan8BIM(PsThumbInfo& out, ByteReader& rd, long start, long length) {
    rd.seek(start, 0);
    const long stop = start + length;
    try {
        while (rd.position() < stop) {
            char sig[5];
            rd.readText(sig, 4);
            if (sig[0] != '8' || sig[1] != 'B' || sig[2] != 'I' || sig[3] != 'M')
                throw ImageLIB::Err(IXERR_UNREADABLE);
            const int id = static_cast<int16_t>(rd.readU16());
            const int nameLen = rd.getByte();
            // The name's length byte and text together fill an even number of bytes: length 0
            // skips 1 more, length 3 skips 3, length 4 skips 5.
            rd.seek(nameLen + ((nameLen & 1) ? 0 : 1), 1);
            long size = static_cast<long>(rd.readU32());
            if (size < 0 || rd.position() + size > stop) throw ImageLIB::Err(IXERR_UNREADABLE);
            if ((id == 1033 || id == 1036) && size >= 28) {
                PsThumbInfo t;
                t.format = static_cast<int32_t>(rd.readU32());
                t.width = static_cast<int32_t>(rd.readU32());
                t.height = static_cast<int32_t>(rd.readU32());
                t.rowBytes = static_cast<int32_t>(rd.readU32());
                t.totalSize = static_cast<int32_t>(rd.readU32());
                t.compressedSize = static_cast<int32_t>(rd.readU32());
                t.bitsPerPixel = rd.readU16();
                t.planes = rd.readU16();
                // Six 32-bit and two 16-bit fields make the 28 header bytes; size now counts only
                // the data that starts at dataPos.
                size -= 28;
                t.dataPos = static_cast<int32_t>(rd.position());
                t.rgb = id == 1036 ? 1 : 0;
                if (t.totalSize == 0) {
                    const int64_t whole = int64_t{t.rowBytes} * t.height * 3;
                    t.totalSize =
                        whole < 0 || whole > INT32_MAX ? INT32_MAX : static_cast<int32_t>(whole);
                }
                if (t.compressedSize == 0) t.compressedSize = t.totalSize;
                // The data must lie inside the block, whatever the header claims.
                if (t.compressedSize < 0 || t.compressedSize > size)
                    t.compressedSize = static_cast<int32_t>(size);
                out = t;
                rd.seek(stop, 0);
                return 1;
            }
            // Block data is padded to an even length: a size of 5 skips 6 bytes.
            rd.seek(size + (size & 1), 1);
        }
    } catch (const iXERR&) {
    }
    rd.seek(start, 0);
    return 0;
}
