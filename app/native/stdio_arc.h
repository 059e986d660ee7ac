#pragma once
// An archive that writes to an open file; a failed write throws std::system_error.

#include <cstdio>

#include "engine/bitmap/runtime/arc_base.h"

class StdioWriteArc : public JQ::ARCBase {
  public:
    explicit StdioWriteArc(std::FILE* file) : file_(file) {}
    // Throws JQ::Err 100005: the archive only writes.
    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;

  private:
    std::FILE* file_;
};
