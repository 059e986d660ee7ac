/*
 * Connects the curve state to the filter command: it previews the state as a tone-curve filter,
 * gathers histograms and passes the parameter block in and out. applyLast settles the colour model
 * and the tables before it calls apply, which hands a new filter to startPreview. targetColorModel
 * and getHistograms read the picture given to setTarget and cope with having none.
 */
#include "filters/tone_curve/uzud_tone_curve_dlg.h"

#include <cstring>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/filter/adjust/pinsel_histogram.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "filters/filter_factory.h"

void UZudToneCurveDlg::apply(const void* tables) {
    // The pointer is only tested for null; the curves themselves come from state.
    if (!tables) {
        startPreview(nullptr);
        return;
    }
    auto filter = std::make_unique<JQ::Pinsel::FilterToneCurve>(-1, nullptr);
    state.storeToFilter(*filter);
    filter->progressShown = 1;
    startPreview(std::move(filter));
}

void UZudToneCurveDlg::applyLast() {
    // A state that never chose a model edits the target's, as the window does when it opens.
    if (state.colorModel == toneModelNone) {
        const int32_t model = targetColorModel();
        // A model without curves here, such as code 4, is not adopted, and storeToFilter then
        // falls back to RGB.
        if (ToneCurveState::channelsOf(model) > 0 || model == toneModelGrey)
            state.colorModel = model;
    }
    if (state.editMode == toneEditLevels) state.setLevelRamps();
    apply(&state.tables);
}

void UZudToneCurveDlg::getHistograms(int32_t model) {
    const int channels = ToneCurveState::channelsOf(model);
    const int first = ToneCurveState::firstChannelOf(model);
    // Cleared before the early returns, so that a missing target or a failed histogram call leaves
    // zeros and not older counts.
    for (int c = 0; c <= channels; ++c) histograms[first + c].fill(0);
    if (!target_) return;
    // The combined histogram, then one per channel.
    std::vector<uint32_t> bins(256 * static_cast<size_t>(channels + 1), 0);
    int32_t histogramCount = 0, pixelCount = 0;
    if (!JQ::Pinsel::histogram(*target_, bins.data(), histogramCount, pixelCount, channels > 0,
                               false, model))
        return;
    for (int c = 0; c <= channels; ++c)
        std::memcpy(histograms[first + c].data(), bins.data() + 256 * c, 256 * sizeof(uint32_t));
}

int32_t UZudToneCurveDlg::targetColorModel() {
    if (!target_ || !target_->target) return toneModelNone;
    switch (target_->target->getChannelColors().size()) {
        case 0:
            return toneModelNone;
        case 1:
            return toneModelGrey;
        case 3:
            return toneModelRGB;
        case 4:
            return toneModelCMYK;
        default:
            return 4;
    }
}

bool UZudToneCurveDlg::loadParams(const uint8_t* blob, int32_t size) {
    if (!blob || size < 0) return false;
    return state.loadParams({blob, static_cast<size_t>(size)});
}

int32_t UZudToneCurveDlg::paramSize() {
    return static_cast<int32_t>(state.writeState().size());
}

bool UZudToneCurveDlg::saveParams(uint8_t* blob, int32_t size) {
    const std::vector<uint8_t> bytes = state.writeState();
    // The size grows by 8 bytes with each curve point, so the state must not change between
    // paramSize and this call.
    if (!blob || size != static_cast<int32_t>(bytes.size())) return false;
    std::memcpy(blob, bytes.data(), bytes.size());
    return true;
}

void registerToneCurveCommandMaker() {
    registerFilterCommands<UZudToneCurveDlg>();
}
