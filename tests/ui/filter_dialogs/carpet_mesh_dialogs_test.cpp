// Carpet, winding, blind, slash, mesh, cellophane, pen drawing and neon light: the size scale of
// blind and mesh, winding's enabling, the check boxes and lists that preview at once, and neon
// light's colours that never preview on their own.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>

#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/carpet_blind_dialogs.h"
#include "ui/filter_dialogs/dialogs/mesh_neon_dialogs.h"
#include "ui/filter_dialogs/dialogs/size_scale_slider.h"

using namespace filterdialogtest;

namespace {

// Home comes first so that the number of Right steps depends on the target alone and not on where
// the thumb stood. The count holds as long as one step moves the slider by one position.
void sliderKeyTo(FCustomSimpleSlider& slider, int32_t position) {
    slider.setFocus();
    sliderKey(slider, Qt::Key_Home);
    sliderKey(slider, Qt::Key_Right, position - slider.minimum);
}

TEST(FilterCarpetMeshDialogs, SizeScaleBothWays) {
    // Written out from the two-part scale in doubles: p <= 75: p 0.34 + 4.5; above: (p - 75) 6.8
    // + 30; back: (s - 4) 2.8846 + 0.5 up to 30, (s - 30) 0.14124294 + 76 above.
    for (int32_t p = 0; p <= 100; ++p) {
        // At the joint, 75 gives 25.5 + 4.5 = 30, and 76 already gives 36.8, stored as 36. Sizes
        // 31 to 35 can therefore be typed but not reached with the slider.
        const double want = p <= 75 ? p * 0.34 + 4.5 : (p - 75) * 6.8 + 30.0;
        // The small addition keeps a product that should be a whole number, but comes out a hair
        // below it in doubles, from being floored to the number before.
        EXPECT_EQ(sliderToSize(p), static_cast<int32_t>(std::floor(want + 1e-6))) << p;
    }
    for (int32_t s = 4; s <= 200; ++s) {
        // Size 30 gives 75.4996, so position 75, and size 31 gives 76.14, so position 76. The two
        // directions are not exact inverses: 31 goes to 76, and 76 comes back as 36.
        const double want = s <= 30 ? (s - 4) * 2.8846 + 0.5 : (s - 30) * 0.14124294 + 76.0;
        EXPECT_EQ(sizeToSlider(s), static_cast<int32_t>(std::floor(want + 1e-6))) << s;
    }
    // The joint and the upper ends again as plain numbers, independent of the formulas above.
    EXPECT_EQ(sliderToSize(75), 30);
    EXPECT_EQ(sliderToSize(100), 200);
    EXPECT_EQ(sizeToSlider(200), 100);
}

// The record holds the size, never the slider position. Typing moves the slider but keeps the
// typed size, whereas moving the slider recomputes the size from the scale.
TEST(FilterCarpetMeshDialogs, BlindAndMeshSizeSliders) {
    OpenedFilterDialog<FilterBlindDlg> blind;
    typeOver(editOf(blind.dialog, 3792), "31");
    EXPECT_EQ(sliderOf(blind.dialog, 3793).value[0], 76);
    EXPECT_EQ(blind.record[2], 31);  // the typed size stays
    // The thumb already stands at 76, but the way through Home makes the slider report again, and
    // 31 becomes the scale's own 36.
    sliderKeyTo(sliderOf(blind.dialog, 3793), 76);
    EXPECT_EQ(blind.record[2], 36);
    EXPECT_EQ(editOf(blind.dialog, 3792).text(), "36");
    // Below the range of 4 to 200, so it is stored as 4.
    typeOver(editOf(blind.dialog, 3792), "2");
    EXPECT_EQ(blind.record[2], 4);

    OpenedFilterDialog<FilterMeshDlg> mesh;
    EXPECT_EQ(sliderOf(mesh.dialog, 3812).maximum, 100);
    EXPECT_EQ(sliderOf(mesh.dialog, 3812).value[0], 17);  // size 10: 6 x 2.8846 + 0.5
    typeOver(editOf(mesh.dialog, 3811), "200");
    EXPECT_EQ(sliderOf(mesh.dialog, 3812).value[0], 100);
    // Switched on only after the typing, so that the log holds nothing but the drag.
    mesh.previewOn();
    // The drag passes 60 and 20 and ends at 0, where 4.5 is floored to 4. A single preview is
    // expected for the whole drag.
    dragThumb(sliderOf(mesh.dialog, 3812), {60, 20, 0});
    EXPECT_EQ(mesh.record[2], 4);
    EXPECT_EQ(editOf(mesh.dialog, 3811).text(), "4");
    EXPECT_EQ(mesh.command.take(), (std::vector<std::string>{"preview 0 4 0"}));
}

// Type 1 disables the size controls and type 0 enables them. The size itself is kept: 64 is still
// shown and still passed on while the controls are disabled.
TEST(FilterCarpetMeshDialogs, WindingSizeFollowsTheType) {
    OpenedFilterDialog<FilterWindingDlg> winding({3900, 1, 40, 64});
    const auto enabled = [&] {
        std::vector<bool> out;
        for (int id : {3903, 3904, 3905})
            out.push_back(dialogItem(winding.dialog, id)->isEnabled());
        return out;
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(editOf(winding.dialog, 3904).text(), "64");
    winding.previewOn();
    pickListEntry(winding.dialog, 3900, 0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    pickListEntry(winding.dialog, 3900, 1);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(winding.command.take(),
              (std::vector<std::string>{"preview 0 40 64", "preview 1 40 64"}));
    // Reset brings back type 0 together with 50 and 32, so the controls must be enabled again
    // without the list being touched.
    click(buttonOf(winding.dialog, 3010));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(winding.command.take(), (std::vector<std::string>{"preview 0 50 32"}));
}

// Each click or pick must give exactly one preview that carries the whole record, including what
// earlier choices left in it.
TEST(FilterCarpetMeshDialogs, ChecksAndListsPreviewAtOnce) {
    OpenedFilterDialog<FilterSlashDlg> slash;
    slash.previewOn();
    click(buttonOf(slash.dialog, 3803));
    click(buttonOf(slash.dialog, 3804));
    // The second click on the same box clears field 3 again, while field 4 keeps the 1 from the
    // click in between.
    click(buttonOf(slash.dialog, 3803));
    EXPECT_EQ(
        slash.command.take(),
        (std::vector<std::string>{"preview 0 50 1 0", "preview 0 50 1 1", "preview 0 50 0 1"}));

    OpenedFilterDialog<FilterGPenDlg> pen;
    EXPECT_EQ(qobject_cast<QComboBox*>(dialogItem(pen.dialog, 3836))->currentText(), "右上");
    pen.previewOn();
    pickListEntry(pen.dialog, 3836, 3);
    pickListEntry(pen.dialog, 3830, 1);
    EXPECT_EQ(pen.command.take(),
              (std::vector<std::string>{"preview 0 50 50 3", "preview 1 50 50 3"}));

    // Opened with both fields at a limit: 9 is the last of the ten shapes and 8 the smallest size,
    // so the typed 7 must come back as 8.
    OpenedFilterDialog<FilterCellophaneDlg> cellophane({3820, 9, 8});
    auto* shapes = qobject_cast<QComboBox*>(dialogItem(cellophane.dialog, 3820));
    EXPECT_EQ(shapes->count(), 10);
    EXPECT_EQ(shapes->currentText(), "不定形");
    typeOver(editOf(cellophane.dialog, 3821), "7");
    EXPECT_EQ(cellophane.record[2], 8);

    // Carpet's jitter is a field like any other: typed, kept, shown again.
    OpenedFilterDialog<FilterCarpetDlg> carpet;
    typeOver(editOf(carpet.dialog, 3782), "250");
    EXPECT_EQ(carpet.record, (std::vector<int32_t>{3780, 32, 100}));
    // A second dialog opened on the record the first one left shows 100, the clamped value and not
    // the typed 250.
    OpenedFilterDialog<FilterCarpetDlg> again(carpet.record);
    EXPECT_EQ(editOf(again.dialog, 3782).text(), "100");
}

// Each colour takes two fields of two 16-bit words. 0xFFFF0000 read as a signed field is -65536,
// which is how it appears in the log.
TEST(FilterCarpetMeshDialogs, NeonColoursNeverPreviewAlone) {
    const int32_t red = 0xFFFF;  // red word 65535, green 0
    OpenedFilterDialog<FilterNeonLightDlg> neon({3840, 30, 10, red,
                                                 static_cast<int32_t>(0xFFFF0000u), 0,
                                                 static_cast<int32_t>(0xFFFF0000u)});
    neon.previewOn();
    // New colours alone (as the runner's at an opening): a drag back to the same position
    // finds nothing to preview.
    neon.record[3] = 0;
    dragThumb(sliderOf(neon.dialog, 3841), {40, 30});
    EXPECT_TRUE(neon.command.take().empty());
    // Typing passes through "1" before "15", hence two previews. Both carry the 0 written to field
    // 3 above, so a changed colour goes out with the next real edit.
    typeOver(editOf(neon.dialog, 3842), "15");
    EXPECT_EQ(neon.command.take(), (std::vector<std::string>{"preview 30 1 0 -65536 0 -65536",
                                                             "preview 30 15 0 -65536 0 -65536"}));
    // Reset: both colours black until the next opening.
    click(buttonOf(neon.dialog, 3010));
    EXPECT_EQ(neon.record, (std::vector<int32_t>{3840, 50, 20, 0, static_cast<int32_t>(0xFFFF0000u),
                                                 0, static_cast<int32_t>(0xFFFF0000u)}));
}

}  // namespace
