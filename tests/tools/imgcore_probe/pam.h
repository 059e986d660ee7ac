// PAM (P7) files of the probe, streamed: rows are read and written where they lie in the
// file, so only a row at a time is held in memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/tools/imgcore_probe/staged_file.h"

struct PamHeader {
    int width = 0, height = 0, depth = 4, maxval = 255;
    std::string tupltype = "RGB_ALPHA";
    bool ppm = false;  // written as a binary PPM (P6): depth 3, RGB

    int sampleBytes() const { return maxval > 255 ? 2 : 1; }
    uint64_t rowBytes() const { return uint64_t(width) * depth * sampleBytes(); }
    std::string text() const;  // the header as written, ENDHDR line (or PPM's maxval) included
};

// Rows of a PAM file read on demand.
class PamReader {
  public:
    bool open(const char* path, std::string& error);
    const PamHeader& header() const { return m_header; }
    // The samples of row y (width * depth), valid until the next call; empty on a read error.
    std::span<const uint16_t> row(int y);

  private:
    UniqueFd m_fd;
    PamHeader m_header;
    uint64_t m_dataStart = 0;
    int m_cachedRow = -1;
    std::vector<uint8_t> m_raw;
    std::vector<uint16_t> m_samples;
};

// A PAM file whose rows may arrive in any order and in pieces; rows never written stay zero.
// The file appears at its path only when finished.
class PamWriter {
  public:
    bool create(const char* path, const PamHeader& header);
    const PamHeader& header() const { return m_header; }
    // Stores the samples of pixels x.. of row y, already in file byte order.
    bool put(int x, int y, std::span<const uint8_t> bytes);
    bool finish() { return m_file.commit(); }

  private:
    StagedFile m_file;
    PamHeader m_header;
    uint64_t m_dataStart = 0;
};
