/*
 * Runs samples through the filter's own list of tone curves and ties that list to the archive and
 * to automatic levels. The constructors and autoLevels prepare the curves and the colour model;
 * applyPixels then uses just the records whose model equals colourModel. The two therefore have to
 * change together, or a curve is silently skipped.
 */
#include "engine/filter/tone/filter_tone_curve.h"

#include <array>

#include "engine/filter/adjust/pinsel_histogram.h"
#include "engine/filter/filter_factory.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

FilterToneCurve::FilterToneCurve(int32_t channel, const int32_t* curve) {
    colourModel = ToneCurveChannel::kDefaultModel;
    curves.setChannel(ToneCurveChannel::kDefaultModel, channel, curve, true, {});
}

// The base constructor consumes its part of the archive first, which leaves the stream where
// readParams expects the curves.
FilterToneCurve::FilterToneCurve(ARCBase& archive) : FilterDot(archive) {
    // The multi-curve form keeps the model the base part carried (autoLevels may have set it).
    if (curves.readParams(archive)) colourModel = ToneCurveChannel::kDefaultModel;
}

int32_t FilterToneCurve::applyPixels(Engine&, int32_t width, int32_t height, int32_t, IntPoint,
                                     int32_t planeCount, uint16_t* const* planes,
                                     uint16_t* transparency, uint16_t* mask) {
    applyToneCurves(curves.records, colourModel,
                    std::span<uint16_t* const>(planes, static_cast<size_t>(planeCount)), mask,
                    transparency, width * height);
    return mergeColour;
}

void FilterToneCurve::writeParams(ARCBase& archive) {
    curves.writeParams(archive);
}

void FilterToneCurve::autoLevels(Engine& engine) {
    FBitmap* layer = engine.target;
    if (!layer) return;
    const int32_t layout = layer->getChannelColors().colorKind();
    // With the list emptied, setChannel below appends, so the levels curve ends up as the single
    // record.
    curves.clearChannels();
    std::array<uint32_t, 256> bins{};
    int32_t histogramCount = 0;
    int32_t pixelCount = 0;
    histogram(engine, bins.data(), histogramCount, pixelCount, false, false, layout);
    const std::vector<int32_t> table = levelsTable(bins, layout);
    curves.setChannel(layout, ToneCurveChannel::kAllPlanes, table.data(), true, {});
    // Must equal the model given to the record above. If this stayed 2 for a target of layout 3,
    // applyToneCurves would pass over the new curve.
    colourModel = layout;
}

namespace {

std::unique_ptr<Filter> toneCurveRead(ARCBase& body) {
    return std::make_unique<FilterToneCurve>(body);
}

}  // namespace

void registerToneCurveFilter() {
    registerFilterReader("FilterToneCurve", toneCurveRead);
}

}  // namespace JQ::Pinsel
