/*
 * Edits a layer's tone curves through the tone-curve window while protecting the stored 16-bit
 * tables from a round trip through 8 bits. The constructor takes two snapshots: the filter's raw
 * fields for restoring, and the window state read from them for comparing. Each apply compares the
 * current state with the second one and either restores the filter or stores the curves, keeping
 * the old table for each untouched curve that was read from it. Both paths render the layer again.
 */
#include "ui/colour/adjust/tone_curve_aja.h"

#include <algorithm>

#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

UZudToneCurveAja::UZudToneCurveAja(JQ::FBitmapFilterPixBlk& layer,
                                   JQ::Pinsel::FilterToneCurve& filter)
    : layer_(layer), filter_(filter) {
    saved_.curves = filter_.curves;
    saved_.state = filter_.extensionData;
    saved_.model = filter_.colourModel;
    // A stored state the window refuses leaves the curves at their defaults.
    opening_.loadFromFilter(filter_);
    opening_.previewOn = 0;
}

int UZudToneCurveAja::runEditor() {
    // Each run starts from the curves read at construction, not from the result of an earlier run.
    state = opening_;
    resetFlags(false);
    if (runFilterWindow(templateId, *this) == kFilterWindowOk) return 1;
    restore();
    return 2;
}

void UZudToneCurveAja::apply(const void* tables) {
    // The pointer is tested for null and not read; the curves come from the state member.
    if (!tables || leftAsOpened()) {
        restore();
        return;
    }
    storeKeepingUntouchedCurves();
    layer_.invalidateTree();
}

void UZudToneCurveAja::storeKeepingUntouchedCurves() {
    ToneCurveState out = state;
    // Reads from state while writing to out, so the conversion still goes by the state's own table
    // width, which the next line changes in the copy.
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) out.tables[c] = state.table16(c);
    out.tablesIn8Bit = 0;
    for (const JQ::Pinsel::ToneCurveChannel& record : saved_.curves.records) {
        const int c = ToneCurveState::curveIndexOf(record.model, record.channel);
        // A negative index means the record's model and channel match no curve here; an edited
        // curve keeps the table made from the window.
        if (c < 0 || !curveLeftAsOpened(c)) continue;
        // The stored table stands for the curve only where the opening read the curve from it.
        ToneCurveState stored;
        stored.tablesIn8Bit = 0;
        std::copy_n(record.curve.begin(), stored.tables[c].size(), stored.tables[c].begin());
        // If the opening fell back to defaults, the 8-bit forms normally differ and the window's
        // table stays.
        if (stored.table8(c) == opening_.table8(c)) out.tables[c] = stored.table16(c);
    }
    out.storeToFilter(filter_);
}

void UZudToneCurveAja::getHistograms(int32_t model) {
    const int first = ToneCurveState::firstChannelOf(model);
    // The bound is inclusive: a channelsOf of 3 clears four histograms, first to first + 3.
    for (int c = 0; c <= ToneCurveState::channelsOf(model); ++c) histograms[first + c].fill(0);
}

int32_t UZudToneCurveAja::targetColorModel() {
    const int32_t model = filter_.colourModel;
    // A negative curve index marks a model the window has no curves for.
    return ToneCurveState::curveIndexOf(model, -1) >= 0 ? model : toneModelRGB;
}

void UZudToneCurveAja::restore() {
    filter_.curves = saved_.curves;
    filter_.extensionData = saved_.state;
    filter_.colourModel = saved_.model;
    layer_.invalidateTree();
}

bool UZudToneCurveAja::leftAsOpened() {
    const int32_t model = targetColorModel();
    if (state.editMode != opening_.editMode || state.curveIndex != opening_.curveIndex ||
        state.previewOn != opening_.previewOn ||
        state.effectiveModel(model) != opening_.effectiveModel(model))
        return false;
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c)
        if (!curveLeftAsOpened(c)) return false;
    return true;
}

bool UZudToneCurveAja::curveLeftAsOpened(int c) const {
    // The clamp keeps the point comparison below inside the array. Points past the count are
    // ignored, and the table is compared as well, so a curve whose table alone changed counts as
    // edited.
    const int count = std::clamp(state.pointCount[c], 0, ToneCurveState::kMaxPoints);
    const auto samePoint = [](const ToneCurvePoint& a, const ToneCurvePoint& b) {
        return a.x == b.x && a.y == b.y;
    };
    return state.levels[c] == opening_.levels[c] && count == opening_.pointCount[c] &&
           std::equal(state.points[c].begin(), state.points[c].begin() + count,
                      opening_.points[c].begin(), samePoint) &&
           state.table8(c) == opening_.table8(c);
}
