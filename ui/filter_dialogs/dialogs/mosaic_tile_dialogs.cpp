/*
 * Describes the mosaic and tile dialogs as tables and, for the mosaic, swaps whole records when
 * the user picks another shape. A click on a shape button reaches selectShape, which files the
 * current record in a store shared by the mosaic dialogs, loads the one kept for the new shape and
 * fits labels, ranges and visibility to it. The constructor must come first, because it seeds that
 * store and gives the buttons their shape numbers; onInitDialog then sends the opening record down
 * the same path. The tile dialog is made of tables alone here.
 */
#include "ui/filter_dialogs/dialogs/mosaic_tile_dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <algorithm>
#include <limits>

#include "filters/third/base/record_colour.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/dialogs/reset_override.h"

namespace {

using K = FilterControlKind;

// The shape buttons must keep consecutive ids from 3989, in the row order of kMosaicShapes,
// because the button of shape s is looked up as 3989 + s. Labels 3349 and 3350 have ids so that
// selectShape can rename them.
constexpr std::array<FilterControl, 20> kMosaicControls{{
    {K::DefaultButton, 1, 156, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 156, 25, 50, 14, kFilterCancelText},
    {K::Check, 3009, 156, 59, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 156, 92, 50, 13, kFilterResetText},
    {K::Edit, 3081, 114, 8, 27, 13, nullptr},
    {K::Slider, 3080, 66, 21, 75, 10, nullptr},
    {K::Edit, 3084, 114, 36, 27, 13, nullptr},
    {K::Slider, 3083, 66, 49, 75, 10, nullptr},
    {K::Check, 3085, 67, 65, 43, 12, "90度回転"},
    {K::Check, 3086, 67, 79, 51, 12, "位相をずらす"},
    {K::Separator, -1, 147, 7, 1, 98, nullptr},
    {K::Label, 3349, 67, 10, 24, 8, "横幅"},
    {K::Label, 3350, 67, 38, 24, 8, "縦幅"},
    // Radio buttons with a push-button look; the dialog makes them checkable and exclusive.
    {K::Button, 3989, 7, 7, 50, 14, "四角形"},
    {K::Button, 3990, 7, 21, 50, 14, "三角形1"},
    {K::Button, 3991, 7, 35, 50, 14, "三角形2"},
    {K::Button, 3992, 7, 49, 50, 14, "三角形3"},
    {K::Button, 3993, 7, 63, 50, 14, "六角形"},
    {K::Button, 3994, 7, 77, 50, 14, "多角形"},
    {K::Button, 3995, 7, 91, 50, 14, "階調"},
}};
// Word 0 of the record has no field. The range of 1 to 250 is common to the shapes; the range of
// the shape in use comes from kMosaicShapes and is put on the sliders by selectShape.
constexpr std::array kMosaicFields{
    FilterField{FilterFieldKind::Hidden, 1, 0, 6},                    // shape: the buttons
    FilterField{FilterFieldKind::Integer, 2, 1, 250, 3081, 3080, 3},  // width or pattern
    FilterField{FilterFieldKind::Integer, 3, 1, 250, 3084, 3083, 3},  // height or cell width
    FilterField{FilterFieldKind::Check, 4, 0, 1, 3085},               // rotate
    FilterField{FilterFieldKind::Check, 5, 0, 1, 3086},               // shifted rows
};
constexpr std::array<int32_t, 6> kMosaicDefaults{3087, 0, 16, 16, 0, 0};

struct MosaicShapeRow {
    int slot;  // per-shape record
    const char* firstLabel;
    int32_t firstMin, firstMax;
    bool patternWraps;  // a pattern number above the maximum becomes 1 (else raised to the min)
    const char* secondLabel;  // null: the second pair hidden
    int32_t secondMin;
    int32_t resetWidth;
};
// The row index is the shape number in word 1 of the record. Rows 1 to 3 share slot 1, so going
// from one triangle to another keeps the width.
constexpr std::array<MosaicShapeRow, 7> kMosaicShapes{{
    {0, "横幅", 1, 200, false, "縦幅", 1, 16},
    {1, "幅", 2, 200, false, nullptr, 1, 16},
    {1, "幅", 2, 200, false, nullptr, 1, 16},
    {1, "幅", 2, 200, false, nullptr, 1, 16},
    {2, "ﾀｲﾌﾟ", 1, 64, true, nullptr, 1, 5},
    {3, "ﾀｲﾌﾟ", 1, 26, true, "幅", 16, 1},
    {4, "ﾀｲﾌﾟ", 1, 43, true, "幅", 16, 1},
}};

// What the first dialog after program start files under each shape family.
constexpr std::array<FilterMozaicDlg::ShapeRecord, 5> kMosaicShapeStarts{{
    {3087, 0, 16, 16, 0, 0},
    {3087, 1, 16, 16, 0, 0},
    {3087, 4, 5, 16, 0, 0},
    {3087, 5, 1, 16, 0, 0},
    {3087, 6, 1, 16, 0, 0},
}};

// Lives as long as the program, so a shape's values outlast the dialog that filed them. The
// defaults stand until the first constructor copies kMosaicShapeStarts over them.
std::array<FilterMozaicDlg::ShapeRecord, 5>& mosaicShapeStore() {
    static std::array<FilterMozaicDlg::ShapeRecord, 5> records{
        kMosaicDefaults, kMosaicDefaults, kMosaicDefaults, kMosaicDefaults, kMosaicDefaults};
    return records;
}
bool& mosaicFirstConstruction() {
    static bool first = true;
    return first;
}

constexpr std::array<FilterControl, 15> kTileControls{{
    {K::DefaultButton, 1, 97, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 97, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 97, 55, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 97, 82, 50, 13, kFilterResetText},
    {K::Separator, -1, 88, 7, 1, 88, nullptr},
    {K::Edit, 3090, 54, 7, 27, 13, nullptr},
    {K::Slider, 3089, 6, 20, 75, 10, nullptr},
    {K::Label, -1, 8, 9, 23, 8, "ｻｲｽﾞ"},
    {K::Edit, 3092, 54, 33, 27, 13, nullptr},
    {K::Slider, 3091, 6, 46, 75, 10, nullptr},
    {K::Label, -1, 8, 35, 29, 8, "移動幅"},
    {K::Label, -1, 8, 62, 19, 8, "形状"},
    {K::Label, -1, 8, 84, 18, 8, "背景"},
    {K::List, 3093, 28, 60, 53, 65, "四角\n三角\n菱形\n六角形"},
    {K::List, 3094, 28, 81, 53, 102, "なし\n残す\n反転する\n色1で塗る\n色2で塗る\n背景色で塗る"},
}};
constexpr int32_t kTileAnyMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kTileAnyMax = std::numeric_limits<int32_t>::max();
// One word of a drawing colour: no control, the whole int32_t range, and false at the end to leave
// it out of the comparison with the last preview.
constexpr FilterField tileColourField(int index) {
    return {FilterFieldKind::Hidden, index, kTileAnyMin, kTileAnyMax, 0, 0, 0, nullptr, false};
}
constexpr std::array kTileFields{
    FilterField{FilterFieldKind::List, 1, 0, 3, 3093},                // shape
    FilterField{FilterFieldKind::Integer, 2, 2, 200, 3090, 3089, 3},  // size
    FilterField{FilterFieldKind::Integer, 3, 0, 100, 3092, 3091, 3},  // move
    FilterField{FilterFieldKind::List, 4, 0, 5, 3094},                // background
    tileColourField(5),
    tileColourField(6),
    tileColourField(7),
    tileColourField(8),
    tileColourField(9),
    tileColourField(10),
};
// Size 20 and movement 10, then three black colours of two words each in fields 5 to 10.
constexpr std::array<int32_t, 11> kTileDefaults{3088,
                                                0,
                                                20,
                                                10,
                                                0,
                                                kRecordBlackLow,
                                                kRecordBlackHigh,
                                                kRecordBlackLow,
                                                kRecordBlackHigh,
                                                kRecordBlackLow,
                                                kRecordBlackHigh};

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<233>::dialogTable() {
    static const FilterDialogTable sheet{
        {233, 213, 113, kMosaicControls}, {kMosaicDefaults, kMosaicFields}, true};
    return sheet;
}

template <>
const FilterDialogTable& FilterTableDialog<234>::dialogTable() {
    static const FilterDialogTable sheet{
        {234, 154, 102, kTileControls}, {kTileDefaults, kTileFields}, true};
    return sheet;
}

std::span<FilterMozaicDlg::ShapeRecord, 5> FilterMozaicDlg::shapeRecords() {
    return mosaicShapeStore();
}

// Raises the flag only: the stored records stay as they are until the next constructor copies the
// start values over them.
void FilterMozaicDlg::forgetShapeRecords() {
    mosaicFirstConstruction() = true;
}

FilterMozaicDlg::FilterMozaicDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    if (mosaicFirstConstruction()) {
        mosaicFirstConstruction() = false;
        std::ranges::copy(kMosaicShapeStarts, mosaicShapeStore().begin());
    }
    // The dialog owns the group as its parent. The id given to a button is its shape number, which
    // idClicked passes on to selectShape.
    auto* shapes = new QButtonGroup(this);
    shapes->setExclusive(true);
    for (int s = 0; s < int(kMosaicShapes.size()); ++s)
        if (auto* button =
                qobject_cast<QAbstractButton*>(dialogItem(*this, kFirstShapeButton + s))) {
            button->setCheckable(true);
            shapes->addButton(button, s);
        }
    connect(shapes, &QButtonGroup::idClicked, this, [this](int shape) { selectShape(shape); });
    replaceFilterReset(*this, [this] { onMosaicReset(); });
}

void FilterMozaicDlg::onInitDialog() {
    // Selecting the shape the record already has files the record and reads it straight back, so
    // the opening values replace those remembered for that shape, and the labels, ranges and
    // buttons are set to match.
    selectShape(record()[1]);
}

// setChecked does not emit idClicked, so this cannot lead back into selectShape. In the exclusive
// group it is the checking of the new button that releases the old one.
void FilterMozaicDlg::checkShapeButton() {
    for (int s = 0; s < int(kMosaicShapes.size()); ++s)
        if (auto* button = qobject_cast<QAbstractButton*>(dialogItem(*this, kFirstShapeButton + s)))
            button->setChecked(s == record()[1]);
}

void FilterMozaicDlg::selectShape(int shape) {
    if (shape < 0 || shape >= int(kMosaicShapes.size())) return;
    auto r = currentRecord();
    // The old record must be filed before r is overwritten. An old shape outside 0 to 6 has no
    // slot, so its values are not kept.
    if (r[1] >= 0 && r[1] < int32_t(kMosaicShapes.size()))
        std::ranges::copy(r, mosaicShapeStore()[size_t(kMosaicShapes[size_t(r[1])].slot)].begin());
    const MosaicShapeRow& row = kMosaicShapes[size_t(shape)];
    std::ranges::copy(mosaicShapeStore()[size_t(row.slot)], r.begin());
    // A shared slot may have been filed under another shape: if slot 1 was filed as shape 3,
    // choosing shape 1 loads a 3 into word 1, which is replaced here.
    r[1] = shape;

    // Rotation is offered for shapes 1 to 6 and the row shift for 0 to 3. Hiding a box leaves its
    // word in the record unchanged.
    if (QWidget* rotate = dialogItem(*this, 3085)) rotate->setVisible(shape != 0);
    if (QWidget* shift = dialogItem(*this, 3086)) shift->setVisible(shape <= 3);
    if (auto* label = qobject_cast<QLabel*>(dialogItem(*this, 3349)))
        label->setText(QString::fromUtf8(row.firstLabel));
    for (int id : {3350, 3084, 3083})
        if (QWidget* control = dialogItem(*this, id)) control->setVisible(row.secondLabel);
    if (auto* label = qobject_cast<QLabel*>(dialogItem(*this, 3350)))
        label->setText(QString::fromUtf8(row.secondLabel ? row.secondLabel : "縦幅"));

    // With the hexagon's maximum of 64 a loaded 70 becomes 1; for a triangle, whose minimum is 2,
    // a loaded 1 becomes 2.
    if (row.patternWraps) {
        if (r[2] > row.firstMax) r[2] = 1;
    } else {
        r[2] = std::max(r[2], row.firstMin);
    }
    // For shapes 5 and 6 a cell width of 10 is raised to 16. This comes before the sliders are
    // set, so they do not receive a value below their new minimum.
    r[3] = std::max(r[3], row.secondMin);
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3080))) {
        slider->minimum = row.firstMin;
        slider->maximum = row.firstMax;
        slider->value[0] = r[2];
        slider->update();
    }
    if (auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, 3083))) {
        slider->minimum = row.secondMin;
        slider->maximum = 200;
        slider->value[0] = r[3];
        slider->update();
    }
    checkShapeButton();
    previewIfChanged();
    refreshControls();
}

// Keeps the shape and resets the rest: shape 4 gives {3087, 4, 5, 16, 0, 0}. The store is not
// touched, so the reset values are filed at the next selectShape.
void FilterMozaicDlg::onMosaicReset() {
    auto r = currentRecord();
    const int32_t shape = r[1];
    const int32_t width = shape >= 0 && shape < int32_t(kMosaicShapes.size())
                              ? kMosaicShapes[size_t(shape)].resetWidth
                              : 16;
    std::ranges::copy(std::array<int32_t, 6>{3087, shape, width, 16, 0, 0}, r.begin());
    // A 0 cannot equal the 3087 just written to word 0, so the last previewed record differs from
    // the new one when previewIfChanged runs.
    lastPreviewed()[0] = 0;
    refreshControls();
    previewIfChanged();
}
