#pragma once
// An archive over a MemArc that hides what remains, so the readers take their path for streams
// of unknown length.

#include <cstdint>

#include "engine/bitmap/runtime/mem_arc.h"

namespace fuzz {

class HiddenLengthArc : public JQ::ARCBase {
  public:
    explicit HiddenLengthArc(JQ::MemArc& inner) : inner_(inner) {}
    int32_t read(void* d, int32_t n) override { return inner_.read(d, n); }
    int32_t write(const void* s, int32_t n) override { return inner_.write(s, n); }

  private:
    JQ::MemArc& inner_;
};

}  // namespace fuzz
