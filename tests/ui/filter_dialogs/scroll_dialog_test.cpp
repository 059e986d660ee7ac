// The scroll dialog: plain edits clamped to ±8000 that preview at every changed value, and a
// closing that keeps nothing, so the record kept at the first opening comes back.
#include <gtest/gtest.h>

#include "app/env/dialog_data.h"
#include "filters/records/filter_point_commands.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/scroll_dialog.h"

using namespace filterdialogtest;

namespace {

using ScrollCommand = DialogFilterCommand<CFilterScroll, FilterScrollDlg>;

struct ScrollRig {
    std::vector<int32_t> record;
    RecordingCommand command{245, 10};
    std::unique_ptr<FilterScrollDlg> dialog;
    ScrollRig() {
        const auto d = FilterScrollDlg::dialogTable().record.defaults;
        record.assign(d.begin(), d.end());
        std::ranges::copy(d, FilterScrollDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterScrollDlg>(command, record);
        dialog->show();
    }
};

TEST(FilterScrollDialog, EditsClampAndPreviewEachChangedValue) {
    ScrollRig rig;
    click(buttonOf(*rig.dialog, 3009));
    rig.command.take();
    typeOver(editOf(*rig.dialog, 3150), "-120");
    // The lone minus reads as 0: no change, no preview. The colours follow: black, opaque.
    const std::string black = " 0 -65536 0 -65536 0 -65536";
    EXPECT_EQ(rig.command.take(),
              (std::vector<std::string>{"preview -1 0 0" + black, "preview -12 0 0" + black,
                                        "preview -120 0 0" + black}));
    typeOver(editOf(*rig.dialog, 3152), "123456");
    EXPECT_EQ(editOf(*rig.dialog, 3152).text(), "12345");  // a sixth character cannot be typed
    EXPECT_EQ(rig.record[2], 8000);
}

TEST(FilterScrollDialog, ClosingKeepsNothingSoTheFirstOpeningsRecordComesBack) {
    DialogDataList store;
    setFilterDialogStore(&store);
    ScrollCommand::installDefaults();
    {
        ScrollCommand command;
        command.setUp(store, true, true);  // the first opening keeps the defaults
        FilterScrollDlg dialog(command, ScrollCommand::currentRecord());
        dialog.show();
        typeOver(editOf(dialog, 3150), "37");
        click(buttonOf(dialog, 1));
        EXPECT_EQ(command.ok, 0);  // its OK leaves the flag clear
    }
    EXPECT_EQ(ScrollCommand::currentRecord()[1], 37);  // repeating still uses 37
    EXPECT_EQ(store.find(245)->x, kUnsetDialogPos);    // nor was its position kept
    ScrollCommand again;
    again.setUp(store, true, true);
    EXPECT_EQ(ScrollCommand::currentRecord()[1], 0);
    setFilterDialogStore(nullptr);
}

}  // namespace
