#include "ui/colour/adjust/tone_curve_aja.h"

#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

UZudToneCurveAja::UZudToneCurveAja(JQ::FBitmapFilterPixBlk& layer,
                                   JQ::Pinsel::FilterToneCurve& filter)
    : layer_(layer), filter_(filter) {
    saved_.curves = filter_.curves;
    saved_.state = filter_.extensionData;
    saved_.model = filter_.colourModel;
}

int UZudToneCurveAja::runEditor() {
    // A stored state the window refuses leaves the curves at their defaults.
    state.loadFromFilter(filter_);
    state.previewOn = 0;
    resetFlags(false);
    if (runFilterWindow(templateId, *this) == kFilterWindowOk) return 1;
    restore();
    return 2;
}

void UZudToneCurveAja::apply(const void* tables) {
    if (!tables) {
        restore();
        return;
    }
    state.storeToFilter(filter_);
    layer_.invalidateTree();
}

void UZudToneCurveAja::getHistograms(int32_t model) {
    const int first = ToneCurveState::firstChannelOf(model);
    for (int c = 0; c <= ToneCurveState::channelsOf(model); ++c) histograms[first + c].fill(0);
}

int32_t UZudToneCurveAja::targetColorModel() {
    const int32_t model = filter_.colourModel;
    return ToneCurveState::curveIndexOf(model, -1) >= 0 ? model : toneModelRGB;
}

void UZudToneCurveAja::restore() {
    filter_.curves = saved_.curves;
    filter_.extensionData = saved_.state;
    filter_.colourModel = saved_.model;
    layer_.invalidateTree();
}
