/*
 * Reads and writes the text around EPS samples and the samples themselves, a byte at a time
 * through the buffer of the underlying StreamReader. Reading finds the start of the data, then
 * takes lines or hexadecimal pairs from the same position. Writing sends text through putChar and
 * samples through writeHex, which share m_column, so samples continue on a line that text has
 * begun. Only writeHex breaks lines at the line length; text is counted but not wrapped.
 */
#include "imgcore/formats/eps/eps_stream.h"

#include <cstdio>
#include <cstring>

void EpsStream::findStart(int mode, long& position) {
    begin(mode, -1);
    for (const long at : {position, position + 128}) {
        seek(at, 0);
        uint8_t two[2] = {0, 0};
        if (read(two, 2) == 2 &&
            ((two[0] == 0xC5 && two[1] == 0xD0) || (two[0] == '%' && two[1] == '!'))) {
            position = at;
            break;
        }
    }
    // The probes have moved the position, so it is set again even when neither place matched.
    seek(position, 0);
}

int EpsStream::readLine(char* buffer, int size) {
    int c = nextByte();
    while (c == '\r' || c == '\n') c = nextByte();
    int len = 0;
    while (c >= 0 && c != '\r' && c != '\n') {
        // Characters that don't fit are still counted: a line of 100 with size 80 stores 79 and
        // answers 100, which tells the caller it was cut.
        if (len < size - 1) buffer[len] = static_cast<char>(c);
        ++len;
        c = nextByte();
    }
    buffer[len < size - 1 ? len : size - 1] = '\0';
    if (c < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return len;
}

namespace {

int epsHexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isEpsHexSpace(int c) {
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

}  // namespace

int EpsStream::readHex(uint8_t* dst, int n) {
    int done = 0;
    while (done < n) {
        int c;
        do c = nextByte();
        while (c >= 0 && isEpsHexSpace(c));
        if (c < 0) break;
        // A character that is neither white space nor a digit counts as a zero digit, so "4G"
        // gives 0x40. White space may also split a pair: "4 1" gives 0x41. A single digit left at
        // the end of the data is dropped.
        const int hi = epsHexDigit(c);
        int byte = hi < 0 ? 0 : hi << 4;
        do c = nextByte();
        while (c >= 0 && isEpsHexSpace(c));
        if (c < 0) break;
        const int lo = epsHexDigit(c);
        if (lo >= 0) byte |= lo;
        dst[done++] = static_cast<uint8_t>(byte);
    }
    return done;
}

void EpsStream::setLineEnd(const char* text, int length) {
    end();
    if (!text) text = "\r\n";
    m_lineEnd[0] = text[0];
    // The second character is looked at only when the first is not the terminator, so an empty
    // text is not read past its end.
    m_lineEnd[1] = text[0] ? text[1] : '\0';
    m_lineEnd[2] = '\0';
    setLineLength(length);
}

void EpsStream::setLineLength(int length) {
    end();
    m_lineLength = length + (length & 1);
}

void EpsStream::newLine() {
    write(m_lineEnd, static_cast<int>(std::strlen(m_lineEnd)));
    m_column = 0;
}

void EpsStream::putChar(int c) {
    if (c == '\n') {
        newLine();
        return;
    }
    const uint8_t b = static_cast<uint8_t>(c);
    write(&b, 1);
    ++m_column;
}

int EpsStream::puts(const char* text) {
    int n = 0;
    for (; text[n]; ++n) putChar(static_cast<unsigned char>(text[n]));
    return n;
}

int EpsStream::printf(const char* format, ...) {
    char buf[512] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return puts(buf);
}

int EpsStream::writeHex(const uint8_t* bytes, int n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char text[256];
    int done = 0;
    while (done < n) {
        // Bytes that still fit on the line: at column 78 of 80 there is room for one. A column at
        // or past the limit, as after long text, gives none and starts a new line first.
        int chunk = (m_lineLength - m_column) / 2;
        if (chunk <= 0) {
            newLine();
            continue;
        }
        if (chunk > n - done) chunk = n - done;
        if (chunk > static_cast<int>(sizeof text / 2)) chunk = sizeof text / 2;
        for (int i = 0; i < chunk; ++i) {
            text[2 * i] = kDigits[bytes[done + i] >> 4];
            text[2 * i + 1] = kDigits[bytes[done + i] & 15];
        }
        write(text, 2 * chunk);
        m_column += 2 * chunk;
        done += chunk;
        if (m_column >= m_lineLength) newLine();
    }
    return n;
}
