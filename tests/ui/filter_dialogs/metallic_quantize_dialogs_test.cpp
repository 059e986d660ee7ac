// Metallic, ripples and colour quantise: the edits' limits and clamps, the ripples record's
// order, and colour quantise's own protocol (no comparison, its own box and reset).
#include <gtest/gtest.h>

#include <QComboBox>

#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/metallic_quantize_dialogs.h"

using namespace filterdialogtest;

namespace {

TEST(FilterMetallicQuantizeDialogs, MetallicAndRipplesEdits) {
    OpenedFilterDialog<FilterMetallicDlg> metallic({3850, 10, 50});
    EXPECT_EQ(metallic.dialog.windowTitle(), "ﾒﾀﾘｯｸ");
    typeOver(editOf(metallic.dialog, 3850), "25");
    EXPECT_EQ(metallic.record[1], 20);
    EXPECT_EQ(sliderOf(metallic.dialog, 3851).value[0], 20);
    typeOver(editOf(metallic.dialog, 3850), "123");  // two characters: "12"
    EXPECT_EQ(metallic.record[1], 12);
    EXPECT_EQ(sliderOf(metallic.dialog, 3853).maximum, 100);

    // Size is shown above strength but kept after it.
    OpenedFilterDialog<FilterRipplesDlg> ripples({3920, 3, 50, 50});
    typeOver(editOf(ripples.dialog, 3922), "70");
    typeOver(editOf(ripples.dialog, 3924), "0");
    typeOver(editOf(ripples.dialog, 3920), "11");
    EXPECT_EQ(ripples.record, (std::vector<int32_t>{3920, 10, 1, 70}));
    EXPECT_EQ(sliderOf(ripples.dialog, 3923).value[0], 70);
    EXPECT_EQ(sliderOf(ripples.dialog, 3921).maximum, 10);
}

TEST(FilterMetallicQuantizeDialogs, QuantizeListsComeFromTheLibrary) {
    OpenedFilterDialog<FilterColorQuantizeDlg> open({2965, 5, 1});
    QComboBox& methods = comboOf(open.dialog, 2956);
    QComboBox& dithers = comboOf(open.dialog, 2957);
    const QStringList wantMethods{"  16",
                                  "  32",
                                  "  64",
                                  " 128",
                                  " 256",
                                  " 216 ( Webカラー )",
                                  " 256 ( Windows用 )",
                                  " 256 ( ｸﾞﾚｰｽｹｰﾙ )"};
    QStringList gotMethods;
    for (int i = 0; i < methods.count(); ++i) gotMethods << methods.itemText(i);
    EXPECT_EQ(gotMethods, wantMethods);
    EXPECT_EQ(dithers.count(), 2);
    EXPECT_EQ(dithers.itemText(1), "誤差拡散");
    // The record's choices shown: the one restored, not 0.
    EXPECT_EQ(methods.currentIndex(), 5);
    EXPECT_EQ(dithers.currentIndex(), 1);
    EXPECT_EQ(open.dialog.windowTitle(), "減色処理");
}

TEST(FilterMetallicQuantizeDialogs, QuantizeProtocol) {
    {
        // Cancel with the preview never on calls nothing.
        OpenedFilterDialog<FilterColorQuantizeDlg> open({2965, 0, 0});
        pickListEntry(open.dialog, 2956, 3);
        click(buttonOf(open.dialog, 2));
        EXPECT_TRUE(open.command.take().empty());
        EXPECT_EQ(open.command.ok, 0);
    }
    {
        OpenedFilterDialog<FilterColorQuantizeDlg> open({2965, 0, 0});
        click(buttonOf(open.dialog, 2958));
        EXPECT_TRUE(open.dialog.quantizePreviewOn());
        // Every choice previews, the same entry again too: there is no comparison.
        pickListEntry(open.dialog, 2956, 2);
        pickListEntry(open.dialog, 2956, 2);
        pickListEntry(open.dialog, 2957, 1);
        click(buttonOf(open.dialog, 3));
        EXPECT_EQ(open.command.take(),
                  (std::vector<std::string>{"preview 0 0", "preview 2 0", "preview 2 0",
                                            "preview 2 1", "preview 0 0"}));
        EXPECT_EQ(comboOf(open.dialog, 2956).currentIndex(), 0);
        EXPECT_EQ(comboOf(open.dialog, 2957).currentIndex(), 0);
        // OK with the preview on runs nothing new and sets the OK flag.
        pickListEntry(open.dialog, 2956, 7);
        open.command.take();
        click(buttonOf(open.dialog, 1));
        EXPECT_TRUE(open.command.take().empty());
        EXPECT_EQ(open.command.ok, 1);
        EXPECT_EQ(open.record, (std::vector<int32_t>{2965, 7, 0}));
    }
    {
        // OK with the preview off runs once; the box switched off takes the preview back.
        OpenedFilterDialog<FilterColorQuantizeDlg> open({2965, 0, 0});
        click(buttonOf(open.dialog, 2958));
        click(buttonOf(open.dialog, 2958));
        pickListEntry(open.dialog, 2957, 1);
        click(buttonOf(open.dialog, 1));
        EXPECT_EQ(open.command.take(),
                  (std::vector<std::string>{"preview 0 0", "takeback", "preview 0 1"}));
    }
}

}  // namespace
