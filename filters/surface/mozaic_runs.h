#pragma once
// A scaled cell map read as runs: in each cell row, the stretches of consecutive cell columns
// whose map positions hold the same region (and shade), so a cell sums and paints whole runs
// instead of looking every pixel up. Positions of no region (0) lie between runs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct MozRun {
    int32_t first = 0, last = 0;  // cell columns, inclusive
    uint8_t slot = 0;             // the region's slot (regions renumbered densely from 0)
    int8_t shade = 0;
};

class MozRunTable {
  public:
    // Longer stretches are cut into runs of this length: 65536 values of 65535 still sum in
    // 32 bits.
    static constexpr int32_t kLongestRun = 65536;

    MozRunTable() = default;
    // Cell row i reads map row offset rows[i] (into regions, row by row) and cell column j map
    // column columns[j]. slots: a region's slot, by region number. Runs break where the shade
    // changes only when shades are given.
    MozRunTable(std::span<const uint8_t> regions, std::span<const int8_t> shades,
                std::span<const size_t> rows, std::span<const size_t> columns,
                std::span<const uint8_t> slots);

    size_t rows() const { return rowFirst_.size(); }
    std::span<const MozRun> row(size_t i) const {
        return std::span<const MozRun>(runs_).subspan(rowFirst_[i], rowEnd_[i] - rowFirst_[i]);
    }

  private:
    std::vector<MozRun> runs_;
    // Cell rows reading the same map row share its runs.
    std::vector<uint32_t> rowFirst_, rowEnd_;
};
