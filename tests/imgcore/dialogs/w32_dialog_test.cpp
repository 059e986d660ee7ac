/*
 * Checks how W32Dialog turns a template into Qt widgets and brings their signals back as
 * Win32-style calls. ProbeDialog overrides the handlers and records what arrives; the tests then
 * click, post, send, paint or destroy and compare the record. The template must be registered
 * before create, which the fixture does. Window lifetime is tested from both sides, since either
 * the dialog object or the parent widget may go first.
 */
#include "imgcore/dialogs/w32_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <vector>

#include "imgcore/dialogs/dialog_widget.h"
#include "qt_app.h"

namespace {

// One control for each kind of notification under test, with ids that the expected commands
// repeat. The second edit and the hidden label take no part in them.
const DialogControl kProbeControls[] = {
    {CtlKind::Button, 10, 4, 4, 40, 14, "Go"},
    {CtlKind::Check, 11, 4, 20, 40, 10, "Check"},
    {CtlKind::Combo, 12, 4, 34, 60, 40, nullptr},
    {CtlKind::Edit, 13, 4, 50, 40, 12, "7"},
    {CtlKind::Edit, 14, 50, 50, 40, 12, ""},
    {CtlKind::OwnerCombo, 15, 4, 66, 80, 60, nullptr},
    {CtlKind::Label, -1, 70, 4, 40, 8, "label", CTL_HIDDEN},
};
const DialogTemplate kProbeTemplate{"IDD_TEST_PROBE", 120, 90, kProbeControls};

struct Command {
    int id, code;
    // The defaulted comparison lets whole vectors of commands be compared, so order and number
    // count too.
    bool operator==(const Command&) const = default;
};

// Records each handler call in plain fields, which the tests read once the action is over.
class ProbeDialog : public W32Dialog {
  public:
    int onInitDialog(HWND, LPARAM l) override {
        initParam = l;
        return 1;
    }
    void onDestroy() override { ++destroyed; }
    void onCommand(int id, HWND, int code) override { commands.push_back({id, code}); }
    LRESULT onUserMessage(uint32_t m, WPARAM w, LPARAM) override {
        users.push_back(m);
        // Doubling makes the handler's answer recognisable: 21 sent must come back as 42.
        return static_cast<LRESULT>(w) * 2;
    }
    void onDrawItem(DRAWITEMSTRUCT* di) override {
        ++draws;
        // A copy is kept because the structure belongs to the caller.
        lastDraw = *di;
        di->hDC->fillRect(
            QRect(di->rcItem.left, di->rcItem.top, di->rcItem.width(), di->rcItem.height()),
            Qt::yellow);
    }
    LPARAM initParam = 0;
    int destroyed = 0, draws = 0;
    std::vector<Command> commands;
    std::vector<uint32_t> users;
    DRAWITEMSTRUCT lastDraw;
};

// Looks the control up through the window, so the dialog must have been created.
QWidget* probeControl(const W32Dialog& d, int id) {
    return widgetOf(W32Window(d.window()).getDlgItem(id));
}

}  // namespace

class W32DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { registerDialogTemplate(&kProbeTemplate); }
    QApplication& app = testApp();  // before any widget
    QWidget parent;
};

TEST_F(W32DialogTest, UnknownTemplateMakesNoWindow) {
    ProbeDialog d;
    EXPECT_FALSE(d.create(handleOf(&parent), "IDD_0_NO_SUCH_PANEL"));
    EXPECT_EQ(d.window(), nullptr);
    // With no window there is nothing to destroy, and the call answers 0.
    EXPECT_EQ(d.destroyWindow(), 0);
}

TEST_F(W32DialogTest, ControlsReportTheirNotifications) {
    ProbeDialog d;
    ASSERT_TRUE(d.create(handleOf(&parent), "IDD_TEST_PROBE"));
    // Without an explicit parameter, create passes the dialog's own address to onInitDialog.
    EXPECT_EQ(d.initParam, reinterpret_cast<LPARAM>(&d));
    ASSERT_NE(probeControl(d, 10), nullptr);
    // The parent is never shown, so isVisible would be false; isVisibleTo asks only whether the
    // edit itself is hidden.
    EXPECT_TRUE(probeControl(d, 13)->isVisibleTo(&parent));

    QTest::mouseClick(static_cast<QWidget*>(probeControl(d, 10)), Qt::LeftButton);
    static_cast<QCheckBox*>(probeControl(d, 11))->click();
    auto* combo = static_cast<QComboBox*>(probeControl(d, 12));
    combo->addItems({"a", "b"});
    // Emitted by hand to stand for the user's pick. Adding the items has already made "a" current,
    // and that must not be reported: just one CBN_SELCHANGE is expected.
    emit combo->activated(1);
    // An edit losing the focus (offscreen windows never become active, so it is sent).
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(probeControl(d, 13), &focusOut);
    const std::vector<Command> want = {
        {10, BN_CLICKED}, {11, BN_CLICKED}, {12, CBN_SELCHANGE}, {13, EN_KILLFOCUS}};
    EXPECT_EQ(d.commands, want);
    // The window part is refreshed before each message.
    EXPECT_EQ(d.hwnd, d.window());
}

TEST_F(W32DialogTest, UserMessagesArePostedOrSent) {
    ProbeDialog d;
    ASSERT_TRUE(d.create(handleOf(&parent), "IDD_TEST_PROBE"));
    d.postMessage(WM_USER + 100, 3, 0);
    EXPECT_TRUE(d.users.empty());  // not before the event loop runs
    QApplication::processEvents();
    EXPECT_EQ(d.users, std::vector<uint32_t>{WM_USER + 100});
    // A sent message runs at once and hands back the handler's result.
    EXPECT_EQ(sendDlgMessage(d.window(), WM_USER + 1000, 21, 0), 42);
    // Above the range it is no user message.
    EXPECT_EQ(d.sendMessage(WM_USER + 1001, 5, 0), 0);
    // Two messages were recorded, so WM_USER + 1001 never reached onUserMessage, while WM_USER +
    // 1000 is still in range.
    EXPECT_EQ(d.users.size(), 2u);
}

// Covers three orders of ending: the owner destroys the window, the parent takes it along, or the
// dialog object goes before its window.
TEST_F(W32DialogTest, DestroyRunsOnceWhetherByTheOwnerOrTheParent) {
    ProbeDialog a;
    ASSERT_TRUE(a.create(handleOf(&parent), "IDD_TEST_PROBE"));
    EXPECT_EQ(a.destroyWindow(), 1);
    EXPECT_EQ(a.destroyWindow(), 0);
    EXPECT_EQ(a.destroyed, 1);

    ProbeDialog b;
    {
        // Leaving the block deletes p2 and with it the child window. onDestroy must run once and
        // the handle become null, or the later destroyWindow would reach a deleted widget.
        QWidget p2;
        ASSERT_TRUE(b.create(handleOf(&p2), "IDD_TEST_PROBE"));
    }
    EXPECT_EQ(b.destroyed, 1);
    EXPECT_EQ(b.window(), nullptr);
    EXPECT_EQ(b.destroyWindow(), 0);

    // A dialog object that goes first leaves a window that no longer calls it.
    auto c = std::make_unique<ProbeDialog>();
    ASSERT_TRUE(c->create(handleOf(&parent), "IDD_TEST_PROBE"));
    HWND w = c->window();
    c.reset();
    // The window outlived its dialog under the parent. Deleting it now would crash if it still
    // called the freed object.
    delete widgetOf(w);
}

TEST_F(W32DialogTest, OwnerDrawnComboGetsEvenItemsPaintedByTheDialog) {
    ProbeDialog d;
    ASSERT_TRUE(d.create(handleOf(&parent), "IDD_TEST_PROBE"));
    auto* combo = static_cast<OwnerDrawCombo*>(probeControl(d, 15));
    const int h = combo->itemHeight();
    EXPECT_GT(h, 0);
    EXPECT_EQ(h % 2, 0);
    // 10 vertical dialog units in the dialog's own font, made even.
    const QFontMetrics fm(widgetOf(d.window())->font());
    // Works in hundredths to round to the nearest pixel and then drops the lowest bit. A font
    // height of 17 gives 2125, plus 50 is 2175, so 21, made even 20.
    EXPECT_EQ(h, ((fm.height() * 10 * 100 / 8 + 50) / 100) & ~1);
    // The number stored with the item must arrive as itemData when the item is drawn.
    combo->addItem("x", QVariant::fromValue<quintptr>(77));
    combo->setCurrentIndex(0);
    saveGrab(widgetOf(d.window()), "owner_drawn_combo");  // paints the closed field
    EXPECT_GE(d.draws, 1);
    EXPECT_EQ(d.lastDraw.CtlID, 15u);
    EXPECT_EQ(d.lastDraw.itemID, 0u);
    EXPECT_EQ(d.lastDraw.itemData, 77u);
    // This flag marks the closed field, as opposed to a row of the open list.
    EXPECT_TRUE(d.lastDraw.itemState & ODS_COMBOBOXEDIT);
}
