/*
 * Drives the load and save option panels as their host would, with small templates and plain Qt
 * widgets. A test creates a panel under the fixture's parent, hands it a DLGINFO through loadInfo,
 * changes the controls by keys, clicks or file messages, and calls storeInfo to get the choices
 * back into the same record. storeInfo takes no argument, so that record has to outlive the call.
 * The controls can be reached only between create and destroy.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/jq_file_sub_dlg.h"
#include "imgcore/dialogs/qt_host.h"
#include "qt_app.h"

namespace {

// The resolution field is bound to the control with the id IDC_RESOLUTION. The label is never
// looked up and gets -1.
const DialogControl kOpenPanelControls[] = {
    {CtlKind::Group, 1000, 0, 0, 168, 50, "ｵﾌﾟｼｮﾝ"},
    {CtlKind::Label, -1, 8, 14, 30, 8, "解像度"},
    {CtlKind::Edit, IDC_RESOLUTION, 40, 12, 30, 12, ""},
};
// The name is the key that templateName returns, so the two strings must stay equal.
const DialogTemplate kOpenPanel{"IDD_TEST_OPEN_PANEL", 168, 50, kOpenPanelControls};

// The combo has no text here because the panel fills its list when the window is made. The radio
// ids run on without a gap, as RadioBtn::attach takes the first id and a count.
const DialogControl kSavePanelControls[] = {
    {CtlKind::Group, 1000, 0, 0, 165, 95, "ｵﾌﾟｼｮﾝ"},
    {CtlKind::OwnerCombo, IDC_BACKGROUND, 8, 14, 80, 60, nullptr},
    {CtlKind::Radio, 1100, 8, 34, 40, 10, "a", CTL_GROUP},
    {CtlKind::Radio, 1101, 8, 46, 40, 10, "b"},
    {CtlKind::Radio, 1102, 8, 58, 40, 10, "c"},
};
const DialogTemplate kSavePanel{"IDD_TEST_SAVE_PANEL", 165, 95, kSavePanelControls};

// Counts the calls to the load and store hooks and keeps the notification words, so that a test
// can see which steps reached the panel.
class OpenPanel : public JQFileSubDlg<JQOpenOptDlg, iIMGIO::DLGINFO> {
  public:
    // Reads a field, so a test can name an unregistered template before it calls create.
    const char* templateName(HWND, int) override { return name; }
    int onLoadInfo(int param) override {
        ++loads;
        // Handed back unchanged, which shows that loadInfo returns the hook's answer: 7 in gives 7
        // out.
        return param;
    }
    int onStoreInfo() override {
        ++stores;
        return 1;
    }
    int onFileNotify(uint32_t word, const FileNotify*) override {
        notices.push_back(word);
        return 1;
    }
    const char* name = "IDD_TEST_OPEN_PANEL";
    int loads = 0, stores = 0;
    std::vector<uint32_t> notices;
};

class SavePanel : public JQFileSubDlg<JQSaveOptDlg, iIMGIO::DLGINFO> {
  public:
    const char* templateName(HWND, int) override { return "IDD_TEST_SAVE_PANEL"; }
};

// The cast is unchecked and control() is null without a window, so call this only on a created
// panel.
QLineEdit* panelEdit(const OpenPanel& p) {
    return static_cast<QLineEdit*>(p.resolution.control());
}

// Only the two resolutions are set; 0 x 0 stands for a file that has none.
FileNotify fileWithResolution(int x, int y) {
    FileNotify rec;
    rec.file.pixInfo.xResolution = x;
    rec.file.pixInfo.yResolution = y;
    return rec;
}

uint32_t fileWord(uint32_t flags) {
    return NOTIFY_FILE | flags;
}

}  // namespace

// Makes both templates known and fixes the screen resolution, so that expected numbers do not
// depend on the machine.
class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerDialogTemplate(&kOpenPanel);
        registerDialogTemplate(&kSavePanel);
        // The axes differ on purpose. The field shows 120 for this screen and 300 for a file of 72
        // x 300, so it takes the larger of the two.
        setScreenDPIProvider([](int& x, int& y) {
            x = 120;
            y = 110;
        });
    }
    // The provider is shared by the whole program; left in place it would feed 120 x 110 to later
    // tests.
    void TearDown() override { setScreenDPIProvider(qtScreenDPI); }
    QApplication& app = testApp();
    QWidget parent;
};

TEST_F(PanelTest, NumEditReadsClampedNumbers) {
    OpenPanel p;
    ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
    struct Case {
        const char* text;
        // Text that is not a number as a whole reads as 0, so "12a" gives 0 and not 12. setText
        // goes round the key filter, which is how letters get in here.
        int want;
    } cases[] = {{"12345", 9999}, {"", 0}, {"300", 300}, {"abc", 0}, {"12a", 0}, {"9999", 9999}};
    for (const Case& c : cases) {
        panelEdit(p)->setText(c.text);
        EXPECT_EQ(p.resolution.getValue(), c.want) << c.text;
    }
    // setValue returns the clamped number and also writes it into the edit.
    EXPECT_EQ(p.resolution.setValue(-5), 0);
    EXPECT_EQ(panelEdit(p)->text(), "0");
    EXPECT_EQ(p.resolution.setValue(70000), 9999);
    EXPECT_EQ(panelEdit(p)->text(), "9999");
    // A narrower range clamps the kept value but leaves the text.
    EXPECT_EQ(p.resolution.setRange(1, 600), 600);
    EXPECT_EQ(panelEdit(p)->text(), "9999");
    p.destroy();
}

TEST_F(PanelTest, NumEditTakesDigitsAndControlKeysOnly) {
    OpenPanel p;
    ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
    QLineEdit* edit = panelEdit(p);
    edit->setText("72");
    edit->setCursorPosition(2);
    // The count runs on through the whole program, so only the difference from here means
    // anything.
    const int beeps = messageBeepCount();
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), "72");
    EXPECT_EQ(messageBeepCount(), beeps + 1);
    QTest::keyClick(edit, Qt::Key_5);
    // A space passes the filter without a beep, which is why two backspaces are needed to get from
    // "725 " to "72".
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->text(), "725 ");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "72");
    EXPECT_EQ(messageBeepCount(), beeps + 1);
    p.destroy();
}

TEST_F(PanelTest, ResolutionFieldFollowsTheRecordAndTheSelectedFile) {
    struct Case {
        // With 0 the field starts from the screen's 120 and can be edited; another value is shown
        // and locks the field.
        uint16_t recorded;
        QString shown;
        bool enabled;
        // after a file of 72 x 300 dpi, then one without resolution
        QString afterFile, afterPlainFile;
    } cases[] = {
        {0, "120", true, "300", "120"},
        {300, "300", false, "300", "300"},
    };
    for (const Case& c : cases) {
        OpenPanel p;
        ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
        iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::LOAD);
        rec.resolution = c.recorded;
        EXPECT_EQ(p.loadInfo(&rec, nullptr, 7), 7);
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(panelEdit(p)->text(), c.shown);
        EXPECT_EQ(panelEdit(p)->isEnabled(), c.enabled);

        FileNotify file = fileWithResolution(72, 300);
        // The word travels by address in WPARAM. A local is enough because sendDlgMessage has
        // finished with it on return.
        uint32_t word = fileWord(NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS);
        sendDlgMessage(p.window(), WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&word),
                       reinterpret_cast<LPARAM>(&file));
        EXPECT_EQ(panelEdit(p)->text(), c.afterFile) << c.recorded;
        // Without the image facts the field is left alone.
        FileNotify plain = fileWithResolution(0, 0);
        // The record says 0 x 0, but without NOTIFY_IMAGE_FACTS its resolution must not be read,
        // so the text stays.
        uint32_t factsOnly = fileWord(NOTIFY_FILE_FACTS);
        sendDlgMessage(p.window(), WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&factsOnly),
                       reinterpret_cast<LPARAM>(&plain));
        EXPECT_EQ(panelEdit(p)->text(), c.afterFile);
        sendDlgMessage(p.window(), WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&word),
                       reinterpret_cast<LPARAM>(&plain));
        EXPECT_EQ(panelEdit(p)->text(), c.afterPlainFile);
        // The hook gets every one of the three messages, also the one that left the field alone.
        EXPECT_EQ(p.notices.size(), 3u);

        if (c.enabled) QTest::keyClicks(panelEdit(p), "12345");  // typed after "120"
        EXPECT_EQ(p.storeInfo(), 1);
        EXPECT_FALSE(p.shown);
        // Storing clamps as getValue does: the digits join the 120 already there, pass the limit
        // and end as 9999. The locked field gives back its 300.
        EXPECT_EQ(rec.resolution, c.enabled ? 9999 : 300);
        p.destroy();
    }
}

TEST_F(PanelTest, BackgroundChoiceIsShownDrawnAndStored) {
    SavePanel p;
    ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
    auto* combo = static_cast<QComboBox*>(p.background.control());
    // The three entries are there after create, before any record is loaded.
    ASSERT_EQ(combo->count(), 3);
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::SAVE);
    rec.background = 2;
    SaveImageDesc desc;
    // COLORREF keeps red in its low byte, so 0x0000FF is red and not blue.
    desc.pix.background = COLOR_t(COLORREF{0x0000FF}, 0, 255);  // red
    p.loadInfo(&rec, &desc, 0);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("背景色"));
    // Grabbing the window makes the combo paint itself, which runs the panel's drawing code.
    saveGrab(widgetOf(p.window()), "save_panel_background");

    combo->setCurrentIndex(1);  // the user picks "黒色"
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("黒色"));
    p.storeInfo();
    // The stored value is the row of the list: row 1 gives 1.
    EXPECT_EQ(rec.background, 1);
    // storeInfo empties the list; only onInit fills it again.
    EXPECT_EQ(combo->count(), 0);
    p.loadInfo(&rec, &desc, 0);
    EXPECT_EQ(combo->count(), 0);
    p.destroy();
}

// setSel checks one button without clearing the others; only a click makes the group exclusive.
TEST_F(PanelTest, RadioSetSelLeavesTheOtherCheckedUntilAClick) {
    SavePanel p;
    ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
    JQDLGCtl::RadioBtn group;
    group.attach(p, 1100, 3);
    // The answer is the same as for a checked first button, so 0 does not prove a choice.
    EXPECT_EQ(group.getSel(), 0);  // none checked
    group.setSel(2);
    group.setSel(1);
    // Buttons 1 and 2 are both checked now, and getSel reports the first one it finds.
    EXPECT_EQ(group.getSel(), 1);
    auto* c = static_cast<QRadioButton*>(findControl(widgetOf(p.window()), 1102));
    EXPECT_TRUE(c->isChecked());
    // This button is checked already, yet the click still has to clear 1101, which moves getSel
    // from 1 to 2.
    c->click();
    EXPECT_EQ(group.getSel(), 2);
    EXPECT_FALSE(static_cast<QRadioButton*>(findControl(widgetOf(p.window()), 1101))->isChecked());
    group.clear();
    EXPECT_FALSE(c->isChecked());
    p.destroy();
}

TEST_F(PanelTest, PanelWithoutTemplateStillTakesAndStoresItsRecord) {
    OpenPanel p;
    // Has to be set before create, which asks templateName for the template.
    p.name = "IDD_0_MISSING";
    EXPECT_EQ(p.create(handleOf(&parent), 0), nullptr);
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::LOAD);
    rec.resolution = 200;
    // Loading and storing still run their hooks and return their results, so a host need not treat
    // a panel without a window apart.
    EXPECT_EQ(p.loadInfo(&rec, nullptr, 1), 1);
    EXPECT_EQ(p.storeInfo(), 1);
    EXPECT_EQ(p.loads, 1);
    EXPECT_EQ(p.stores, 1);
    EXPECT_EQ(rec.resolution, 0);  // a field that is not there reads as the minimum
    p.destroy();
}

// The answers follow ShowWindow and EnableWindow, which report the state before the call: hide and
// show tell whether the control was visible, disable whether it was disabled already.
TEST_F(PanelTest, ControlVisibilityAndStateAnswers) {
    OpenPanel p;
    ASSERT_NE(p.create(handleOf(&parent), 0), nullptr);
    EXPECT_TRUE(p.resolution.hide());   // was visible
    EXPECT_FALSE(p.resolution.hide());  // already hidden
    EXPECT_FALSE(p.resolution.show());
    EXPECT_FALSE(p.resolution.disable());
    EXPECT_FALSE(panelEdit(p)->isEnabled());
    // A disabled field keeps its value.
    EXPECT_EQ(p.resolution.setValue(50), p.resolution.value());
    p.destroy();
    // The window is gone: the wrapper does nothing.
    EXPECT_EQ(p.resolution.control(), nullptr);
    EXPECT_FALSE(p.resolution.show());
}
