// Fuzz target of the light and stroke filter records: the first byte picks the command, the
// rest (zero-padded or cut to the record's size) is its record. A record either builds no engine
// or an engine that runs on a small picture without reading or writing outside it, whatever the
// numbers (positions far outside, unbounded sizes, extreme types and strengths).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "filters/common/runtime_random.h"
#include "filters/light/light_commands.h"
#include "filters/strokes/stroke_commands.h"

namespace {

constexpr int32_t kFuzzWidth = 23, kFuzzHeight = 21, kFuzzMargin = 1;

// A small picture in exact-size buffers (plus the one-pixel margin the wrinkles may read), so
// the sanitizers see any step outside.
struct FuzzPicture {
    int64_t stride = kFuzzWidth + 2 * kFuzzMargin;
    std::vector<std::vector<uint16_t>> source, result;
    std::vector<uint16_t> sourceOpacity, resultOpacity, coverage;
    std::vector<const uint16_t*> sourceAt;
    std::vector<uint16_t*> resultAt;

    FuzzPicture() {
        const auto n = static_cast<size_t>(stride * (kFuzzHeight + 2 * kFuzzMargin));
        source.assign(3, std::vector<uint16_t>(n));
        for (size_t c = 0; c < 3; ++c)
            for (size_t i = 0; i < n; ++i) source[c][i] = static_cast<uint16_t>(i * 977 * (c + 3));
        sourceOpacity.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            sourceOpacity[i] = static_cast<uint16_t>(i % 5 ? 0xFFFF : i * 131);
        coverage.assign(n, 0xFFFF);
        result = source;
        resultOpacity = sourceOpacity;
    }
    EffectRegion planes() {
        const auto first = static_cast<size_t>(kFuzzMargin * stride + kFuzzMargin);
        for (auto& p : source) sourceAt.push_back(p.data() + first);
        for (auto& p : result) resultAt.push_back(p.data() + first);
        EffectRegion r;
        r.width = kFuzzWidth;
        r.height = kFuzzHeight;
        r.stride = stride;
        r.source = sourceAt;
        r.sourceOpacity = sourceOpacity.data() + first;
        r.result = resultAt;
        r.resultOpacity = resultOpacity.data() + first;
        r.mask = coverage.data() + first;
        return r;
    }
};

template <class Command>
auto fuzzEngine(const uint8_t* data, size_t size) {
    Command command;
    std::vector<uint8_t> blob(static_cast<size_t>(command.paramSize()), 0);
    std::copy_n(data, std::min(size, blob.size()), blob.begin());
    if (!command.loadParams(blob)) std::abort();  // the exact size always loads
    return Command::apply(Command::staticRecord());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzPicture picture;
    const EffectRegion planes = picture.planes();
    seedRuntimeRandom(1);
    const uint8_t* record = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 6) {
        case 0:
            if (auto e = fuzzEngine<CFilterLensFlare>(record, length))
                LensFlareRender(e->params(), planes, [] {}).run();
            break;
        case 1:
            if (auto e = fuzzEngine<CFilterCrossLight>(record, length))
                renderCrossLight(e->params(), planes, [](int32_t) {});
            break;
        case 2:
            if (auto e = fuzzEngine<CFilterScratch>(record, length))
                renderScratches(e->params(), planes, [] {});
            break;
        case 3:
            if (auto e = fuzzEngine<CFilterByLine>(record, length))
                renderByLines(e->params(), e->table(), planes, [] {});
            break;
        case 4:
            if (auto e = fuzzEngine<CFilterWrinkles>(record, length))
                WrinklesRender(e->params(), planes, [] {}).run();
            break;
        default:
            if (auto e = fuzzEngine<CFilterLightAndShadow>(record, length))
                if (e->height() < 1 || e->height() > 10 || e->stencil() < 0 || e->stencil() > 3)
                    std::abort();
    }
    return 0;
}
