#pragma once
// The geometry of one axis of a resize: where each target sample lies on the source,
// in 1/512 of a source pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

// A position between source pixel `index` and `index + 1`, `frac` / 512 of the way (0..511).
// The index is 32-bit so sources longer than 32767 pixels still map correctly.
struct MapEntry {
    int32_t index = 0;
    int32_t frac = 0;
    bool operator==(const MapEntry&) const = default;
};

// Target length x factor entries, then a sentinel {source length, 0}.
struct ResampleMap {
    std::vector<MapEntry> entries;

    const MapEntry& operator[](int i) const { return entries[static_cast<size_t>(i)]; }
    int count() const { return static_cast<int>(entries.size()); }
};

// Rebuilds `map` for target length n over source length s and answers the supersampling
// factor: 2 when the size changes by less than a factor of two (each target sample is then
// the mean of two), else 1.
int buildResampleMap(ResampleMap& map, int n, int s);
