// The document properties dialog: its tab control and pages with the ids and labels of their
// templates, opening on the summary, read-only attribute boxes, OK storing and Cancel not, the
// centred icon; and the command's summary texts read back from the saved file by olefile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/dialogs/doc_prop/dlg_doc_prop.h"
#include "ui/dialogs/doc_prop/my_icon.h"
#include "ui/dialogs/doc_prop/run_doc_prop.h"

namespace {

// Checks the document properties dialog at three levels: its tabs, pages and controls as built,
// the exchange between fields and page members when it closes, and the whole command run on a
// CZudDoc up to the saved file. Controls are found by object name, which holds the id, among the
// direct children of one page. DoModal and the command block until the dialog closes, so a test
// queues its typing and button press on a zero timer before the call.
QWidget* docPropById(QWidget& page, int id) {
    return page.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// The label whose buddy is the control.
QString docPropLabelOf(QWidget& page, QWidget* control) {
    // The search runs from the labels because the label holds the buddy link, not the control. The
    // control must not be null, since a label without a buddy would then match.
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->buddy() == control) return label->text();
    return {};
}

// One expected control, with the page index that docPropPageOf takes.
struct DocPropControlRow {
    int page;  // 0 general, 1 summary, 2 statistics
    int id;
    const char* label;  // the label beside it, or the check box's own text
};
// Ids 1274 to 1276 occur on both the summary and the statistics page with different labels, so an
// id identifies a control only together with its page.
const DocPropControlRow kDocPropControls[] = {
    {0, 1252, "種類 :"},       {0, 1253, "場所 :"},           {0, 1254, "ｻｲｽﾞ :"},
    {0, 1256, "DOSﾌｧｲﾙ名 :"},  {0, 1257, "作成日付 :"},       {0, 1258, "更新日付 :"},
    {0, 1259, "ｱｸｾｽ日 :"},     {0, 1260, "読み取り専用(&R)"}, {0, 1261, "隠しﾌｧｲﾙ(&D)"},
    {0, 1262, "ｱｰｶｲﾌﾞ(&C)"},   {0, 1263, "ｼｽﾃﾑ(&S)"},         {1, 1274, "作成ﾌﾟﾛｸﾞﾗﾑ :"},
    {1, 1275, "表題(&T) :"},   {1, 1276, "副題(&S) :"},       {1, 1277, "作成者(&A) :"},
    {1, 1278, "管理者(&M) :"}, {1, 1279, "会社名(&O) :"},     {1, 1280, "分類(&E) :"},
    {1, 1281, "ｷｰﾜｰﾄﾞ(&K) :"}, {1, 1282, "ｺﾒﾝﾄ(&C) :"},       {2, 1265, "作成日時 :"},
    {2, 1266, "更新日時 :"},   {2, 1267, "ｱｸｾｽ日 :"},         {2, 1269, "印刷日時 :"},
    {2, 1270, "更新者 :"},     {2, 1271, "改訂番号 :"},       {2, 1272, "編集時間 :"},
    {2, 1273, "画像ｻｲｽﾞ :"},   {2, 1274, "ﾚｲﾔ数 :"},          {2, 1275, "ｶﾗｰﾓﾃﾞﾙ :"},
    {2, 1276, "色数 :"},
};

// The index follows the order of the tabs and must be 0 to 2, as it goes into the array unchecked.
QWidget* docPropPageOf(Dlg_Doc_Prop& d, int index) {
    QWidget* pages[] = {&d.fileInfo, &d.summInfo, &d.statistics};
    return pages[index];
}

TEST(DocPropDialog, OpensOnTheSummaryWithTheTemplatesControls) {
    Dlg_Doc_Prop d;
    d.title = QStringLiteral("a.zjxのﾌﾟﾛﾊﾟﾃｨ");
    // show() returns at once, where DoModal would wait for the dialog to close. The title is set
    // beforehand and must have reached the window by now.
    d.show();
    EXPECT_EQ(d.windowTitle(), d.title);
    EXPECT_EQ(d.tabCtrl().objectName(), QStringLiteral("1250"));
    ASSERT_EQ(d.tabCtrl().tabBar().count(), 3);
    EXPECT_EQ(d.tabCtrl().tabBar().tabText(0), QStringLiteral("一般"));
    EXPECT_EQ(d.tabCtrl().tabBar().tabText(1), QStringLiteral("要約"));
    EXPECT_EQ(d.tabCtrl().tabBar().tabText(2), QStringLiteral("詳細情報"));
    EXPECT_EQ(d.tabCtrl().currentIndex(), 1);
    EXPECT_TRUE(d.summInfo.isVisible());
    EXPECT_FALSE(d.fileInfo.isVisible());
    EXPECT_FALSE(d.statistics.isVisible());
    // The pages have to be embedded children; a page that were a window of its own would float
    // outside the tab control.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(docPropPageOf(d, i)->isWindow()) << "page " << i;
    for (const DocPropControlRow& row : kDocPropControls) {
        SCOPED_TRACE(row.id);
        QWidget& page = *docPropPageOf(d, row.page);
        QWidget* control = docPropById(page, row.id);
        ASSERT_NE(control, nullptr);
        const QString label = QString::fromUtf8(row.label);
        // A check box carries its own text, while the other controls are named by the label that
        // has them as buddy.
        if (auto* box = qobject_cast<QCheckBox*>(control))
            EXPECT_EQ(box->text(), label);
        else
            EXPECT_EQ(docPropLabelOf(page, control), label);
    }
    // The widget types matter as well: the title is a single line, the comments take several
    // lines, and 1274 is a plain label on this page.
    EXPECT_NE(qobject_cast<QLineEdit*>(docPropById(d.summInfo, 1275)), nullptr);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(docPropById(d.summInfo, 1282)), nullptr);
    EXPECT_NE(qobject_cast<QLabel*>(docPropById(d.summInfo, 1274)), nullptr) << "shown, not edited";
    EXPECT_NE(qobject_cast<QLabel*>(docPropById(d.fileInfo, 1251)), nullptr);
    EXPECT_NE(dynamic_cast<CMyIcon*>(docPropById(d.fileInfo, 1264)), nullptr);
    // The names 1 and 2 are the OK and Cancel buttons, searched for in the whole dialog because
    // they belong to no page.
    EXPECT_NE(d.findChild<QPushButton*>(QStringLiteral("1")), nullptr);
    EXPECT_NE(d.findChild<QPushButton*>(QStringLiteral("2")), nullptr);
}

TEST(DocPropDialog, AttributeBoxesShowTheFlagsButCannotChange) {
    Dlg_Doc_Prop d;
    // Mixing set and clear flags would expose boxes that are all on or all off whatever the fields
    // say.
    d.fileInfo.readOnly = 1;
    d.fileInfo.hidden = 0;
    d.fileInfo.archive = 0;
    d.fileInfo.system = 1;
    d.show();
    const std::pair<int, bool> boxes[] = {{1260, true}, {1261, false}, {1262, false}, {1263, true}};
    for (const auto& [id, checked] : boxes) {
        auto* box = qobject_cast<QCheckBox*>(docPropById(d.fileInfo, id));
        ASSERT_NE(box, nullptr) << id;
        EXPECT_EQ(box->isChecked(), checked) << id;
        EXPECT_FALSE(box->isEnabled()) << id;
    }
}

TEST(DocPropDialog, OkStoresThePagesAndCancelNothing) {
    const struct {
        bool ok;
        QString wantTitle;
    } cases[] = {{true, QStringLiteral("新しい表題")}, {false, QStringLiteral("元の表題")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ok);
        // A new dialog per case, since OK in the first one changes the stored texts.
        Dlg_Doc_Prop d;
        d.summInfo.title = QStringLiteral("元の表題");
        d.summInfo.comments = QStringLiteral("元");
        // Runs once DoModal has started its event loop. The references stay valid because DoModal
        // returns before this pass of the loop ends.
        QTimer::singleShot(0, &d, [&d, &c] {
            qobject_cast<QLineEdit*>(docPropById(d.summInfo, 1275))
                ->setText(QStringLiteral("新しい表題"));
            qobject_cast<QPlainTextEdit*>(docPropById(d.summInfo, 1282))
                ->setPlainText(QStringLiteral("一\n二"));
            d.findChild<QPushButton*>(c.ok ? QStringLiteral("1") : QStringLiteral("2"))->click();
        });
        EXPECT_EQ(d.DoModal(), c.ok ? Dlg_Doc_Prop::kIdOk : Dlg_Doc_Prop::kIdCancel);
        EXPECT_EQ(d.summInfo.title, c.wantTitle);
        // The line break typed into the comments must come back as a plain \n.
        EXPECT_EQ(d.summInfo.comments, c.ok ? QStringLiteral("一\n二") : QStringLiteral("元"));
    }
}

// The pages are plain widgets: Return in a page's field presses OK, Esc cancels; both leave the
// page in place.
TEST(DocPropDialog, ReturnAndEscapeInAPageFieldAreTheDialogs) {
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        Dlg_Doc_Prop d;
        d.summInfo.title = QStringLiteral("元の表題");
        QTimer::singleShot(0, &d, [&d, key] {
            auto* title = qobject_cast<QLineEdit*>(docPropById(d.summInfo, 1275));
            title->setText(QStringLiteral("新しい表題"));
            title->setFocus();
            QTest::keyClick(title, Qt::Key(key));
            // A key that the dialog ignored would leave DoModal waiting forever. Rejecting here
            // ends it, and for Return the Cancel result then fails the check below.
            if (d.isVisible()) d.reject();
        });
        const bool ok = key == Qt::Key_Return;
        EXPECT_EQ(d.DoModal(), ok ? Dlg_Doc_Prop::kIdOk : Dlg_Doc_Prop::kIdCancel);
        EXPECT_EQ(d.summInfo.title, ok ? QStringLiteral("新しい表題") : QStringLiteral("元の表題"));
        // isHidden() tells whether the page itself was hidden; isVisible() would be false in any
        // case once the dialog has closed.
        EXPECT_FALSE(d.summInfo.isHidden());
    }
}

TEST(DocPropDialog, TheIconButtonCentresA32PixelIconAndIsEmptyWithout) {
    QWidget parent;
    // A filled white background makes sure that pure red pixels can come only from the icon.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    CMyIcon button(&parent);
    button.setGeometry(0, 0, 60, 50);
    parent.resize(60, 50);
    // Renders the parent with the button in it, counts the pure red pixels and collects the
    // rectangle round them. The image is in device pixels, so the numbers below hold for a device
    // pixel ratio of 1.
    auto redPixels = [&parent](QRect* bounds) {
        const QImage image = parent.grab().toImage();
        int count = 0;
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                    ++count;
                    // Uniting a null QRect with a pixel gives that pixel, so the box needs no
                    // starting value.
                    box |= QRect(x, y, 1, 1);
                }
        if (bounds) *bounds = box;
        return count;
    };
    EXPECT_EQ(redPixels(nullptr), 0);
    QPixmap red(32, 32);
    red.fill(Qt::red);
    button.setFileIcon(QIcon(red));
    QRect bounds;
    // A count of 1024 means that the icon was drawn whole and at its own size, neither clipped nor
    // scaled.
    EXPECT_EQ(redPixels(&bounds), 32 * 32);
    // The client rectangle's centre is (29, 24): the icon starts 16 up and left of it.
    EXPECT_EQ(bounds, QRect(13, 8, 32, 32));
}

// The summary the command edits, read back from the saved native file by python3's olefile.
class DocPropOlefileCheck : public ::testing::Test {
  protected:
    // The process id and the test name keep parallel runs out of each other's folder, and
    // leftovers of an earlier run are removed first. The shared document host is replaced so that
    // no state from another test is seen.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("doc_prop_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        docHost() = DocHost{};
    }
    void TearDown() override {
        docHost() = DocHost{};
        std::filesystem::remove_all(folder);
    }
    // Passes the path as argv[1] and prints one property per line, decoded from cp932, with a
    // missing one as an empty line. Error output is joined to the result, so a failed import shows
    // up in the text of the comparison.
    std::string olefileMetadata(const std::string& path) {
        // Debian's python3 carries python3-olefile; a version manager's shim may not.
        const std::string python =
            std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::string command =
            python +
            " -c \"import sys, olefile; m = olefile.OleFileIO(sys.argv[1]).get_metadata(); "
            "[print((getattr(m, k) or b'').decode('cp932')) for k in "
            "('title', 'subject', 'author', 'keywords', 'comments')]\" '" +
            path + "' 2>&1";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            // fgets returns at most 511 characters at a time; longer lines arrive in pieces and
            // are joined by appending.
            std::array<char, 512> buffer{};
            while (fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
            pclose(pipe);
        }
        return out;
    }
    std::filesystem::path folder;
};

TEST_F(DocPropOlefileCheck, EditedSummaryTextsAreInTheSavedFile) {
    CZudDoc doc;
    // The request must be filled in before OnNewDocument is called.
    newDocumentRequest().pendingTree = createStandardTree(16, 12, false, 8, false);
    ASSERT_TRUE(doc.OnNewDocument());
    // Cleared here so that IsModified() below reports the effect of the dialog alone.
    doc.SetModifiedFlag(false);
    // Only the single-line fields are listed; the comments field 1282 is a QPlainTextEdit and is
    // filled separately. The comma in the keywords must survive as part of one text.
    const struct {
        int id;
        QString text;
    } edits[] = {{1275, QStringLiteral("夕焼け")},
                 {1276, QStringLiteral("副題です")},
                 {1277, QStringLiteral("山田")},
                 {1281, QStringLiteral("空,雲")}};
    // Call this before opening the dialog. The command creates the dialog itself, so the queued
    // step reaches it as the active modal widget. The flag ok is copied because this lambda has
    // returned by the time the timer fires.
    auto answer = [&edits](bool ok) {
        QTimer::singleShot(0, [&edits, ok] {
            auto* d = dynamic_cast<Dlg_Doc_Prop*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            for (const auto& e : edits)
                qobject_cast<QLineEdit*>(docPropById(d->summInfo, e.id))->setText(e.text);
            qobject_cast<QPlainTextEdit*>(docPropById(d->summInfo, 1282))
                ->setPlainText(QStringLiteral("コメント"));
            d->findChild<QPushButton*>(ok ? QStringLiteral("1") : QStringLiteral("2"))->click();
        });
    };
    // Cancel: nothing changes.
    answer(false);
    runDocumentPropertiesDialog(doc);
    EXPECT_FALSE(doc.IsModified());
    // The fields had been filled before Cancel, so an empty title shows that the typed texts were
    // dropped.
    EXPECT_EQ(doc.state.summary.title(), "");

    answer(true);
    runDocumentPropertiesDialog(doc);
    EXPECT_TRUE(doc.IsModified());
    const std::string path = (folder / "summary.zjx").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The lines come in the order in which the script asks for them: title, subject, author,
    // keywords, comments.
    EXPECT_EQ(olefileMetadata(path), "夕焼け\n副題です\n山田\n空,雲\nコメント\n");
}

}  // namespace
