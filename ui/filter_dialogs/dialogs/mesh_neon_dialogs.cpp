/*
 * Holds the constant tables of four filter dialogs and passes them to the shared FilterTableDialog
 * through the dialogTable specialisations. There is no behaviour of its own here: the controls,
 * the record positions they fill, the ranges and the defaults are all data. Two entries go beyond
 * plain fields, the mesh size with its converted slider and the neon light's colour words, which
 * have no control. Field indices, list entries and default records depend on each other and must
 * be changed together.
 */
#include "ui/filter_dialogs/dialogs/mesh_neon_dialogs.h"

#include <array>
#include <limits>

#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/size_scale_slider.h"

namespace {

using K = FilterControlKind;

// The slider moves over 0..100 while the field holds 4..200; the two functions convert in either
// direction. The field keeps a pointer to this object, so it has to live as long as the tables do.
const FilterSliderMapping kMeshSizeSlider{0, 100, &sizeToSlider, &sliderToSize};

// The three list entries are stored as 0, 1 and 2 in this order, so reordering them would change
// the meaning of existing records.
constexpr std::array<FilterControl, 11> kMeshControls{{
    {K::DefaultButton, 1, 102, 6, 50, 14, kFilterOkText},
    {K::Button, 2, 102, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 104, 47, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 102, 66, 50, 13, kFilterResetText},
    {K::Separator, -1, 92, 6, 1, 74, nullptr},
    {K::Label, -1, 7, 11, 24, 8, "ﾀｲﾌﾟ"},
    {K::List, 3810, 38, 6, 46, 77, "ｸﾛｽ\n横\n縦"},
    {K::Label, -1, 7, 29, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3811, 55, 27, 27, 13, nullptr},
    {K::Slider, 3812, 7, 40, 77, 10, nullptr},
    {K::Check, 3813, 7, 59, 81, 8, "ｸﾞﾗﾃﾞｰｼｮﾝ"},
}};
// Only the size passes a slider mapping; the other Integer fields in these tables leave it out.
const std::array kMeshFields{
    FilterField{FilterFieldKind::List, 1, 0, 2, 3810},                                  // type
    FilterField{FilterFieldKind::Integer, 2, 4, 200, 3811, 3812, 3, &kMeshSizeSlider},  // size
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3813},                                 // gradation
};
// After the leading number: the first type, size 10, no gradation.
constexpr std::array<int32_t, 4> kMeshDefaults{3810, 0, 10, 0};

// Ten shapes are listed, matching the field's range 0..9. An added shape needs the range raised as
// well.
constexpr std::array<FilterControl, 10> kCellophaneControls{{
    {K::DefaultButton, 1, 102, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 102, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 103, 46, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 102, 63, 50, 13, kFilterResetText},
    {K::Separator, -1, 92, 7, 1, 69, nullptr},
    {K::Label, -1, 7, 13, 24, 8, "ﾀｲﾌﾟ"},
    {K::List, 3820, 38, 7, 46, 129, "三角\n四角\n直線\n円\n半月\n星\nハート\n葉っぱ\n結晶\n不定形"},
    {K::Label, -1, 8, 31, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3821, 56, 29, 27, 13, nullptr},
    {K::Slider, 3822, 7, 42, 77, 10, nullptr},
}};
constexpr std::array kCellophaneFields{
    FilterField{FilterFieldKind::List, 1, 0, 9, 3820},                // shape
    FilterField{FilterFieldKind::Integer, 2, 8, 200, 3821, 3822, 3},  // size
};
// The first shape at size 50.
constexpr std::array<int32_t, 3> kCellophaneDefaults{3820, 0, 50};

constexpr std::array<FilterControl, 15> kGPenControls{{
    {K::DefaultButton, 1, 102, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 102, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 101, 52, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 100, 78, 50, 13, kFilterResetText},
    {K::Separator, -1, 91, 7, 1, 85, nullptr},
    {K::Label, -1, 7, 10, 37, 8, "ﾀｲﾌﾟ"},
    {K::List, 3830, 46, 7, 37, 67, "白黒\nｶﾗｰ"},
    {K::Label, -1, 8, 27, 37, 8, "線の量"},
    {K::Edit, 3832, 56, 25, 27, 13, nullptr},
    {K::Slider, 3833, 7, 38, 77, 10, nullptr},
    {K::Label, -1, 8, 51, 37, 8, "ｻｲｽﾞ"},
    {K::Edit, 3834, 56, 49, 27, 13, nullptr},
    {K::Slider, 3835, 7, 62, 77, 10, nullptr},
    {K::Label, -1, 7, 77, 24, 8, "方向"},
    {K::List, 3836, 37, 73, 46, 77, "右下\n右上\n縦\n横"},
}};
// Positions follow the dialog from top to bottom. The ids are not contiguous, 3831 being unused,
// so a position cannot be worked out from an id.
constexpr std::array kGPenFields{
    FilterField{FilterFieldKind::List, 1, 0, 1, 3830},                // type
    FilterField{FilterFieldKind::Integer, 2, 1, 100, 3832, 3833, 3},  // amount
    FilterField{FilterFieldKind::Integer, 3, 2, 200, 3834, 3835, 3},  // size
    FilterField{FilterFieldKind::List, 4, 0, 3, 3836},                // direction
};
// Type 0, amount 50, size 50 and direction 1, which is the list's second entry, up to the right.
constexpr std::array<int32_t, 5> kGPenDefaults{3830, 0, 50, 50, 1};

// Only position and width have controls; the four colour words of the record do not appear in the
// dialog.
constexpr std::array<FilterControl, 11> kNeonLightControls{{
    {K::DefaultButton, 1, 98, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 98, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 99, 47, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 98, 68, 50, 13, kFilterResetText},
    {K::Separator, -1, 89, 7, 1, 75, nullptr},
    {K::Label, -1, 7, 9, 37, 8, "位置"},
    {K::Edit, 3840, 55, 7, 27, 13, nullptr},
    {K::Slider, 3841, 7, 20, 77, 10, nullptr},
    {K::Label, -1, 7, 34, 37, 8, "幅"},
    {K::Edit, 3842, 55, 32, 27, 13, nullptr},
    {K::Slider, 3843, 7, 45, 77, 10, nullptr},
}};
// The colour words (fields 3..6) take any value and are not compared.
constexpr FilterField neonColourField(int index) {
    // The zeros and the null stand for no edit, no slider, no digits and no mapping. They are
    // written out because the values are given by position and the last one, which switches the
    // comparison off, can be reached only past them.
    return {FilterFieldKind::Hidden,
            index,
            std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max(),
            0,
            0,
            0,
            nullptr,
            false};
}
// Positions 3 and 4 form the first colour, 5 and 6 the second, two words each.
constexpr std::array kNeonLightFields{
    FilterField{FilterFieldKind::Integer, 1, 0, 100, 3840, 3841, 3},  // position
    FilterField{FilterFieldKind::Integer, 2, 0, 100, 3842, 3843, 3},  // width
    neonColourField(3),
    neonColourField(4),
    neonColourField(5),
    neonColourField(6),
};
// Black, opaque: the opacity word is the high half of a colour's second field.
constexpr int32_t kNeonOpaque = static_cast<int32_t>(0xFFFF0000u);
// Position 50 and width 20, then two opaque blacks. Each is a zero word followed by 0xFFFF0000,
// whose upper 16 bits are the full opacity and whose lower 16 are zero.
constexpr std::array<int32_t, 7> kNeonLightDefaults{3840, 50, 20, 0, kNeonOpaque, 0, kNeonOpaque};

}  // namespace

// The sheet is created once, at the first call, and the same object is returned from then on. Its
// first value repeats the template argument, 359, followed by the dialog's width and height.
template <>
const FilterDialogTable& FilterTableDialog<359>::dialogTable() {
    static const FilterDialogTable sheet{{359, 159, 87, kMeshControls},
                                         {kMeshDefaults, kMeshFields}};
    return sheet;
}

// Takes the plain slider for its size, with no mapping, unlike the mesh dialog.
template <>
const FilterDialogTable& FilterTableDialog<360>::dialogTable() {
    static const FilterDialogTable sheet{{360, 159, 83, kCellophaneControls},
                                         {kCellophaneDefaults, kCellophaneFields}};
    return sheet;
}

// The two lists of this sheet sit at record positions 1 and 4, with the two numbers between them.
template <>
const FilterDialogTable& FilterTableDialog<361>::dialogTable() {
    static const FilterDialogTable sheet{{361, 159, 99, kGPenControls},
                                         {kGPenDefaults, kGPenFields}};
    return sheet;
}

// The default record has seven values for six fields, the extra one being the leading number at
// position 0.
template <>
const FilterDialogTable& FilterTableDialog<362>::dialogTable() {
    static const FilterDialogTable sheet{{362, 155, 89, kNeonLightControls},
                                         {kNeonLightDefaults, kNeonLightFields}};
    return sheet;
}
