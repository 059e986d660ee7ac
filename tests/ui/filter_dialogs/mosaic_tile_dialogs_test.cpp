// Mosaic and tile on the real dialogs: the mosaic's per-shape records, labels and ranges, its
// reset by shape and the first dialog's start values; the tile's colours left out of the
// comparison and black after reset; neither keeps a position or block at close.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include <type_traits>

#include "app/env/dialog_data.h"
#include "filters/solid/solid_commands.h"
#include "filters/surface/surface_commands.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/dialogs/mosaic_tile_dialogs.h"
#include "ui/filter_dialogs/dialogs/platform_dialog_command.h"

using namespace filterdialogtest;

namespace {

struct MosaicTileRig {
    std::vector<int32_t> record{3087, 0, 16, 16, 0, 0};
    RecordingCommand command{233, 6};
    std::unique_ptr<FilterMozaicDlg> dialog;
    explicit MosaicTileRig(bool programStart = true) {
        if (programStart) FilterMozaicDlg::forgetShapeRecords();
        std::ranges::copy(FilterMozaicDlg::dialogTable().record.defaults,
                          FilterMozaicDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterMozaicDlg>(command, record);
        dialog->show();
    }
    void shape(int s) { click(buttonOf(*dialog, FilterMozaicDlg::kFirstShapeButton + s)); }
    QString label(int id) { return qobject_cast<QLabel*>(dialogItem(*dialog, id))->text(); }
    bool shown(int id) { return dialogItem(*dialog, id)->isVisible(); }
};

TEST(FilterMosaicDialog, FirstDialogShowsEachShapesStart) {
    MosaicTileRig rig;
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3087, 0, 16, 16, 0, 0}));
    EXPECT_FALSE(rig.shown(3085));  // no rotation for the square
    EXPECT_TRUE(rig.shown(3086));
    struct Row {
        int shape;
        const char* first;
        int32_t width, firstMax;
        const char* second;  // null: hidden
        int32_t height;
        bool rotate, shift;
    };
    const Row rows[] = {
        {4, "ﾀｲﾌﾟ", 5, 64, nullptr, 16, true, false},  {5, "ﾀｲﾌﾟ", 1, 26, "幅", 16, true, false},
        {6, "ﾀｲﾌﾟ", 1, 43, "幅", 16, true, false},     {2, "幅", 16, 200, nullptr, 16, true, true},
        {0, "横幅", 16, 200, "縦幅", 16, false, true},
    };
    for (const Row& r : rows) {
        rig.shape(r.shape);
        EXPECT_EQ(rig.record[1], r.shape);
        EXPECT_EQ(rig.label(3349), r.first) << r.shape;
        EXPECT_EQ(editOf(*rig.dialog, 3081).text().toInt(), r.width) << r.shape;
        EXPECT_EQ(sliderOf(*rig.dialog, 3080).maximum, r.firstMax) << r.shape;
        EXPECT_EQ(rig.shown(3084), r.second != nullptr) << r.shape;
        if (r.second) {
            EXPECT_EQ(rig.label(3350), r.second) << r.shape;
        }
        EXPECT_EQ(rig.record[3], r.height) << r.shape;
        EXPECT_EQ(rig.shown(3085), r.rotate) << r.shape;
        EXPECT_EQ(rig.shown(3086), r.shift) << r.shape;
    }
}

TEST(FilterMosaicDialog, EachShapeFamilyKeepsItsRecord) {
    MosaicTileRig rig;
    typeOver(editOf(*rig.dialog, 3081), "30");
    typeOver(editOf(*rig.dialog, 3084), "40");
    rig.shape(2);  // 三角形2
    EXPECT_EQ(rig.record[2], 16);
    typeOver(editOf(*rig.dialog, 3081), "50");
    rig.shape(0);
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3087, 0, 30, 40, 0, 0}));
    EXPECT_EQ(editOf(*rig.dialog, 3084).text(), "40");
    // The triangles share one record.
    rig.shape(3);
    EXPECT_EQ(rig.record[2], 50);
    // A hexagon pattern the edit took beyond the shape's range comes back as 1.
    rig.shape(4);
    typeOver(editOf(*rig.dialog, 3081), "100");
    EXPECT_EQ(rig.record[2], 100);
    rig.shape(5);
    rig.shape(4);
    EXPECT_EQ(rig.record[2], 1);
    // A triangle kept with width 1 comes back as 2.
    FilterMozaicDlg::shapeRecords()[1][2] = 1;
    rig.shape(1);
    EXPECT_EQ(rig.record[2], 2);
    EXPECT_EQ(editOf(*rig.dialog, 3081).text(), "2");
}

TEST(FilterMosaicDialog, ResetKeepsTheShape) {
    MosaicTileRig rig;
    click(buttonOf(*rig.dialog, 3009));
    rig.shape(5);
    typeOver(editOf(*rig.dialog, 3081), "9");
    typeOver(editOf(*rig.dialog, 3084), "77");
    click(buttonOf(*rig.dialog, 3086));
    rig.command.take();
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3087, 5, 1, 16, 0, 0}));
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 5 1 16 0 0"}));
    rig.shape(4);
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3087, 4, 5, 16, 0, 0}));
}

TEST(FilterMosaicDialog, ALoadedRecordIsFiledUnderItsShape) {
    std::vector<int32_t> kept;
    {
        MosaicTileRig first;
        first.shape(2);
        typeOver(editOf(*first.dialog, 3081), "12");
        first.shape(4);
        typeOver(editOf(*first.dialog, 3081), "7");
        click(buttonOf(*first.dialog, 1));
        kept = first.record;
    }
    EXPECT_EQ(kept, (std::vector<int32_t>{3087, 4, 7, 16, 0, 0}));
    // The next opening starts from a square record loaded over the static one (a recorder
    // step): it is shown, and filed under the square when another shape is chosen.
    MosaicTileRig second(false);
    second.record = {3087, 0, 33, 44, 0, 1};
    second.dialog = std::make_unique<FilterMozaicDlg>(second.command, second.record);
    second.dialog->show();
    EXPECT_EQ(editOf(*second.dialog, 3084).text(), "44");
    second.shape(1);
    EXPECT_EQ(second.record[2], 12);  // the triangles' record from the first dialog
    second.shape(0);
    EXPECT_EQ(second.record, (std::vector<int32_t>{3087, 0, 33, 44, 0, 1}));
}

TEST(FilterTileDialog, ColoursNeverPreviewAndResetMakesThemBlack) {
    std::vector<int32_t> record{3088, 0, 20, 10, 0, 1, 2, 3, 4, 5, 6};
    RecordingCommand command(234, 5);
    std::ranges::copy(FilterTileDlg::dialogTable().record.defaults,
                      FilterTileDlg::lastPreviewed().begin());
    FilterTileDlg dialog(command, record);
    dialog.show();
    // The record differs from the last preview only in its colours: no preview until the
    // check box is switched on, which always previews.
    typeOver(editOf(dialog, 3090), "20");
    EXPECT_TRUE(command.take().empty());
    click(buttonOf(dialog, 3009));
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 0 20 10 0"}));
    auto* background = qobject_cast<QComboBox*>(dialogItem(dialog, 3094));
    EXPECT_EQ(background->count(), 6);
    background->setCurrentIndex(3);
    emit background->activated(3);
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 0 20 10 3"}));
    typeOver(editOf(dialog, 3090), "1");
    EXPECT_EQ(record[2], 2);
    typeOver(editOf(dialog, 3092), "101");
    EXPECT_EQ(record[3], 100);
    command.take();
    click(buttonOf(dialog, 3010));
    EXPECT_EQ(record, (std::vector<int32_t>(FilterTileDlg::dialogTable().record.defaults.begin(),
                                            FilterTileDlg::dialogTable().record.defaults.end())));
    EXPECT_EQ(record[5], 0);
    EXPECT_EQ(record[6], static_cast<int32_t>(0xFFFF0000u));
    EXPECT_EQ(command.take(), (std::vector<std::string>{"preview 0 20 10 0"}));
}

TEST(FilterMosaicTileDialogs, CloseKeepsNothing) {
    DialogDataList store;
    setFilterDialogStore(&store);
    {
        MosaicTileRig rig;
        rig.dialog->move(40, 50);
        click(buttonOf(*rig.dialog, 1));
    }
    std::vector<int32_t> record{3088, 0, 20, 10, 0, 0, 0, 0, 0, 0, 0};
    RecordingCommand command(234, 5);
    {
        FilterTileDlg dialog(command, record);
        dialog.show();
        click(buttonOf(dialog, 2));
    }
    setFilterDialogStore(nullptr);
    EXPECT_EQ(store.find(233), nullptr);
    EXPECT_EQ(store.find(234), nullptr);
    // The commands are no CFilterDialog, so the runner restores nothing for them either.
    EXPECT_FALSE((std::is_base_of_v<CFilterDialog,
                                    PlatformDialogFilterCommand<CFilterMozaic, FilterMozaicDlg>>));
    EXPECT_FALSE((
        std::is_base_of_v<CFilterDialog, PlatformDialogFilterCommand<CFilterTile, FilterTileDlg>>));
}

}  // namespace
