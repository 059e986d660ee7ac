#pragma once
// Flat planes shaped like the buffered driver's whole-region buffers, and a probe engine whose
// render hands the engine's base to the test.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/filter/buffered/filter_rows.h"
#include "engine/pinsel/engine.h"
#include "filters/engines/filter_common_function.h"

class WholeRegionProbe : public FilterCommonFunction {
  public:
    std::function<void(WholeRegionProbe&)> body;
    WholeRegionProbe() : FilterCommonFunction("probe") {}
    void render(JQ::Pinsel::Engine&, const BoundRect&) override {
        if (body) body(*this);
    }
};

// stride x rows samples per plane, the first sample at image (bufferX, bufferY). Planes start at
// 0, opacities at 0, coverage full.
struct WholeRegionBuffers {
    int32_t stride, rows, bufferX, bufferY;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> opacity, resultOpacity, coverage;

    WholeRegionBuffers(int32_t stride, int32_t rows, int32_t bufferX, int32_t bufferY,
                       int32_t channels)
        : stride(stride),
          rows(rows),
          bufferX(bufferX),
          bufferY(bufferY),
          source(static_cast<size_t>(channels), std::vector<uint16_t>(samples())),
          result(static_cast<size_t>(channels), std::vector<uint16_t>(samples())),
          opacity(samples()),
          resultOpacity(samples()),
          coverage(samples(), 0xFFFF) {}

    size_t samples() const { return static_cast<size_t>(stride) * static_cast<size_t>(rows); }
    // The buffer index of image point (x, y).
    size_t at(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - bufferY) * static_cast<size_t>(stride) +
               static_cast<size_t>(x - bufferX);
    }

    // Runs the probe over the work rectangle as the driver runs a whole-region engine.
    void run(WholeRegionProbe& probe, const BoundRect& work) {
        const size_t first = at(work.left, work.top);
        std::vector<const uint16_t*> sourceRows;
        std::vector<uint16_t*> resultRows;
        for (auto& s : source) sourceRows.push_back(s.data() + first);
        for (auto& r : result) resultRows.push_back(r.data() + first);
        JQ::Pinsel::FilterRows view;
        view.stride = stride;
        view.width = work.right - work.left + 1;
        view.x = work.left;
        view.y = work.top;
        view.bufferX = bufferX;
        view.bufferY = bufferY;
        view.coverage = coverage.data() + first;
        view.source = sourceRows;
        view.sourceOpacity = opacity.data() + first;
        view.result = resultRows;
        view.resultOpacity = resultOpacity.data() + first;
        JQ::Pinsel::Engine engine;
        probe.processWhole(engine, work, view);
    }
};
