#pragma once
// The picture every filter benchmark works on: 4000 x 3000 16-bit RGB noise, interleaved for
// libvips and as one RGB layer under a root for the engine; and libvips set to one thread.

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/pinsel/engine.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

inline constexpr int32_t kFilterBenchWidth = 4000;
inline constexpr int32_t kFilterBenchHeight = 3000;

struct FilterBenchSource {
    std::vector<uint16_t> interleaved;
    std::unique_ptr<JQ::FBitmapRoot> root;
    JQ::FBitmapRGB* layer = nullptr;

    FilterBenchSource() {
        JQ::installTreeServices();
        JQ::installStorageServices();
        interleaved.resize(static_cast<size_t>(kFilterBenchWidth) * kFilterBenchHeight * 3);
        std::mt19937 rng(11);
        for (auto& v : interleaved) v = static_cast<uint16_t>(rng());
        root = std::make_unique<JQ::FBitmapRoot>(kFilterBenchWidth, kFilterBenchHeight);
        layer = new JQ::FBitmapRGB(kFilterBenchWidth, kFilterBenchHeight, 0, 16, true);
        restore();
        root->appendChild(layer, false);
    }

    // Puts the noise back into the layer (after a filter changed it).
    void restore() {
        std::vector<uint16_t> rows[3];
        for (auto& r : rows) r.resize(kFilterBenchWidth);
        for (int32_t y = 0; y < kFilterBenchHeight; ++y) {
            const uint16_t* line = &interleaved[static_cast<size_t>(y) * kFilterBenchWidth * 3];
            for (int32_t x = 0; x < kFilterBenchWidth; ++x)
                for (int c = 0; c < 3; ++c) rows[c][static_cast<size_t>(x)] = line[x * 3 + c];
            uint16_t* planes[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            layer->putRow({0, y}, kFilterBenchWidth, planes, false);
        }
    }

    // An engine aimed at the layer.
    void aim(JQ::Pinsel::Engine& engine) {
        engine.target = layer;
        engine.displayRoot = root.get();
        engine.documentRoot = root.get();
    }

    // The picture as a vips image over the interleaved samples (the caller unrefs it).
    VipsImage* vipsImage() {
        return vips_image_new_from_memory(interleaved.data(), interleaved.size() * sizeof(uint16_t),
                                          kFilterBenchWidth, kFilterBenchHeight, 3,
                                          VIPS_FORMAT_USHORT);
    }
};

inline FilterBenchSource& filterBenchSource() {
    static FilterBenchSource source;
    return source;
}

// libvips started once, on one thread, without its operation cache.
inline void filterBenchVipsReady() {
    static const bool ready = [] {
        if (VIPS_INIT("bench_engine_filter")) std::abort();
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    (void)ready;
}

// Runs a vips operation on the picture and writes the result to memory.
template <typename Op>
inline void filterBenchVips(benchmark::State& state, Op op) {
    FilterBenchSource& s = filterBenchSource();
    filterBenchVipsReady();
    for (auto _ : state) {
        VipsImage* in = s.vipsImage();
        VipsImage* out = nullptr;
        if (op(in, &out)) {
            state.SkipWithError(vips_error_buffer());
            g_object_unref(in);
            break;
        }
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(bytes);
        g_free(bytes);
        g_object_unref(out);
        g_object_unref(in);
    }
    state.SetItemsProcessed(state.iterations() * kFilterBenchWidth * kFilterBenchHeight);
}
