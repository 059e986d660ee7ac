#pragma once
// Planar pictures for the whole-region engines: a region of w x h pixels inside buffers with a
// one-pixel margin, as the driver hands them over; the same picture as a document layer; and a
// model of the per-thread generator for references that draw random numbers.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine_support.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/engines/effect_region.h"

namespace regiontest {

// The generator as the engines' random numbers are defined: state * 214013 + 2531011, bits 16..30.
struct GeneratorModel {
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

struct RegionTestImage {
    int32_t width, height, channels;
    static constexpr int32_t kMargin = 1;
    int64_t stride;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> sourceOpacity, resultOpacity, coverage;
    std::vector<const uint16_t*> sourceAt;
    std::vector<uint16_t*> resultAt;

    RegionTestImage(int32_t w, int32_t h, int32_t c = 3)
        : width(w), height(h), channels(c), stride(w + 2 * kMargin + 3) {
        const auto n = static_cast<size_t>(stride * (h + 2 * kMargin));
        source.assign(static_cast<size_t>(c), std::vector<uint16_t>(n, 0));
        sourceOpacity.assign(n, 0xFFFF);
        coverage.assign(n, 0xFFFF);
        restart();
    }
    size_t at(int64_t x, int64_t y) const {
        return static_cast<size_t>((y + kMargin) * stride + x + kMargin);
    }
    // Random colours; with transparency a tenth of the pixels transparent, a quarter partly so.
    void randomise(uint32_t seed, bool transparency = true) {
        std::mt19937 rng(seed);
        for (int32_t y = -kMargin; y < height + kMargin; ++y)
            for (int32_t x = -kMargin; x < width + kMargin; ++x) {
                for (auto& p : source) p[at(x, y)] = static_cast<uint16_t>(rng());
                const uint32_t pick = rng() % 20;
                sourceOpacity[at(x, y)] = !transparency || pick > 6
                                              ? 0xFFFF
                                              : (pick < 2 ? 0 : static_cast<uint16_t>(rng()));
            }
        restart();
    }
    void fill(const std::array<uint16_t, 3>& colour, uint16_t opacity) {
        for (size_t c = 0; c < source.size(); ++c)
            std::fill(source[c].begin(), source[c].end(), colour[std::min<size_t>(c, 2)]);
        std::fill(sourceOpacity.begin(), sourceOpacity.end(), opacity);
        restart();
    }
    // The result buffers start as the source, as the driver sets them up.
    void restart() {
        result = source;
        resultOpacity = sourceOpacity;
    }
    EffectRegion planes() {
        sourceAt.clear();
        resultAt.clear();
        for (auto& p : source) sourceAt.push_back(p.data() + at(0, 0));
        for (auto& p : result) resultAt.push_back(p.data() + at(0, 0));
        EffectRegion r;
        r.width = width;
        r.height = height;
        r.stride = stride;
        r.source = sourceAt;
        r.sourceOpacity = sourceOpacity.data() + at(0, 0);
        r.result = resultAt;
        r.resultOpacity = resultOpacity.data() + at(0, 0);
        r.mask = coverage.data() + at(0, 0);
        return r;
    }
    uint16_t src(size_t c, int64_t x, int64_t y) const { return source[c][at(x, y)]; }
    uint16_t res(size_t c, int64_t x, int64_t y) const { return result[c][at(x, y)]; }
    uint16_t resOpacity(int64_t x, int64_t y) const { return resultOpacity[at(x, y)]; }
    // The region's result samples, channels then opacity, row by row.
    std::vector<uint16_t> resultSamples() const {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                for (size_t c = 0; c < result.size(); ++c) out.push_back(res(c, x, y));
                out.push_back(resOpacity(x, y));
            }
        return out;
    }
};

// The tree and storage services a layer's tiles need, as the program installs them.
inline void installLayerServices() {
    JQ::installTreeServices();
    JQ::installStorageServices();
}

// The picture's region as an RGB layer with an opacity plane.
inline std::unique_ptr<pinseltest::Doc> documentOf(const RegionTestImage& image) {
    auto doc = std::make_unique<pinseltest::Doc>(image.width, image.height);
    doc->layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            doc->layer->setColor({x, y},
                                 JQ::PixVec(JQ::FColor16(image.src(0, x, y), image.src(1, x, y),
                                                         image.src(2, x, y), 0xFFFF)),
                                 false);
            doc->layer->opequePlane->setPixel({x, y}, image.sourceOpacity[image.at(x, y)], false);
        }
    return doc;
}

// The layer's samples in the order of resultSamples.
inline std::vector<uint16_t> layerSamples(pinseltest::Doc& doc) {
    std::vector<uint16_t> out;
    JQ::PixVec v;
    for (int32_t y = 0; y < doc.layer->height; ++y)
        for (int32_t x = 0; x < doc.layer->width; ++x) {
            doc.layer->getColor({x, y}, v);
            for (int32_t c = 0; c < 3; ++c) out.push_back(v.get(c));
            out.push_back(doc.layer->opequePlane->getPixel({x, y}));
        }
    return out;
}

// The layer against the region's results: every opacity, and the colour wherever the result is
// not transparent (the write-back empties the colour of transparent pixels).
inline int64_t layerMismatches(pinseltest::Doc& doc, const RegionTestImage& image) {
    const std::vector<uint16_t> got = layerSamples(doc), want = image.resultSamples();
    if (got.size() != want.size()) return -1;
    int64_t bad = 0;
    for (size_t i = 0; i < got.size(); i += 4) {
        if (got[i + 3] != want[i + 3])
            ++bad;
        else if (want[i + 3] != 0 &&
                 !std::equal(want.begin() + i, want.begin() + i + 3, got.begin() + i))
            ++bad;
    }
    return bad;
}

// Runs a filter over the whole layer (no selection) as a filter run does.
inline void runOnDocument(JQ::Pinsel::Filter& filter, pinseltest::Doc& doc) {
    installLayerServices();
    pinseltest::TestEngine e;
    doc.aim(e);
    filter.begin(nullptr, e);
    filter.run(e, {}, nullptr);
}

}  // namespace regiontest
