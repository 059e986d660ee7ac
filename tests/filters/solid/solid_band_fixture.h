#pragma once
// Band views over the planar test buffers of tests/filters/surface, shaped as the block engines
// receive them from the buffered driver, a random picture to fill them, and the run-time random
// generator written again from its definition for the references.

#include <cstdint>
#include <random>
#include <vector>

#include "filters/third/base/effect_engine.h"
#include "tests/filters/surface/surface_planes_fixture.h"

namespace solidtest {

// The C run-time generator: state x 214013 + 2531011, bits 16..30.
struct ReferenceRandom {
    uint32_t state = 1;
    int32_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

struct SolidBandFixture : SurfaceFixture {
    std::vector<uint8_t> columnFlags;  // a byte per buffer column
    SurfacePlanes views;

    SolidBandFixture(int32_t w, int32_t h, int32_t m, int32_t ch = 3)
        : SurfaceFixture(w, h, m, ch), columnFlags(static_cast<size_t>(w + 2 * m), 1) {}

    // Random colours and opacities; about a quarter of the pixels unselected when `holes`.
    void randomise(uint32_t seed, bool holes) {
        std::mt19937 rng(seed);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                for (auto& plane : source) plane[at(x, y)] = static_cast<uint16_t>(rng());
                const uint32_t pick = rng() % 8;
                sourceOpacity[at(x, y)] =
                    pick == 0 ? 0 : (pick < 3 ? static_cast<uint16_t>(rng()) : 0xFFFF);
                coverage[at(x, y)] = holes && rng() % 4 == 0 ? 0 : 0xFFFF;
            }
        reset();
    }

    // The band whose first row is y0 (rows clipped to the picture), on the current result.
    EffectBand band(int32_t y0, int32_t bandRows) {
        views = planes();
        const int64_t origin = int64_t{y0} * stride;
        EffectBand b;
        b.area.set(0, 0, width - 1, height - 1, false);
        b.stride = stride;
        b.width = width;
        b.originX = 0;
        b.originY = y0;
        b.rows = std::min(bandRows, height - y0);
        b.coverage = views.coverage + origin;
        b.channels = channels;
        sourceRows.clear();
        resultRows.clear();
        for (auto& s : source) sourceRows.push_back(s.data() + at(0, y0));
        for (auto& r : result) resultRows.push_back(r.data() + at(0, y0));
        b.src = sourceRows;
        b.srcOpacity = views.sourceOpacity + origin;
        b.dst = resultRows;
        b.dstOpacity = views.resultOpacity + origin;
        b.tileFlags = columnFlags.data() + margin;
        return b;
    }
    // Source sample of channel c at picture position (x, y); 3 is the opacity.
    uint16_t in(size_t c, int32_t x, int32_t y) const {
        return c < source.size() ? source[c][at(x, y)] : sourceOpacity[at(x, y)];
    }
    uint16_t selected(int32_t x, int32_t y) const { return coverage[at(x, y)]; }
};

}  // namespace solidtest
