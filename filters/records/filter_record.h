#pragma once
// The record part of a filter command: its parameter record as a blob of little-endian int32
// fields led by the kind tag. Recorded and stored blobs come from outside, so loading checks
// the size exactly and engines range-check the fields when they are built.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/bitmap/runtime/little_endian.h"

class FilterRecordPart {
  public:
    virtual ~FilterRecordPart() = default;
    virtual int32_t paramSize() const = 0;
    // False (record unchanged) unless the blob is exactly paramSize bytes.
    virtual bool loadParams(std::span<const uint8_t> blob) = 0;
    // Zero-fills the blob before writing, so no stale bytes reach the recorder.
    virtual void saveParams(std::span<uint8_t> blob) const = 0;
};

// A record of N int32 fields, field 0 the kind tag.
template <size_t N>
struct Int32Record {
    std::array<int32_t, N> fields{};

    static constexpr int32_t size() { return static_cast<int32_t>(N * 4); }
    int32_t tag() const { return fields[0]; }

    bool load(std::span<const uint8_t> blob) {
        if (blob.size() != N * 4) return false;
        for (size_t i = 0; i < N; ++i) fields[i] = JQ::loadLEInt32(&blob[i * 4]);
        return true;
    }
    void save(std::span<uint8_t> blob) const {
        std::memset(blob.data(), 0, blob.size());
        for (size_t i = 0; i < N && (i + 1) * 4 <= blob.size(); ++i)
            JQ::storeLEInt32(&blob[i * 4], fields[i]);
    }
};
