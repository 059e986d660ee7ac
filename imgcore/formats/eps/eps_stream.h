// EpsStream: the line-oriented text stream of the EPS reader and writer, over a buffered
// StreamReader. Reading gives lines, hexadecimal samples and raw bytes; writing keeps a column
// so that text and hexadecimal samples break at the line length with the chosen line end.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "imgcore/formats/common/jq_stdio.h"

class EpsStream : public StreamReader {
  public:
    explicit EpsStream(iFSIO& stream) : StreamReader(stream) {}

    // Begins `mode` at the current position, then looks at `position` and `position` + 128
    // (a Macintosh header) for a DOS EPS header (C5 D0) or "%!"; seeks to the place found
    // (else `position`) and hands it back.
    void findStart(int mode, long& position);
    // The next line without its line end (CR and LF runs before it are skipped), cut to
    // size - 1 characters and NUL-terminated; answers its full length, or -1 at the end of
    // the data (also for a last line without a line end).
    int readLine(char* buffer, int size);
    // Up to n bytes from hexadecimal text, white space skipped; fewer at the end of the data.
    int readHex(uint8_t* dst, int n);
    int readBytes(void* dst, int n) { return read(dst, n); }

    // Line end: the first two characters of text (CR LF when null); length rounded up to even.
    void setLineEnd(const char* text, int length);
    void setLineLength(int length);
    void newLine();
    // Writes text, each "\n" as the line end.
    int puts(const char* text);
    // Formats into 512 bytes at most (longer output is cut), then puts().
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Two upper-case digits per byte, broken at the line length.
    int writeHex(const uint8_t* bytes, int n);
    int writeBytes(const void* bytes, int n) { return write(bytes, n); }

  private:
    // The next byte, or -1 at the end of the data.
    int nextByte() {
        if (m_left > 0) {
            --m_left;
            return m_buf[m_cur++];
        }
        return m_end == -1 ? -1 : fill(1);
    }
    void putChar(int c);

    int m_lineLength = 100;  // always even: hexadecimal pairs never straddle a line end
    int m_column = 0;
    char m_lineEnd[3] = "\r\n";
};
