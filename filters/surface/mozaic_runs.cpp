/*
 * Turns a map of region numbers, sampled through row and column offsets, into lists of constant
 * stretches. The constructor scans the columns of each distinct cell row, appends its runs to one
 * shared vector and notes where they begin and end; row() later hands back that slice.
 */
#include "filters/surface/mozaic_runs.h"

MozRunTable::MozRunTable(std::span<const uint8_t> regions, std::span<const int8_t> shades,
                         std::span<const size_t> rows, std::span<const size_t> columns,
                         std::span<const uint8_t> slots) {
    rowFirst_.resize(rows.size());
    rowEnd_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i] == rows[i - 1]) {
            rowFirst_[i] = rowFirst_[i - 1];
            rowEnd_[i] = rowEnd_[i - 1];
            continue;
        }
        rowFirst_[i] = static_cast<uint32_t>(runs_.size());
        bool open = false;
        for (size_t j = 0; j < columns.size(); ++j) {
            const size_t at = rows[i] + columns[j];
            const uint8_t region = regions[at];
            const int8_t shade = shades.empty() ? int8_t{0} : shades[at];
            const auto column = static_cast<int32_t>(j);
            if (region == 0) {
                open = false;
                continue;
            }
            // open guards runs_.back(): it is false at a row's start and after a gap, so a run
            // never continues one from an earlier row. A run begun at column 0 takes columns up to
            // 65535; column 65536 starts the next.
            if (open && runs_.back().slot == slots[region] && runs_.back().shade == shade &&
                column - runs_.back().first < kLongestRun) {
                runs_.back().last = column;
                continue;
            }
            runs_.push_back({column, column, slots[region], shade});
            open = true;
        }
        rowEnd_[i] = static_cast<uint32_t>(runs_.size());
    }
}
