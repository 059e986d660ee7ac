// The preferences dialog and its pages on a record the test owns: what the pages show, what OK
// writes, what Cancel and "初期設定" leave alone, and the immediate buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include "app/prefs/zud_regist.h"
#include "ui/controls/dlg_tab_ctrl.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/setup/setup_cursor_pictures.h"
#include "ui/dialogs/setup/setup_dlg.h"
#include "ui/dialogs/setup/setup_hooks.h"
#include "ui/dialogs/setup/setup_mem_dlg.h"
#include "ui/dialogs/setup/setup_rules.h"
#include "ui/dialogs/setup/setup_tool_dlg.h"

namespace {

// The 64-bit type matters: 4 and 16 times this value do not fit in a 32-bit int.
constexpr int64_t kSetupGiB = int64_t(1) << 30;

// A record as a fresh installation reads it.
CZudRegist setupRecord() {
    CZudRegist r;
    r.displayHighDither = 1;
    r.displayCorrectReduce = 1;
    r.stretchCorrect = 1;
    r.moveClip = 1;
    // undoMax counts bytes, while dispCache counts in another unit: the memory page shows 1280 as
    // 20 slider steps of 256 KB, which is 5120 KB, or 4 KB for each unit.
    r.undoMax = 16 * 1024 * 1024;
    r.dispCache = 1280;
    r.drawCache = 1024;
    r.pressTime = 300;
    r.toolBox = {0, 1, 2, 3, 0};
    r.mouseBrushSize = 1;
    r.twainTrans = 1;
    r.cmykWarningColor = ColorSpec::rgb(0, 65535, 0);
    r.quickMaskColor = ColorSpec::rgb(65535, 0, 0);
    return r;
}

// A field takes part in the Cancel checks only when it is listed here, so a new preference needs
// its own line before those tests can notice a change to it.
bool sameRecord(const CZudRegist& a, const CZudRegist& b) {
    return a.displayHighDither == b.displayHighDither &&
           a.displayTrueDither == b.displayTrueDither && a.undoMax == b.undoMax &&
           a.dispCache == b.dispCache && a.drawCache == b.drawCache && a.pressTime == b.pressTime &&
           a.toolBox == b.toolBox && a.mouseBrushType == b.mouseBrushType &&
           a.mouseBrushSize == b.mouseBrushSize && a.unit == b.unit &&
           a.twainTrans == b.twainTrans && a.cmykWarningColor == b.cmykWarningColor &&
           a.quickMaskColor == b.quickMaskColor;
}

// Both the hooks and the answerer are process-wide, so the fixture installs them before a test
// builds its dialog and puts the defaults back afterwards. Otherwise one test's fakes would still
// be in force in the next.
class SetupDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed 4 GiB keeps slider limits independent of the machine that runs the test. A test
        // that needs another size replaces this hook before it builds the dialog.
        setupHooks().totalMemory = [] { return 4 * kSetupGiB; };
        // The answerer notes each question before it replies, so a refused question is recorded as
        // well. It captures the fixture itself and must be removed before the fixture goes.
        setDialogAnswerer({nullptr, [this](QWidget*, const QString& text) {
                               questions.push_back(text);
                               return answerYes;
                           }});
    }
    void TearDown() override {
        setupHooks() = SetupHooks{};
        setDialogAnswerer({});
    }
    template <class W>
    W* item(QWidget& w, int id) {
        // Controls carry their decimal id as object name. The search goes through all descendants,
        // so it also finds controls on pages that are not shown, and it returns null when the id
        // or the widget class does not match.
        return w.findChild<W*>(QString::number(id));
    }
    // A failed ASSERT leaves this helper and not the test that called it, so the test runs on and
    // its later expectations may fail as a consequence.
    void click(QWidget& w, int id) {
        QAbstractButton* b = item<QAbstractButton>(w, id);
        ASSERT_NE(b, nullptr) << id;
        // A control on an unselected page is not visible, so callers select the page first. The
        // printed size and visibility tell a collapsed control from a hidden one.
        ASSERT_TRUE(b->isVisible() && b->isEnabled() && !b->rect().isEmpty())
            << id << " " << b->width() << "x" << b->height() << " " << b->isVisible();
        // The point lies 4 pixels from the left edge at half height, where a check box has its
        // mark. The middle of a wide box with a short caption could miss the part that reacts.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }

    std::vector<QString> questions;
    // Read anew at each question, so a test can switch between No and Yes while the dialog is
    // open.
    bool answerYes = true;
};

TEST_F(SetupDlgTest, PagesOnTheTabBarInOrder) {
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("環境設定"));
    const char* titles[4] = {"一般", "ﾒﾓﾘ", "ﾂｰﾙの表示", "その他"};
    // The template ids do not rise with the tab index: the second tab has 174 and the third 177.
    // The index used by page() and selectPage() is the tab position, not the id.
    const int32_t templates[4] = {175, 174, 177, 176};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.tabs().tabBar().tabText(i), QString::fromUtf8(titles[i]));
        EXPECT_EQ(dialog.page(i).templateId(), templates[i]);
        EXPECT_EQ(dialog.page(i).isVisible(), i == 0);
    }
    // F1 opens nothing and closes nothing: there is no help file.
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_TRUE(dialog.isVisible());
}

// The pages are plain widgets: Return on a page's control presses OK, Esc cancels and leaves
// every page in place, and a page change puts the focus on a control of the new page.
TEST_F(SetupDlgTest, ReturnAndEscapeFromAPageControlAreTheDialogs) {
    {
        CZudRegist record = setupRecord();
        CSetupDlg dialog(record);
        dialog.show();
        // The tick makes the page differ from the record, which starts with displayTrueDither at
        // 0. Without a pending change, OK and Cancel would leave the same record.
        click(dialog, 1925);
        auto* box = item<QAbstractButton>(dialog, 1925);
        box->setFocus();
        // The key goes to the check box and not to the dialog, so the test covers the way a key
        // travels from a page's control up to the dialog.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.displayTrueDither, 1) << "OK wrote the page";
    }
    {
        CZudRegist record = setupRecord();
        // The dialog works on the caller's record, so the copy for the comparison has to be taken
        // before anything can write to it.
        const CZudRegist before = record;
        CSetupDlg dialog(record);
        dialog.show();
        click(dialog, 1925);
        auto* box = item<QAbstractButton>(dialog, 1925);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // isHidden() asks whether the page itself was hidden. isVisible() would be false here in
        // any case, because the dialog around the page is closed.
        EXPECT_FALSE(dialog.page(0).isHidden()) << "the page itself stays";
        EXPECT_TRUE(sameRecord(record, before));
    }
    // The memory page's slider hands both keys on as well.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        CZudRegist record = setupRecord();
        CSetupDlg dialog(record);
        dialog.show();
        dialog.tabs().selectPage(1);
        // Checked before the test sets any focus itself, so it shows what the page change did and
        // not what setFocus() does.
        ASSERT_NE(dialog.focusWidget(), nullptr);
        EXPECT_TRUE(dialog.page(1).isAncestorOf(dialog.focusWidget()))
            << "the focus on a control of the new page";
        auto* slider = item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kUndoSlider);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key(key));
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_EQ(dialog.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Moves the undo slider by keyboard and follows the value through the edit field into the record:
// 8 steps of 256 KB are 2048 KB, shown as 2.00 and stored as 2097152 bytes.
TEST_F(SetupDlgTest, UndoSliderAtEightWritesTwoMegabytes) {
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(1);
    auto* slider = item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kUndoSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value[0], 64) << "16384 KB in 256 KB steps";
    EXPECT_EQ(slider->maximum, 16384) << "4 GiB in 256 KB steps";
    slider->setFocus();
    // Home goes to the low end first, so the eight presses count from there and not from the 64
    // the record gave. On this slider each Right is one step.
    QTest::keyClick(slider, Qt::Key_Home);
    for (int i = 0; i < 8; ++i) QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(item<QLineEdit>(dialog, CSetupMemDlg::kUndoEdit)->text(), "2.00");
    click(dialog, CZudDialog::kIdOk);
    EXPECT_EQ(record.undoMax, 2 * 1024 * 1024);
}

// 3 GiB is 3221225472 bytes, beyond the 2147483647 of a signed 32-bit int, so any narrowing
// between record, page and record would change it. It is also exactly 12288 steps of 256 KB, so
// the slider's grid does not round it.
TEST_F(SetupDlgTest, UndoLimitPastTwoGibibytesKeepsItsSize) {
    setupHooks().totalMemory = [] { return 16 * kSetupGiB; };
    CZudRegist record = setupRecord();
    record.undoMax = 3 * kSetupGiB;
    CSetupDlg dialog(record);
    dialog.show();
    // The memory page has not been selected yet. Its field is already filled from the record, and
    // OK writes the page back even though the user never opened it.
    EXPECT_EQ(item<QLineEdit>(dialog, CSetupMemDlg::kUndoEdit)->text(), "3072.00");
    click(dialog, CZudDialog::kIdOk);
    EXPECT_EQ(record.undoMax, 3 * kSetupGiB);
}

// A pressTime of -1 stands for compression switched off. OK has to write -1 again and not the
// waiting time that the greyed slider still holds.
TEST_F(SetupDlgTest, CompressionOffStaysOff) {
    CZudRegist record = setupRecord();
    record.pressTime = -1;
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(1);
    EXPECT_FALSE(item<QAbstractButton>(dialog, CSetupMemDlg::kCompress)->isChecked());
    for (int id : {CSetupMemDlg::kWaitSlider, CSetupMemDlg::kWaitEdit, CSetupMemDlg::kWaitLabel,
                   CSetupMemDlg::kSecondsLabel})
        EXPECT_FALSE(item<QWidget>(dialog, id)->isEnabled()) << id;
    click(dialog, CZudDialog::kIdOk);
    EXPECT_EQ(record.pressTime, -1);
}

// Compares geometry and not parentage: whatever widget a control belongs to, its rectangle must
// lie within the frame of the group with the given title.
TEST_F(SetupDlgTest, MemoryControlsStandInsideTheirGroups) {
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(1);
    const std::pair<const char*, std::vector<int>> groups[] = {
        {"ﾒﾓﾘの使用状況",
         {CSetupMemDlg::kUndoSlider, CSetupMemDlg::kDisplaySlider, CSetupMemDlg::kDrawingSlider,
          CSetupMemDlg::kUndoEdit, CSetupMemDlg::kDisplayEdit, CSetupMemDlg::kDrawingEdit,
          CSetupMemDlg::kUsageBar}},
        {"ﾃﾞｰﾀの圧縮",
         {CSetupMemDlg::kCompress, CSetupMemDlg::kWaitLabel, CSetupMemDlg::kWaitSlider,
          CSetupMemDlg::kWaitEdit, CSetupMemDlg::kSecondsLabel}},
    };
    for (const auto& [title, ids] : groups) {
        QGroupBox* group = nullptr;
        for (QGroupBox* g : dialog.findChildren<QGroupBox*>())
            if (g->title() == QString::fromUtf8(title)) group = g;
        ASSERT_NE(group, nullptr) << title;
        // Group and control may have different parents, so both corners are mapped to the dialog
        // before they are compared. geometry() alone would give coordinates in unrelated systems.
        const QRect frame(group->mapTo(&dialog, QPoint(0, 0)), group->size());
        for (int id : ids) {
            QWidget* w = item<QWidget>(dialog, id);
            ASSERT_NE(w, nullptr) << id;
            const QRect at(w->mapTo(&dialog, QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible()) << id;
            EXPECT_TRUE(frame.contains(at)) << id << " outside " << title;
        }
    }
    // The sliders still reach the page from inside their groups.
    auto* wait = item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kWaitSlider);
    // The record's 300 is position 60 in steps of 5, so one Right gives 61 and the field reads
    // 305.
    wait->setFocus();
    QTest::keyClick(wait, Qt::Key_Right);
    EXPECT_EQ(item<QLineEdit>(dialog, CSetupMemDlg::kWaitEdit)->text(), "305");
    // This slider moves 4 steps for one Right: from 20 to 24, and 24 times 256 KB is 6144 KB,
    // shown as 6.00.
    auto* display = item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kDisplaySlider);
    display->setFocus();
    QTest::keyClick(display, Qt::Key_Right);
    EXPECT_EQ(item<QLineEdit>(dialog, CSetupMemDlg::kDisplayEdit)->text(), "6.00")
        << "20 + 4 steps of 256 KB";
}

// The second box depends on the first and follows it in three situations: when the page is filled,
// when the user clicks, and when the defaults are loaded.
TEST_F(SetupDlgTest, AlwaysShowIsGreyedWheneverTheBrushSizeIsNotShown) {
    CZudRegist record = setupRecord();
    record.mouseBrushSize = 0;
    // Set although the size is off, so that the final 0 in the record can be traced to the
    // defaults clearing the tick and not to a value that was 0 all along.
    record.mouseBrushShow = 1;
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(2);
    auto* size = item<QAbstractButton>(dialog, 1955);
    auto* always = item<QAbstractButton>(dialog, 1956);
    EXPECT_FALSE(size->isChecked());
    EXPECT_FALSE(always->isEnabled()) << "greyed from the start with the size off";
    click(dialog, 1955);
    EXPECT_TRUE(always->isEnabled());
    click(dialog, 1955);
    EXPECT_FALSE(always->isEnabled());
    // The page's defaults show the size, so the switch comes back with it.
    click(dialog, CSetupDlg::kReset);
    EXPECT_TRUE(size->isChecked());
    EXPECT_TRUE(always->isEnabled());
    EXPECT_FALSE(always->isChecked());
    click(dialog, CZudDialog::kIdOk);
    EXPECT_EQ(record.mouseBrushSize, 1);
    EXPECT_EQ(record.mouseBrushShow, 0);
}

// Two pages start away from their defaults: the undo limit at 1 MiB, which is 4 steps, and the
// tick 1925 on the first page. After the reset on the memory page the slider stands at 64 while
// the tick remains.
TEST_F(SetupDlgTest, ResetTouchesOnlyTheShownPageAndCancelKeepsTheRecord) {
    CZudRegist record = setupRecord();
    record.undoMax = 1024 * 1024;
    record.displayTrueDither = 1;
    const CZudRegist before = record;
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(1);
    click(dialog, CSetupDlg::kReset);
    // The four positions are the defaults: 16 MiB, 5 MiB and 8 MiB in steps of 256 KB, and 300 in
    // steps of 5.
    EXPECT_EQ(item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kUndoSlider)->value[0], 64);
    EXPECT_EQ(item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kDisplaySlider)->value[0], 20);
    EXPECT_EQ(item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kDrawingSlider)->value[0], 32);
    EXPECT_EQ(item<FCustomSimpleSlider>(dialog, CSetupMemDlg::kWaitSlider)->value[0], 60);
    EXPECT_TRUE(item<QAbstractButton>(dialog, 1925)->isChecked()) << "the first page kept";
    click(dialog, CZudDialog::kIdCancel);
    EXPECT_TRUE(sameRecord(record, before));
}

// The two boxes start in opposite states, 1925 clear and 1921 ticked, so one click on each proves
// that OK stores both a set and a cleared box.
TEST_F(SetupDlgTest, TrueColourTickReachesTheRecordOnOk) {
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    click(dialog, 1925);
    click(dialog, 1921);
    click(dialog, CZudDialog::kIdOk);
    EXPECT_EQ(record.displayTrueDither, 1);
    EXPECT_EQ(record.displayHighDither, 0);
}

// The four rows hold each tool group once. A choice in one row therefore pushes the group out of
// the row below that had it, and that row takes the one left free: from 0, 1, 2, 3 the choice of 2
// in row 1 leads to 2, 1, 0, 3.
TEST_F(SetupDlgTest, ChoosingAGroupMovesTheLaterRowThatHeldIt) {
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    dialog.tabs().selectPage(2);
    auto* row1 = item<QComboBox>(dialog, CSetupToolDlg::kRow1);
    // Picked from the open list with the mouse, in one choice.
    row1->showPopup();
    // The item's rectangle is valid once the list is open and laid out, so showPopup() comes
    // before the view is asked for it.
    QAbstractItemView* view = row1->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(row1->currentText(), QStringLiteral("ﾌﾞﾗｼﾂｰﾙ"));
    auto& page = static_cast<CSetupToolDlg&>(dialog.page(2));
    // Row 3 held the brush tools; rows 1 and 2 now hold 2 and 1, so it takes 0.
    EXPECT_EQ(page.rows(), (std::array<int32_t, 4>{2, 1, 0, 3}));
    EXPECT_EQ(item<QComboBox>(dialog, CSetupToolDlg::kRow3)->currentText(),
              QStringLiteral("描画編集ﾂｰﾙ"));
    // Three groups are taken by the rows above, so a single choice remains for the last row.
    EXPECT_EQ(item<QComboBox>(dialog, CSetupToolDlg::kRow4)->count(), 1);
    click(dialog, CZudDialog::kIdOk);
    // The page has four rows but the record five entries; the fifth keeps its 0.
    EXPECT_EQ(record.toolBox, (std::array<int32_t, 5>{2, 1, 0, 3, 0}));
}

// These buttons work at once, without OK. Each hook only counts its calls, so the totals show that
// a Yes acts exactly once and that the refused click adds nothing.
TEST_F(SetupDlgTest, ImmediateButtonsAskAndActOnYesOnly) {
    int forgotten = 0, reloaded = 0, reset = 0, cleared = 0;
    setupHooks().clearDialogData = [&] { ++forgotten; };
    setupHooks().resetCustomTools = [&] { ++reloaded; };
    setupHooks().resetAllTools = [&] { ++reset; };
    setupHooks().clearAllUndo = [&] { ++cleared; };
    CZudRegist record = setupRecord();
    CSetupDlg dialog(record);
    dialog.show();
    answerYes = false;
    click(dialog, 1930);
    // The refused click has asked its question but run neither tool hook. That is why the same
    // text appears twice at the head of the list below.
    EXPECT_EQ(reloaded + reset, 0);
    answerYes = true;
    click(dialog, 1930);
    click(dialog, 1928);
    dialog.tabs().selectPage(1);
    click(dialog, CSetupMemDlg::kClearUndo);
    EXPECT_EQ(questions, (std::vector<QString>{
                             QStringLiteral("ﾂｰﾙの設定内容を初期設定に戻します。よろしいですか？"),
                             QStringLiteral("ﾂｰﾙの設定内容を初期設定に戻します。よろしいですか？"),
                             QStringLiteral("ﾂｰﾙの位置を初期設定に戻します。よろしいですか？"),
                             QStringLiteral("アンドゥバッファをクリアします。よろしいですか？")}));
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(forgotten, 1);
    EXPECT_EQ(cleared, 1);
    // Without a folder dialog the plug-in folders button is greyed.
    EXPECT_FALSE(item<QWidget>(dialog, 2959)->isEnabled());
}

// The rounded a x b / c of the system, written out here for the expected rectangles.
int64_t referenceMulDiv(int64_t a, int64_t b, int64_t c) {
    // Doubling both sides adds one half before the division, so halves round up for values that
    // are not negative. With 101, 524288 and 1048576 the exact result is 50.5 and this gives 51.
    return (a * b * 2 + c) / (2 * c);
}

// Recomputes the rectangles independently. For 160 x 40 the margin is 4, the row runs from 4 to
// 156 and the scaled width is 152 * 2 / 3 = 101, so the installed bar ends at 4 + 101 + 1 = 106.
// The upper row spans 4 to 16 and the lower one 24 to 36.
TEST(SetupUsageBar, RectanglesFollowTheMemoryShares) {
    struct Case {
        int32_t w, h;
        int64_t total, undo, display, drawing;
    };
    const Case cases[] = {
        {160, 40, 4 * 1024 * 1024, 16384, 5120, 8192},
        {160, 40, 1024 * 1024, 512 * 1024, 256 * 1024, 512 * 1024},  // past the row: clipped
        {97, 31, 3 * 1024 * 1024 + 7, 3 * 1024 * 1024 + 7, 0, 0},
    };
    for (const Case& c : cases) {
        const SetupUsageBar bar = setupUsageBar(c.w, c.h, c.total, c.undo, c.display, c.drawing);
        const int32_t in = c.h / 10;
        const int32_t left = in, right = c.w - in;
        const int64_t span = int64_t(right - left) * 2 / 3;
        auto clip = [&](int64_t v) { return int32_t(std::min<int64_t>(v, right)); };
        EXPECT_EQ(bar.installed, (SetupRect{left, in, clip(left + span + 1), c.h - c.h / 2 - in}));
        // In the second case undo takes half the memory: 4 + 51 + 1 = 56. In the third it takes
        // all of it, and 3 + 60 + 1 = 64 equals the right end of the installed bar.
        const int64_t undoEnd = left + referenceMulDiv(span, c.undo, c.total) + 1;
        const int32_t top = c.h / 2 + in, bottom = c.h - in;
        EXPECT_EQ(bar.undo, (SetupRect{left, top, clip(undoEnd), bottom}));
        EXPECT_EQ(
            bar.display,
            (SetupRect{clip(undoEnd), top,
                       clip(undoEnd + referenceMulDiv(span, c.display, c.total) + 1), bottom}));
        // The start is rounded once from the sum of undo and display and has no added pixels, so
        // it is not the right end of the display bar. In the second case drawing starts at 4 + 76
        // = 80 while display ends at 56 + 25 + 1 = 82.
        const int64_t drawLeft = left + referenceMulDiv(span, c.undo + c.display, c.total);
        EXPECT_EQ(bar.drawing,
                  (SetupRect{clip(drawLeft), top,
                             clip(drawLeft + referenceMulDiv(span, c.drawing, c.total)), bottom}));
    }
}

TEST(SetupUsageBar, DrawnOnAnImageInTheFourColours) {
    // 64 MiB installed: the default undo of 16 MiB takes a quarter of the scaled width.
    setupHooks().totalMemory = [] { return int64_t(64) << 20; };
    CZudRegist record = setupRecord();
    CSetupMemDlg page(record);
    const QImage image = page.usageBarImage(160, 40);
    // This test has no fixture to clean up after it, so the hooks are put back by hand as soon as
    // the image is drawn.
    setupHooks() = SetupHooks{};
    const SetupUsageBar bar = setupUsageBar(160, 40, page.totalKb(), 16384, 5120, 8192);
    // Samples lie 2 pixels inside each bar to clear the black outline, which the next check reads
    // at the corner itself.
    EXPECT_EQ(image.pixel(bar.installed.left + 2, bar.installed.top + 2), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(bar.installed.left, bar.installed.top), qRgb(0, 0, 0)) << "outline";
    EXPECT_EQ(image.pixel(bar.undo.left + 2, bar.undo.top + 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(bar.drawing.left + 2, bar.drawing.top + 2), qRgb(0, 255, 0));
    // Pixel (0, 0) lies in the margin outside the bars, so it supplies the face colour without
    // fixing a value that depends on the palette.
    EXPECT_EQ(image.pixel(bar.installed.right + 1, bar.installed.top + 2), image.pixel(0, 0))
        << "the face colour beyond";
}

TEST(SetupCursorPictures, FortyEightSquareForEveryPreview) {
    for (int id : {665, 666, 667, 2962, 2963}) {
        const QImage image = setupCursorPicture(id);
        EXPECT_EQ(image.size(), QSize(48, 48)) << id;
    }
    // An id without a picture gives a null image, not an empty square.
    EXPECT_TRUE(setupCursorPicture(1).isNull());
    EXPECT_NE(setupCursorPicture(665), setupCursorPicture(666)) << "the size outline shows";
}

}  // namespace
