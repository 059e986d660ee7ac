#pragma once
// Small 16-bit RGB layers with an opacity plane for the picture effect engines: built from planes,
// run through the buffered driver on a thread of their own (as a filter run is), read back.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/pinsel/filter.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"

namespace third_picture {

// Channels 0..2 and the opacity, row after row.
struct Planes {
    int32_t w = 0;
    int32_t h = 0;
    std::array<std::vector<uint16_t>, 4> p;

    Planes() = default;
    Planes(int32_t width, int32_t height, uint16_t colour = 0, uint16_t opacity = 0xFFFF)
        : w(width), h(height) {
        for (int c = 0; c < 4; ++c) p[c].assign(size_t(w) * size_t(h), c == 3 ? opacity : colour);
    }
    uint16_t& at(int c, int32_t x, int32_t y) { return p[c][size_t(y) * size_t(w) + size_t(x)]; }
    uint16_t at(int c, int32_t x, int32_t y) const {
        return p[c][size_t(y) * size_t(w) + size_t(x)];
    }
};

// Noise; about `transparentShare` of the pixels fully transparent, some half transparent.
inline Planes randomPlanes(int32_t w, int32_t h, uint32_t seed, double transparentShare = 0.1) {
    Planes out(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (size_t i = 0; i < out.p[0].size(); ++i) {
        for (int c = 0; c < 3; ++c) out.p[c][i] = uint16_t(rng());
        const double r = u(rng);
        out.p[3][i] =
            r < transparentShare ? 0 : (r < 2 * transparentShare ? uint16_t(rng()) : 0xFFFF);
    }
    // Opaque corners keep the work area the whole picture for the engines that skip transparency.
    out.p[3].front() = 0xFFFF;
    out.p[3].back() = 0xFFFF;
    return out;
}

inline std::unique_ptr<JQ::FBitmapRGB> layerOf(const Planes& in) {
    JQ::installTreeServices();
    JQ::installStorageServices();
    auto layer = std::make_unique<JQ::FBitmapRGB>(in.w, in.h, 0, 16, true);
    layer->newOpeque(0xFFFF, 16);
    for (int32_t y = 0; y < in.h; ++y) {
        uint16_t* rows[3];
        for (int c = 0; c < 3; ++c)
            rows[c] = const_cast<uint16_t*>(&in.p[c][size_t(y) * size_t(in.w)]);
        layer->putRow({0, y}, in.w, rows, false);
        uint16_t* a[1] = {const_cast<uint16_t*>(&in.p[3][size_t(y) * size_t(in.w)])};
        layer->opequePlane->putRow({0, y}, in.w, a, false);
    }
    return layer;
}

inline Planes planesOf(JQ::FBitmap& layer) {
    Planes out(layer.width, layer.height);
    for (int32_t y = 0; y < out.h; ++y) {
        uint16_t* rows[3];
        for (int c = 0; c < 3; ++c) rows[c] = &out.at(c, 0, y);
        layer.getRowChecked({0, y}, out.w, rows);
        layer.getOpequeRow({0, y}, out.w, &out.at(3, 0, y));
    }
    return out;
}

struct RunOptions {
    // The worker's generator state at the start (none: it goes on from the thread before).
    std::optional<uint32_t> randomState = 1u;
    std::optional<int64_t> timeSeconds;
    const std::vector<uint16_t>* selection = nullptr;  // coverage per pixel
};

inline RunOptions atTime(int64_t seconds) {
    RunOptions options;
    options.timeSeconds = seconds;
    return options;
}

// Runs the filter over the whole layer on a new thread; the result.
inline Planes runFilter(JQ::Pinsel::Filter& filter, const Planes& in,
                        const RunOptions& options = {}) {
    auto layer = layerOf(in);
    std::unique_ptr<JQ::FBitmap> mask;
    std::vector<JQ::FBitmap*> masks;
    if (options.selection) {
        mask.reset(JQ::FBitmap::createPlane(in.w, in.h, 0, 16, nullptr));
        for (int32_t y = 0; y < in.h; ++y) {
            uint16_t* row[1] = {
                const_cast<uint16_t*>(options.selection->data() + size_t(y) * size_t(in.w))};
            mask->putRow({0, y}, in.w, row, false);
        }
        masks.push_back(mask.get());
    }
    std::optional<FixedFilterSeedSource> fixed;
    if (options.timeSeconds) setFilterSeedSource(&fixed.emplace(*options.timeSeconds));
    std::thread worker([&] {
        if (options.randomState) seedRuntimeRandom(*options.randomState);
        JQ::Pinsel::Engine engine(layer.get());
        filter.begin(nullptr, engine);
        filter.run(engine, masks, nullptr);
        filter.end(nullptr, engine);
    });
    worker.join();
    setFilterSeedSource(nullptr);
    return planesOf(*layer);
}

// The share of samples (channels and opacity) that differ by more than `tolerance`.
inline double shareBeyond(const Planes& a, const Planes& b, int32_t tolerance) {
    size_t beyond = 0, all = 0;
    for (int c = 0; c < 4; ++c)
        for (size_t i = 0; i < a.p[c].size(); ++i, ++all)
            if (std::abs(int32_t(a.p[c][i]) - int32_t(b.p[c][i])) > tolerance) ++beyond;
    return all ? double(beyond) / double(all) : 0.0;
}

}  // namespace third_picture
