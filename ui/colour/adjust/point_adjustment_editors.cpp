/*
 * Runs the colour-balance and brightness-contrast dialogs on a layer's filter, turning stored
 * values into what the dialog shows and back. Each editor copies the parameters when it is built.
 * Every apply first puts that copy back, then writes the record's changes over it, so successive
 * previews do not add up. Values still equal to what the dialog opened with keep their stored
 * form, because the dialog's units are coarser.
 */
#include "ui/colour/adjust/point_adjustment_editors.h"

#include <algorithm>

#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "filters/common/rounded_scale.h"

namespace {

// The colour-balance dialog's sliders and edits.
constexpr int32_t kBalancePercentLimit = 100;

// Stored amounts may come from a file: the product is taken in 64 bits.
int32_t balancePercentOf(int32_t amount) {
    // An amount of 128 shows as 50; 300 gives 117 and is held to 100.
    return std::clamp(scaleRounded(amount, 100, 256), -kBalancePercentLimit, kBalancePercentLimit);
}

}  // namespace

ColourBalanceOpening colourBalanceOpeningOf(const JQ::Pinsel::FilterColorBrance3& filter) {
    ColourBalanceOpening opening;
    if (filter.mode < 0 || filter.mode > 2 || filter.strengths.size() < 3) return opening;
    opening.range = filter.mode;
    // The nine values are three triples in range order, so range 2 fills places 6 to 8 and the
    // others stay zero.
    for (size_t k = 0; k < 3; ++k)
        opening.values[size_t(opening.range) * 3 + k] = balancePercentOf(filter.strengths[k]);
    return opening;
}

void applyColourBalanceRecord(JQ::Pinsel::FilterColorBrance3& filter,
                              std::span<const int32_t, 5> record) {
    if (record[1] >= 0 && record[1] <= 2) filter.mode = record[1];
    // A short vector grows to three so that the writes below stay inside it; entries past the
    // third are left alone.
    if (filter.strengths.size() < 3) filter.strengths.resize(3, 0);
    for (size_t k = 0; k < 3; ++k)
        filter.strengths[k] = CFilterColorBalance::amountOf(record[2 + k]);
}

CFilterColorBalanceAja::CFilterColorBalanceAja(JQ::FBitmapFilterPixBlk& layer,
                                               JQ::Pinsel::FilterColorBrance3& filter)
    : layer_(layer),
      filter_(filter),
      savedRange_(filter.mode),
      savedValues_(filter.strengths),
      opening_(colourBalanceOpeningOf(filter)) {}

int CFilterColorBalanceAja::runEditor(QWidget* owner) {
    std::array<int32_t, 5> record{kTag, opening_.range, 0, 0, 0};
    resetFlags(false);
    FilterColorBalanceDlg dialog(*this, record, owner);
    dialog.setRanges(opening_.values);
    if (dialog.runDialog() == 1) return 1;
    // Cancel undoes whatever previews wrote; after OK nothing is applied again here, so the filter
    // stays as the last apply left it.
    apply(nullptr);
    return 2;
}

void CFilterColorBalanceAja::apply(const void* record) {
    filter_.mode = savedRange_;
    filter_.strengths = savedValues_;
    if (record) {
        // The pointer carries no length: the caller must pass five int32 values.
        const std::span<const int32_t, 5> r(static_cast<const int32_t*>(record), 5);
        const auto shown = std::span(opening_.values).subspan(size_t(opening_.range) * 3, 3);
        const bool sameRange = r[1] == opening_.range;
        // An unchanged record skips the conversion, which also preserves a stored range or vector
        // that the dialog could not show.
        if (!sameRange || !std::ranges::equal(r.subspan<2>(), shown)) {
            applyColourBalanceRecord(filter_, r);
            // Only a range read from the layer has stored amounts behind what it shows.
            const bool stored = savedRange_ == opening_.range && savedValues_.size() >= 3;
            // Amounts 2 and 3 both show as 1 percent, and 1 percent converts to 3; without this
            // step a stored 2 would turn into 3 when only its neighbour was moved.
            for (size_t k = 0; k < 3; ++k)
                if (sameRange && stored && r[2 + k] == shown[k])
                    filter_.strengths[k] = savedValues_[k];
        }
    }
    layer_.invalidateTree();
}

CFilterContrastAja::CFilterContrastAja(JQ::FBitmapFilterPixBlk& layer,
                                       JQ::Pinsel::FilterBrightContrast& filter)
    : layer_(layer),
      filter_(filter),
      savedContrast_(filter.contrast),
      savedBrightness_(filter.brightness),
      shownContrast_(filter.contrast),
      shownBrightness_(filter.brightness) {}

int CFilterContrastAja::runEditor(QWidget* owner) {
    std::array<int32_t, 3> record{kTag, 0, 0};
    resetFlags(false);
    FilterContrastDlg dialog(*this, record, owner);
    dialog.setValues(filter_.contrast, filter_.brightness);
    // Read back after setValues, since the dialog may round the pair, and before runDialog, since
    // the user's edits change the record.
    shownContrast_ = dialog.record()[1];
    shownBrightness_ = dialog.record()[2];
    if (dialog.runDialog() == 1) return 1;
    apply(nullptr);
    return 2;
}

void CFilterContrastAja::apply(const void* record) {
    filter_.contrast = savedContrast_;
    filter_.brightness = savedBrightness_;
    if (record) {
        const auto* r = static_cast<const int32_t*>(record);
        // Contrast and brightness are compared separately, so moving one leaves the other's stored
        // value exact.
        if (r[1] != shownContrast_) filter_.contrast = r[1];
        if (r[2] != shownBrightness_) filter_.brightness = r[2];
    }
    layer_.invalidateTree();
}
