#include "ui/colour/adjust/point_adjustment_editors.h"

#include <algorithm>
#include <climits>

#include "engine/tree/multi/fbitmap_filter_pix_blk.h"

namespace {

// Stored amounts may come from a file: the product is taken in 64 bits.
int32_t balancePercentOf(int32_t amount) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{amount} * 100 / 256, INT32_MIN, INT32_MAX));
}

}  // namespace

ColourBalanceOpening colourBalanceOpeningOf(const JQ::Pinsel::FilterColorBrance3& filter) {
    ColourBalanceOpening opening;
    if (filter.mode < 0 || filter.mode > 2 || filter.strengths.size() < 3) return opening;
    opening.range = filter.mode;
    for (size_t k = 0; k < 3; ++k)
        opening.values[size_t(opening.range) * 3 + k] = balancePercentOf(filter.strengths[k]);
    return opening;
}

void applyColourBalanceRecord(JQ::Pinsel::FilterColorBrance3& filter,
                              std::span<const int32_t, 5> record) {
    if (record[1] >= 0 && record[1] <= 2) filter.mode = record[1];
    if (filter.strengths.size() < 3) filter.strengths.resize(3, 0);
    for (size_t k = 0; k < 3; ++k)
        filter.strengths[k] = CFilterColorBalance::amountOf(record[2 + k]);
}

CFilterColorBalanceAja::CFilterColorBalanceAja(JQ::FBitmapFilterPixBlk& layer,
                                               JQ::Pinsel::FilterColorBrance3& filter)
    : layer_(layer), filter_(filter), savedRange_(filter.mode), savedValues_(filter.strengths) {}

int CFilterColorBalanceAja::runEditor(QWidget* owner) {
    const ColourBalanceOpening opening = colourBalanceOpeningOf(filter_);
    std::array<int32_t, 5> record{kTag, opening.range, 0, 0, 0};
    resetFlags(false);
    FilterColorBalanceDlg dialog(*this, record, owner);
    dialog.setRanges(opening.values);
    if (dialog.runDialog() == 1) return 1;
    apply(nullptr);
    return 2;
}

void CFilterColorBalanceAja::apply(const void* record) {
    if (record) {
        applyColourBalanceRecord(
            filter_, std::span<const int32_t, 5>(static_cast<const int32_t*>(record), 5));
    } else {
        filter_.mode = savedRange_;
        filter_.strengths = savedValues_;
    }
    layer_.invalidateTree();
}

CFilterContrastAja::CFilterContrastAja(JQ::FBitmapFilterPixBlk& layer,
                                       JQ::Pinsel::FilterBrightContrast& filter)
    : layer_(layer),
      filter_(filter),
      savedContrast_(filter.contrast),
      savedBrightness_(filter.brightness) {}

int CFilterContrastAja::runEditor(QWidget* owner) {
    std::array<int32_t, 3> record{kTag, 0, 0};
    resetFlags(false);
    FilterContrastDlg dialog(*this, record, owner);
    dialog.setValues(filter_.contrast, filter_.brightness);
    if (dialog.runDialog() == 1) return 1;
    apply(nullptr);
    return 2;
}

void CFilterContrastAja::apply(const void* record) {
    if (record) {
        const auto* r = static_cast<const int32_t*>(record);
        filter_.contrast = r[1];
        filter_.brightness = r[2];
    } else {
        filter_.contrast = savedContrast_;
        filter_.brightness = savedBrightness_;
    }
    layer_.invalidateTree();
}
