#include "engine/color/similarity/similarity_tile.h"

#include <algorithm>
#include <vector>

#include "engine/color/similarity/colour_similarity.h"
#include "engine/color/similarity/tile_samples.h"

namespace JQ {

void similarityTile(size_t byteCount, PixBlk16& out, std::span<const PixBlk16* const> colourA,
                    std::span<const PixBlk16* const> colourB, bool compare, bool matchMin,
                    bool matchMax) {
    const size_t n = std::min(colourA.size(), colourB.size());
    colourA = colourA.first(n);
    colourB = colourB.first(n);
    std::vector<uint16_t> a(n), b(n);
    if (allUniform(colourA) && allUniform(colourB)) {
        for (size_t c = 0; c < n; ++c) {
            a[c] = colourA[c]->value;
            b[c] = colourB[c]->value;
        }
        out.setUniform(colourSimilarity(a, b, compare, matchMin, matchMax));
        return;
    }
    // The output may be one of the inputs: it is made writable before the inputs are read, and
    // each sample is read before it is written.
    uint16_t* dst = out.writableData();
    const TileSamples rowsA(colourA), rowsB(colourB);
    const size_t count = std::min<size_t>(byteCount / sizeof(uint16_t), kTileSamples);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < n; ++c) {
            a[c] = rowsA[c][i];
            b[c] = rowsB[c][i];
        }
        dst[i] = colourSimilarity(a, b, compare, matchMin, matchMax);
    }
    out.dirty = 1;
    // Large flat areas stay without blocks; compacting also clears the changed mark.
    out.compact();
}

}  // namespace JQ
