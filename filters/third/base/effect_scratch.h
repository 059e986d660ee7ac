#pragma once
// A large per-run buffer of an effect engine (a copy of the whole area, a height map), taken
// from the filter driver's huge-page-friendly memory: faulting in fresh small pages costs far
// more than the engine's own work on a large picture.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "engine/filter/buffered/filter_buff_memory.h"

template <class T>
class EffectScratch {
    static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t>);

  public:
    // count values, every one value (the memory may hold an earlier run's values).
    void assign(size_t count, T value) {
        // The earlier block goes back first, so that it can serve this run again.
        block_ = JQ::Pinsel::FilterBuffBlock();
        values_ = {};
        if (count == 0) return;
        const std::array<size_t, 1> bytes{count * sizeof(T)};
        block_ = JQ::Pinsel::FilterBuffBlock(JQ::Pinsel::FilterBuffBlock::bytesFor(bytes));
        if constexpr (std::is_same_v<T, uint8_t>)
            values_ = block_.take8(count);
        else
            values_ = block_.take16(count);
        std::fill(values_.begin(), values_.end(), value);
    }

    T* data() const { return values_.data(); }
    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    T& operator[](size_t i) const { return values_[i]; }
    std::span<T> values() const { return values_; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

  private:
    JQ::Pinsel::FilterBuffBlock block_;
    std::span<T> values_;
};
