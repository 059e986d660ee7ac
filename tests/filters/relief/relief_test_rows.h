#pragma once
// Row views of a test picture for the row-wise engines, as the buffered driver hands them over,
// and a model of the effect engines' random generator written from its definition.

#include <cstdint>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"
#include "tests/filters/blurs/effect_test_picture.h"

class ReliefRows {
  public:
    explicit ReliefRows(EffectTestPicture& p)
        : p_(p), active_(static_cast<size_t>(p.stride * p.height), 1) {}

    // Row y from column x0, width columns.
    JQ::Pinsel::FilterRows row(int32_t y, int32_t x0 = 0, int32_t width = -1) {
        const auto at = static_cast<int64_t>(p_.at(x0, y));
        source_.clear();
        result_.clear();
        for (auto& s : p_.source) source_.push_back(s.data() + at);
        for (auto& r : p_.result) result_.push_back(r.data() + at);
        JQ::Pinsel::FilterRows rows;
        rows.stride = p_.stride;
        rows.width = width < 0 ? p_.width - x0 : width;
        rows.x = x0;
        rows.y = y;
        rows.coverage = p_.mask.data() + at;
        rows.source = source_;
        rows.sourceOpacity = p_.sourceOpacity.data() + at;
        rows.result = result_;
        rows.resultOpacity = p_.resultOpacity.data() + at;
        rows.active = active_.data() + at;
        return rows;
    }

  private:
    EffectTestPicture& p_;
    std::vector<uint8_t> active_;
    std::vector<const uint16_t*> source_;
    std::vector<uint16_t*> result_;
};

// state = state x 214013 + 2531011 (mod 2^32); the number is bits 16..30.
struct RandomModel {
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};
