/*
 * Builds the tables of five filter dialogs. Four are columns of slider and edit pairs, whose
 * controls stonePairControls generates from ids and labels; the fifth has two radio buttons and is
 * written out by hand. stoneValue makes the field that ties a record element to a pair. Each
 * dialogTable specialisation then joins controls, default record and fields, and gives the pair
 * count again to choose the height.
 */
#include "ui/filter_dialogs/dialogs/stone_bubble_polar_dialogs.h"

#include <array>
#include <limits>

#include "ui/filter_dialogs/base/filter_buttons.h"

namespace {

using K = FilterControlKind;

// No templates of their own: slider and edit pairs 26 units apart under their labels, the
// buttons on the right, as the other small dialogs place them.
struct StonePair {
    // sliderId has to be editId + 1, since stoneValue derives it that way: 3730 goes with 3731.
    int editId, sliderId;
    const char* label;
};

// Fits two or three pairs only: the third slider ends at 20 + 52 + 10 = 82, within 90, but a
// fourth would end at 108.
constexpr int16_t stonePairsHeight(size_t pairs) {
    return static_cast<int16_t>(pairs == 2 ? 78 : 90);
}

template <size_t N>
constexpr std::array<FilterControl, 5 + 3 * N> stonePairControls(
    const std::array<StonePair, N>& pairs) {
    const int16_t cy = stonePairsHeight(N);
    std::array<FilterControl, 5 + 3 * N> out{{
        {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
        {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
        {K::Check, 3009, 97, static_cast<int16_t>(cy - 40), 44, 11, kFilterPreviewText},
        {K::Button, 3010, 97, static_cast<int16_t>(cy - 20), 50, 13, kFilterResetText},
    }};
    // Elements 0 to 3 are the buttons. Pair i fills 4 + 3i to 6 + 3i, so with three pairs the last
    // control is 12 and the separator takes 13.
    for (size_t i = 0; i < N; ++i) {
        const auto top = static_cast<int16_t>(26 * i);
        out[4 + 3 * i] = {K::Label, -1, 8, static_cast<int16_t>(9 + top), 44, 8, pairs[i].label};
        out[5 + 3 * i] = {K::Edit, pairs[i].editId, 54, static_cast<int16_t>(7 + top), 27, 13};
        out[6 + 3 * i] = {K::Slider, pairs[i].sliderId, 7, static_cast<int16_t>(20 + top), 75, 10};
    }
    out[4 + 3 * N] = {K::Separator, -1, 88, 7, 1, static_cast<int16_t>(cy - 14), nullptr};
    return out;
}

constexpr FilterField stoneValue(int index, int editId, int32_t minimum, int32_t maximum,
                                 int limit) {
    return {FilterFieldKind::Integer, index, minimum, maximum, editId, editId + 1, limit};
}

constexpr auto kStonePavementControls = stonePairControls(std::array<StonePair, 3>{
    {{3730, 3731, "ｻｲｽﾞ"}, {3732, 3733, "目地の幅"}, {3734, 3735, "石の丸み"}}});
constexpr std::array kStonePavementFields{
    stoneValue(1, 3730, 8, 200, 3),  // cell size
    stoneValue(2, 3732, 1, 100, 3),  // joint width
    stoneValue(3, 3734, 1, 100, 3),  // roundness
};
constexpr std::array<int32_t, 4> kStonePavementDefaults{3730, 32, 25, 50};

constexpr auto kPaleColorControls =
    stonePairControls(std::array<StonePair, 2>{{{3740, 3741, "明るさ"}, {3742, 3743, "ｴｯｼﾞ"}}});
constexpr std::array kPaleColorFields{
    stoneValue(1, 3740, 1, 10, 2),  // brightness
    stoneValue(2, 3742, 1, 10, 2),  // edge
};
constexpr std::array<int32_t, 3> kPaleColorDefaults{3740, 5, 5};

constexpr auto kBlotControls =
    stonePairControls(std::array<StonePair, 2>{{{3750, 3751, "ｻｲｽﾞ"}, {3752, 3753, "しきい値"}}});
constexpr std::array kBlotFields{
    stoneValue(1, 3750, 3, 200, 3),  // block size
    stoneValue(2, 3752, 1, 10, 2),   // threshold
};
constexpr std::array<int32_t, 3> kBlotDefaults{3750, 50, 5};

constexpr auto kBubbleControls = stonePairControls(
    std::array<StonePair, 3>{{{3760, 3761, "ｻｲｽﾞ"}, {3762, 3763, "揺らぎ"}, {3764, 3765, "歪み"}}});
// The hidden field takes element 2, so from there the element numbers run one ahead of the pairs:
// the second pair is element 3 and the third is element 4. Its limits span all of int32_t and so
// exclude no value.
constexpr std::array kBubbleFields{
    stoneValue(1, 3760, 4, 200, 3),  // largest diameter
    FilterField{FilterFieldKind::Hidden, 2, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()},
    stoneValue(3, 3762, 1, 100, 3),  // variation
    stoneValue(4, 3764, 1, 100, 3),  // distortion
};
constexpr std::array<int32_t, 5> kBubbleDefaults{3760, 50, 50, 50, 50};

// Buttons and dialog width are 13 more than in the pair dialogs, 110 against 97 and 167 against
// 154, which clears the radio buttons ending at 99.
constexpr std::array<FilterControl, 7> kKyokuZahyoControls{{
    {K::DefaultButton, 1, 110, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 110, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 110, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 110, 59, 50, 13, kFilterResetText},
    {K::Radio, 3770, 7, 9, 92, 10, "直交座標から極座標へ"},
    {K::Radio, 3771, 7, 24, 92, 10, "極座標から直交座標へ"},
    {K::Separator, -1, 102, 7, 1, 65, nullptr},
}};
// One field covers both buttons through the first id: value 0 is 3770 and value 1 is 3771, so the
// ids must stay consecutive.
constexpr std::array kKyokuZahyoFields{
    FilterField{FilterFieldKind::Radio, 1, 0, 1, 3770},  // 0 to polar, 1 from polar
};
constexpr std::array<int32_t, 2> kKyokuZahyoDefaults{3770, 0};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<350>::dialogTable() {
    // The 3 must match the pair count of kStonePavementControls, whose separator and lower buttons
    // are placed for that height.
    static const FilterDialogTable sheet{{350, 154, stonePairsHeight(3), kStonePavementControls},
                                         {kStonePavementDefaults, kStonePavementFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<351>::dialogTable() {
    static const FilterDialogTable sheet{{351, 154, stonePairsHeight(2), kPaleColorControls},
                                         {kPaleColorDefaults, kPaleColorFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<352>::dialogTable() {
    static const FilterDialogTable sheet{{352, 154, stonePairsHeight(2), kBlotControls},
                                         {kBlotDefaults, kBlotFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<353>::dialogTable() {
    static const FilterDialogTable sheet{{353, 154, stonePairsHeight(3), kBubbleControls},
                                         {kBubbleDefaults, kBubbleFields}};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<354>::dialogTable() {
    static const FilterDialogTable sheet{{354, 167, 79, kKyokuZahyoControls},
                                         {kKyokuZahyoDefaults, kKyokuZahyoFields}};
    return sheet;
}
