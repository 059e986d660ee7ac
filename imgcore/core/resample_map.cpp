#include "imgcore/core/resample_map.h"

namespace {

MapEntry entryAt(int64_t p) {
    const int64_t index = p / 512;
    return MapEntry{static_cast<int32_t>(index), static_cast<int32_t>(p - 512 * index)};
}

// Corner-aligned: the first sample on source pixel 0, the last on pixel s - 1. The offset
// from the centre truncates toward zero so the positions are symmetric.
void fillEnlargement(std::vector<MapEntry>& e, int64_t m, int64_t s) {
    for (int64_t i = 0; i < m; ++i) {
        const int64_t p = 256 * (s - 1) + (512 * i - 256 * (m - 1)) * (s - 1) / (m - 1);
        e[static_cast<size_t>(i)] = entryAt(p);
    }
}

// Entry i starts at floor(512 i s / m) and covers up to the next entry's start.
void fillReduction(std::vector<MapEntry>& e, int64_t m, int64_t s) {
    for (int64_t i = 0; i < m; ++i) e[static_cast<size_t>(i)] = entryAt(512 * i * s / m);
}

}  // namespace

int buildResampleMap(ResampleMap& map, int n, int s) {
    if (n < 0) n = 0;
    if (s < 0) s = 0;
    int f = 1;
    if ((n < s && n > 1 && s / n < 2) || (n > s && s > 1 && n / s < 2)) f = 2;
    const int64_t m = int64_t{n} * f;
    map.entries.assign(static_cast<size_t>(m + 1), MapEntry{});
    if (m == s) {
        for (int64_t i = 0; i < m; ++i)
            map.entries[static_cast<size_t>(i)] = {static_cast<int32_t>(i), 0};
    } else if (m > s) {
        if (s > 0) fillEnlargement(map.entries, m, s);  // s = 0: nothing to sample, all {0, 0}
    } else {
        fillReduction(map.entries, m, s);
    }
    map.entries[static_cast<size_t>(m)] = {s, 0};
    return f;
}
