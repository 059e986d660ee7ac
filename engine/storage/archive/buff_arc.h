#pragma once
// A growing contiguous memory archive (the native preview, a path's content). Reads come from
// the start in order; reads past the written bytes throw JQ::Err 100005.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

class BuffArc : public ARCBase {
  public:
    BuffArc(int32_t initialCapacity, int32_t growthStep);

    // A null source only takes the room (the bytes stay zero).
    int32_t write(const void* source, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int64_t remaining() const override {
        return static_cast<int64_t>(buffer_.size()) - readPosition;
    }

    std::span<const uint8_t> bytes() const { return buffer_; }
    int32_t size() const { return static_cast<int32_t>(buffer_.size()); }

    int32_t growthStep;
    int32_t readPosition = 0;

  private:
    std::vector<uint8_t> buffer_;
};

}  // namespace JQ
