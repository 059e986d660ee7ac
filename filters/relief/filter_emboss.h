#pragma once
// The emboss: a directional 3 x 3 convolution without division, every colour channel lifted by
// 0x8000, so flat areas become mid-grey and edges lighter or darker by direction. Opacity is
// kept.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/filter/convolution/filter_matrix.h"

class FilterEmboss : public JQ::Pinsel::FilterMatrix {
  public:
    static constexpr int32_t kOffset = 0x8000;
    // The weights of a direction 0..7 (rows from the top); other directions take direction 0's.
    static std::array<int16_t, 9> weightsFor(int32_t direction);

    explicit FilterEmboss(int32_t direction);
    int32_t direction() const { return direction_; }
    // The sum plus the offset, clamped; unlike the other matrix filters the lowest bit is kept,
    // so a flat area gives exactly 0x8000.
    bool processRows(JQ::Pinsel::Engine&, const ::BoundRect&,
                     const JQ::Pinsel::FilterRows& rows) override;

  private:
    int32_t direction_ = 0;
    // Per-row scratch, kept between rows.
    std::vector<uint16_t> counts_;
    std::vector<uint16_t> writes_;
};

// The engine of the emboss command; built without a name.
using FilterEmbossWithData = FilterEmboss;
