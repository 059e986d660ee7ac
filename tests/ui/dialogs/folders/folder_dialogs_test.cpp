// The folder picker, the plug-in folders dialog and the path-connect question offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/prefs/zud_regist.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/folders/dir_select_dlg.h"
#include "ui/dialogs/folders/path_connect_dlg.h"
#include "ui/dialogs/folders/plugin_path_dlg.h"

namespace {

// Exercises three dialogs about folders and paths: the picker's text helpers and its restricted
// look, the plug-in folders dialog with its settings object, and the question on how to join
// paths. The plug-in dialog takes its picker and its reload step as replaceable functions, so
// lambdas answer for the user and count the calls. Buttons are found by object name, where 1 is OK
// and 2 is Cancel, and the stored settings are read after OK.
TEST(FolderPicker, KeepsTheFolderOfTheSelection) {
    EXPECT_EQ(CDirSelectDlg::folderOf(QStringLiteral("/x/Filters/a.8bf")),
              QStringLiteral("/x/Filters/"));
    // A text that already ends in a slash is kept whole; otherwise the part after the last slash
    // is dropped.
    EXPECT_EQ(CDirSelectDlg::folderOf(QStringLiteral("/x/Filters/")),
              QStringLiteral("/x/Filters/"));
    // The filter text is a list of name and pattern pairs split by | and closed by ||. Each pair
    // becomes one "name (pattern)" entry, and the space after the second name is not doubled.
    EXPECT_EQ(
        CDirSelectDlg::nameFiltersOf(QStringLiteral("すべてのファイル形式|*.*|ﾌﾟﾗｸﾞｲﾝ |*.8BF||")),
        (QStringList{QStringLiteral("すべてのファイル形式 (*.*)"),
                     QStringLiteral("ﾌﾟﾗｸﾞｲﾝ (*.8BF)")}));
    CDirSelectDlg dialog(QStringLiteral("　"), QStringLiteral("すべてのファイル形式|*.*||"));
    // Only Qt's own file dialog has child widgets, so the search for line edits below depends on
    // this option.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("OK"));
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) EXPECT_FALSE(edit->isEnabled());
}

TEST(PluginFolders, DisabledFolderGreyedButStored) {
    CZudRegist regist;
    regist.pluginDirName1 = "/a/";
    regist.pluginDirName2 = "/b/";
    regist.pluginDirEnable1 = 1;
    regist.pluginDirEnable2 = 0;
    CPluginPath dialog(regist);
    int reloads = 0;
    dialog.reload = [&] { ++reloads; };
    // Takes the place of the modal folder picker, which would wait for input.
    dialog.picker = [](QWidget*, const QString&, const QString&) {
        return QStringLiteral("/x/Filters/");
    };
    dialog.show();
    auto find = [&](int id) { return dialog.findChild<QWidget*>(QString::number(id)); };
    EXPECT_FALSE(find(CPluginPath::kBrowse2)->isEnabled());
    EXPECT_FALSE(find(CPluginPath::kFolder2)->isEnabled());
    // The point (4, 4) hits the box itself; the default click at the centre of a wide check box
    // can fall beyond its text.
    QTest::mouseClick(static_cast<QCheckBox*>(find(CPluginPath::kEnable2)), Qt::LeftButton, {},
                      QPoint(4, 4));
    EXPECT_TRUE(find(CPluginPath::kBrowse2)->isEnabled());
    QTest::mouseClick(static_cast<QPushButton*>(find(CPluginPath::kBrowse1)), Qt::LeftButton);
    // Switches the second folder off again before OK, so the save happens with that folder
    // disabled and must still keep /b/.
    QTest::mouseClick(static_cast<QCheckBox*>(find(CPluginPath::kEnable2)), Qt::LeftButton, {},
                      QPoint(4, 4));
    QTest::mouseClick(static_cast<QPushButton*>(find(1)), Qt::LeftButton);
    EXPECT_EQ(regist.pluginDirName1, "/x/Filters/");
    EXPECT_EQ(regist.pluginDirName2, "/b/") << "kept while disabled";
    EXPECT_EQ(regist.pluginDirEnable2, 0);
    // One reload serves the whole dialog, however many fields were changed.
    EXPECT_EQ(reloads, 1);
}

TEST(PluginFolders, FolderOverTheStoredLengthRefusedWhole) {
    CZudRegist regist;
    regist.pluginDirName1 = "/a/";
    regist.pluginDirEnable1 = 1;
    CPluginPath dialog(regist);
    QString answer;
    dialog.picker = [&](QWidget*, const QString&, const QString&) { return answer; };
    QStringList messages;
    setDialogAnswerer({[&](QWidget*, const QString& text) { messages << text; }, {}});
    dialog.show();
    auto* browse = dialog.findChild<QPushButton*>(QString::number(CPluginPath::kBrowse1));
    auto* edit = dialog.findChild<QLineEdit*>(QString::number(CPluginPath::kFolder1));
    // 259 bytes is the longest kept; a multi-byte name counts its bytes, not its characters.
    const QString longest = QStringLiteral("/") + QString(257, QLatin1Char('x')) + "/";
    // 88 characters, but 1 + 86 x 3 + 1 = 260 bytes in UTF-8, one over the limit.
    const QString tooLong = QStringLiteral("/") + QString(86, QChar(0x3042)) + "/";  // 260 bytes
    // The messages are not cleared between rows, so told is a running total. After a refusal the
    // edit still shows the last accepted folder, with nothing cut off to make the new one fit.
    for (const auto& [picked, kept, told] :
         {std::tuple{longest, longest, 0}, std::tuple{tooLong, longest, 1},
          std::tuple{longest + "y/", longest, 2}}) {
        answer = picked;
        QTest::mouseClick(browse, Qt::LeftButton);
        EXPECT_EQ(edit->text(), kept);
        EXPECT_EQ(messages.size(), told);
    }
    // The answerer refers to the local message list and has to go before that list does.
    setDialogAnswerer({});
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(regist.pluginDirName1.size(), CZudRegist::kMaxFolderText);
}

TEST(PathConnect, ButtonsChooseAndCancelJoinsNothing) {
    for (int id : {CPathConnectDlg::kStraight, CPathConnectDlg::kCurve}) {
        CPathConnectDlg dialog;
        // -1 is neither of the two answers, so a 0 afterwards must come from the click.
        dialog.choice = -1;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::number(id)), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.choice, id == CPathConnectDlg::kCurve ? 1 : 0);
    }
    CPathConnectDlg dialog;
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
