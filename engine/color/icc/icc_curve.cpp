// The inverse of a tone curve.
#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/color/icc/icc_profile.h"

namespace JQ {

namespace {

// Unpainted positions of 0 .. n - 1, each found in near-constant time, so a long curve is
// inverted in linear time: segment j paints the positions it brackets that no earlier segment
// painted, which is the first bracketing segment of each position.
class UnpaintedPositions {
  public:
    explicit UnpaintedPositions(size_t n) : m_next(n + 1) {
        std::iota(m_next.begin(), m_next.end(), size_t{0});
    }
    // The first unpainted position at or after i (n when none).
    size_t from(size_t i) {
        size_t root = i;
        while (m_next[root] != root) root = m_next[root];
        while (m_next[i] != root) i = std::exchange(m_next[i], root);
        return root;
    }
    void paint(size_t i) { m_next[i] = i + 1; }

  private:
    std::vector<size_t> m_next;
};

}  // namespace

std::vector<uint16_t> invertCurve(std::span<const uint16_t> curve) {
    const size_t n = curve.size();
    if (n < 2) return std::vector<uint16_t>(n, 0);
    const double last = static_cast<double>(n - 1);
    auto position = [&](size_t i) { return static_cast<double>(i) / last; };
    auto level = [&](size_t j) { return curve[j] / 65535.0; };

    std::vector<uint16_t> inverse(n);
    // A position no segment brackets (beyond the curve's first or last value) keeps its start.
    for (size_t i = 0; i < n; ++i) inverse[i] = position(i) >= 0.5 ? 0xFFFF : 0;

    UnpaintedPositions unpainted(n);
    for (size_t j = 0; j + 1 < n; ++j) {
        const double lo = level(j);
        const double hi = level(j + 1);
        if (lo > hi) continue;
        // The positions with lo <= v <= hi: estimated, then settled by the same comparisons.
        size_t first = static_cast<size_t>(std::max(0.0, lo * last - 1.0));
        while (first < n && position(first) < lo) ++first;
        while (first > 0 && position(first - 1) >= lo) --first;
        for (size_t i = unpainted.from(first); i < n && position(i) <= hi; i = unpainted.from(i)) {
            const double v = position(i);
            // A flat segment brackets only its own level: its position along the curve is j.
            const double fraction = hi > lo ? (v - lo) / ((hi - lo) * last) : 0.0;
            const double value = (static_cast<double>(j) / last + fraction) * 65535.0;
            inverse[i] = value >= 65535.0 ? 0xFFFF : value < 1.0 ? 0 : static_cast<uint16_t>(value);
            unpainted.paint(i);
        }
    }
    return inverse;
}

}  // namespace JQ
