/*
 * Blends the samples of one tile position toward another colour or toward transparency, by how
 * closely each sample matches. Both entry points first fill a complete weight array (match
 * strength, reduced by mask and coverage) and then apply it to whole planes. replaceColours
 * measures its distance over the colour planes, while replaceColoursFrom takes the transparency
 * sample itself as the distance. The weights have to be finished before a plane is written,
 * because they derive from samples that are then overwritten.
 */
#include "engine/filter/point/replace_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/filter/buffered/filter_buff_weighting.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kReplaceSamples = 64 * 64;

// Samples of a tile to read (uniform tiles expand into their own scratch).
struct ReplaceView {
    // data may point into scratch, so scratch is declared first: it must exist when the
    // constructor passes its buffer to readData().
    std::vector<uint16_t> scratch = std::vector<uint16_t>(kReplaceSamples);
    const uint16_t* data = nullptr;
    explicit ReplaceView(const PixBlk16& tile) : data(tile.readData(scratch.data())) {}
};

uint16_t replaceMove(uint16_t from, uint16_t to, uint16_t weight) {
    // The product can reach 65535 x 65535, which needs 64 bits. Division truncates toward zero, so
    // a partial move stops short of the exact point from either side, and weight 65535 lands
    // exactly on the target. From 100 to 50 at weight 32768, d is -50 and the step -25, giving 75.
    const int64_t d = int64_t{to} - from;
    return static_cast<uint16_t>(from + d * weight / 65535);
}

void replaceCompact(PixBlk16& tile) {
    if (!tile.hasBlock()) return;
    tile.dirty = 1;
    tile.compact();
}

int32_t replacePlanes(int32_t planeCount, const TileList& colour, const TileList& other) {
    // The lower bound of 0 keeps a negative planeCount from becoming a vector size later.
    return std::max(0, std::min({planeCount, colour.size(), other.size()}));
}

}  // namespace

uint16_t replaceMatchStrength(uint16_t distance, uint16_t value, float tolerance) {
    if (distance <= value) return 0xFFFF;
    const float t = std::isfinite(tolerance) && tolerance > 0 ? std::min(tolerance, 1.0f) : 0.0f;
    const int64_t band = std::max<int64_t>(1, static_cast<int64_t>(t * 65535.0f));
    const int64_t over = int64_t{distance} - value;
    // Beyond the band the quotient below would exceed 0xFFFF and the subtraction would go
    // negative. With value 1000, tolerance 0.5 and distance 9192, band is 32767 and over is 8192,
    // so the strength is 65535 - 16384 = 49151.
    if (over >= band) return 0;
    return static_cast<uint16_t>(0xFFFF - over * 0xFFFF / band);
}

void replaceColours(int32_t blockBytes, int32_t planeCount, TileList& colour,
                    PixBlk16& transparency, const TileList& reference,
                    const PixBlk16& referenceCoverage, const TileList* replacement,
                    const PixBlk16* replacementCoverage, const PixBlk16& mask, uint16_t value,
                    float tolerance) {
    if (blockBytes != kReplaceBlockBytes) return;
    int32_t planes = replacePlanes(planeCount, colour, reference);
    if (replacement) planes = replacePlanes(planes, colour, *replacement);
    // With no planes to compare, the distance would stay 0 and every pixel would count as a full
    // match, so this case has to leave early.
    if (planes == 0 || mask.isUniform(0)) return;
    std::vector<ReplaceView> pixel, ref, rep;
    pixel.reserve(static_cast<size_t>(planes));
    ref.reserve(static_cast<size_t>(planes));
    rep.reserve(static_cast<size_t>(planes));
    for (int32_t c = 0; c < planes; ++c) {
        pixel.emplace_back(colour[c]);
        ref.emplace_back(reference[c]);
        if (replacement) rep.emplace_back((*replacement)[c]);
    }
    const ReplaceView m(mask), refCover(referenceCoverage);
    // A missing replacement coverage counts as full. The tile is a named local because the view
    // below may keep pointing into it.
    const PixBlk16 fullCover(0xFFFF);
    const ReplaceView repCover(replacementCoverage ? *replacementCoverage : fullCover);
    std::vector<uint16_t> weight(kReplaceSamples);
    for (int32_t i = 0; i < kReplaceSamples; ++i) {
        int32_t distance = 0;
        for (int32_t c = 0; c < planes; ++c)
            distance = std::max(distance, std::abs(int32_t{pixel[c].data[i]} - ref[c].data[i]));
        const uint16_t s = replaceMatchStrength(static_cast<uint16_t>(distance), value, tolerance);
        weight[i] = sampleProduct(sampleProduct(s, m.data[i]), refCover.data[i]);
    }
    if (!replacement) {
        // Only transparency changes in this branch; the colour planes keep their samples, even
        // where the weight is full.
        uint16_t* t = transparency.writableData();
        for (int32_t i = 0; i < kReplaceSamples; ++i)
            t[i] = sampleProduct(t[i], static_cast<uint16_t>(0xFFFF - weight[i]));
        replaceCompact(transparency);
        return;
    }
    // The results are built aside because the views may point straight into the colour tiles.
    std::vector<std::vector<uint16_t>> moved(static_cast<size_t>(planes));
    for (int32_t c = 0; c < planes; ++c) {
        auto& out = moved[static_cast<size_t>(c)];
        out.assign(pixel[c].data, pixel[c].data + kReplaceSamples);
        for (int32_t i = 0; i < kReplaceSamples; ++i)
            out[i] =
                replaceMove(out[i], rep[c].data[i], sampleProduct(weight[i], repCover.data[i]));
    }
    // The views go before load() replaces tile contents they may point into.
    pixel.clear();
    for (int32_t c = 0; c < planes; ++c) {
        colour[c].load(moved[static_cast<size_t>(c)].data(), 0);
        replaceCompact(colour[c]);
    }
}

void replaceColoursFrom(int32_t blockBytes, int32_t planeCount, TileList& colour,
                        PixBlk16& transparency, const TileList& source,
                        const PixBlk16* sourceCoverage, const PixBlk16& mask, uint16_t value,
                        float tolerance) {
    if (blockBytes != kReplaceBlockBytes) return;
    // Zero planes does not end the call here: the match depends on transparency alone, which is
    // still moved toward full.
    const int32_t planes = replacePlanes(planeCount, colour, source);
    if (mask.isUniform(0)) return;
    const ReplaceView m(mask);
    const PixBlk16 fullCover(0xFFFF);
    const ReplaceView cover(sourceCoverage ? *sourceCoverage : fullCover);
    uint16_t* t = transparency.writableData();
    std::vector<uint16_t> weight(kReplaceSamples);
    for (int32_t i = 0; i < kReplaceSamples; ++i) {
        // t[i] serves as the distance, so a sample of 0 matches fully whatever value is. With
        // value 0 and tolerance 0 it is the only one that matches.
        const uint16_t s = replaceMatchStrength(t[i], value, tolerance);
        weight[i] = sampleProduct(sampleProduct(s, m.data[i]), cover.data[i]);
    }
    for (int32_t c = 0; c < planes; ++c) {
        const ReplaceView src(source[c]);
        uint16_t* p = colour[c].writableData();
        for (int32_t i = 0; i < kReplaceSamples; ++i)
            p[i] = replaceMove(p[i], src.data[i], weight[i]);
        replaceCompact(colour[c]);
    }
    // t has been held since before the colour loop, so the transparency tile is compacted only
    // after this last write through it.
    for (int32_t i = 0; i < kReplaceSamples; ++i) t[i] = replaceMove(t[i], 0xFFFF, weight[i]);
    replaceCompact(transparency);
}

}  // namespace JQ::Pinsel
