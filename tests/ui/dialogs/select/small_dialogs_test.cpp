// The selection, fill, edge and zoom dialogs driven offscreen: the ranges their fields refuse
// (numbers as the menus' dialogs state them) and the controls that follow each other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRadioButton>

#include "tests/ui/dialogs/form/dialog_driver.h"
#include "ui/dialogs/edit/edit_paint_dlgs.h"
#include "ui/dialogs/select/select_amount_dlgs.h"
#include "ui/dialogs/select/select_mat_dlg.h"
#include "ui/dialogs/view/zoom_custom_dlg.h"

namespace {

// Types one value into a fresh dialog, presses OK and tells whether the dialog closed confirmed.
// All other fields keep their opening values, so the result depends on the typed one.
template <class Dialog>
bool smallDialogTakes(int id, const char* typed, std::vector<QString>* messages = nullptr) {
    DialogDriver<Dialog> d;
    d.type(id, typed);
    const bool taken = d.ok();
    // Copied out here because the driver, and its list with it, ends with this function.
    if (messages) *messages = d.messages;
    return taken;
}

// The rows stand on both sides of a limit where they can: 100 is taken and 101 refused, 16 taken
// and 17 refused, 5 taken and 4 refused. The edge dialog takes 0 in either field while the other
// keeps its opening value.
TEST(SelectionDialogs, RangesOfTheirFields) {
    struct Case {
        // One pointer type fits the helper for every dialog. Default arguments do not carry over
        // to a pointer, so the call below passes all three.
        bool (*take)(int, const char*, std::vector<QString>*);
        int id;
        const char* typed;
        bool want;
    } const cases[] = {
        {smallDialogTakes<CSelectShadeOff>, CSelectShadeOff::kRadius, "0", false},
        {smallDialogTakes<CSelectShadeOff>, CSelectShadeOff::kRadius, "101", false},
        {smallDialogTakes<CSelectShadeOff>, CSelectShadeOff::kRadius, "1", true},
        {smallDialogTakes<CSelectShadeOff>, CSelectShadeOff::kRadius, "100", true},
        {smallDialogTakes<CSelectEdgeDlg>, CSelectEdgeDlg::kOuter, "0", true},
        {smallDialogTakes<CSelectEdgeDlg>, CSelectEdgeDlg::kInner, "0", true},
        {smallDialogTakes<CSelectExtendDlg2>, CSelectExtendDlg::kAmount, "17", false},
        {smallDialogTakes<CEditDrawEdgeDlg>, CEditDrawEdgeDlg::kWidth, "17", false},
        {smallDialogTakes<CEditDrawEdgeDlg>, CEditDrawEdgeDlg::kWidth, "0", false},
        {smallDialogTakes<CEditDrawEdgeDlg>, CEditDrawEdgeDlg::kWidth, "16", true},
        {smallDialogTakes<CZoomCustomDlg>, CZoomCustomDlg::kPercent, "4", false},
        {smallDialogTakes<CZoomCustomDlg>, CZoomCustomDlg::kPercent, "1601", false},
        {smallDialogTakes<CZoomCustomDlg>, CZoomCustomDlg::kPercent, "5", true},
    };
    for (const Case& c : cases) {
        std::vector<QString> messages;
        EXPECT_EQ(c.take(c.id, c.typed, &messages), c.want) << c.id << " " << c.typed;
        // A message and a refusal go together: a taken value must show none, a refused one at
        // least one.
        EXPECT_EQ(messages.empty(), c.want) << c.id << " " << c.typed;
        // A failed EXPECT does not stop the test, so the list is checked again before its first
        // entry is read.
        if (!c.want && !messages.empty()) {
            // Just this ending is compared; the text before it is left open, since the limits
            // differ between the dialogs.
            EXPECT_TRUE(messages[0].contains(QStringLiteral("までの整数を入力してください。")))
                << messages[0].toStdString();
        }
    }
}

// The widget that has the focus once the dialog is the active window, and the ids the Tab key
// then visits, up to the first one seen again.
template <class Dialog>
std::pair<QWidget*, std::vector<int>> openingFocus(DialogDriver<Dialog>& d) {
    d.dialog.activateWindow();
    // The focus widget is known to the application only for its active window, so the dialog is
    // made active and the pending events are handled before the focus is read.
    QApplication::setActiveWindow(&d.dialog);
    QApplication::processEvents();
    QWidget* first = QApplication::focusWidget();
    std::vector<int> ids;
    // Each round notes the widget and presses Tab on it. The walk ends when nothing has the focus,
    // when it is back at the first widget, or after 21 ids, which stops a cycle that never returns
    // to the first.
    for (QWidget* w = first; w;) {
        // A widget whose name is not a number is noted as 0, so a stray stop shows up in the
        // comparison.
        ids.push_back(w->objectName().toInt());
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == first || ids.size() > 20) break;
    }
    return {first, ids};
}

// The amount dialogs open with the amount selected for typing over, and Tab goes through the
// fields before OK and Cancel.
TEST(SelectionDialogs, TheFirstFieldOpensWithTheFocusAndItsTextSelected) {
    {
        DialogDriver<CSelectExtendDlg2> d;
        const auto [first, ids] = openingFocus(d);
        ASSERT_EQ(first, d.item<QLineEdit>(CSelectExtendDlg::kAmount));
        // The list holds one full round: from Cancel the next Tab leads back to the amount, which
        // is not noted twice.
        EXPECT_EQ(ids, (std::vector<int>{CSelectExtendDlg::kAmount, 1, 2}));
    }
    {
        // A new dialog is needed, because the Tab round above has already moved the focus away
        // from the field and back.
        DialogDriver<CSelectExtendDlg2> d;
        auto* field = d.item<QLineEdit>(CSelectExtendDlg::kAmount);
        d.dialog.activateWindow();
        QApplication::setActiveWindow(&d.dialog);
        QApplication::processEvents();
        EXPECT_TRUE(field->hasSelectedText() && field->selectedText() == field->text());
        // The key goes to whatever has the focus, not to the field directly, so the text changes
        // only if the field really holds it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // Without the selection the 7 would be added to the opening number instead of replacing
        // it.
        EXPECT_EQ(field->text(), QStringLiteral("7")) << "typed over";
    }
    {
        DialogDriver<CSelectEdgeDlg> d;
        const auto [first, ids] = openingFocus(d);
        EXPECT_EQ(ids, (std::vector<int>{CSelectEdgeDlg::kOuter, CSelectEdgeDlg::kInner, 1, 2}));
    }
}

TEST(SelectionDialogs, MattingFringeEnablesItsControls) {
    SelectMatDlgParams p;
    // Mode 2 opens the dialog with the fringe button checked, so its controls must be enabled
    // before anything is clicked.
    p.mode = 2;
    DialogDriver<CSelectMatDlg> d(p);
    EXPECT_TRUE(d.item<QRadioButton>(CSelectMatDlg::kFringe)->isChecked());
    EXPECT_TRUE(d.item(CSelectMatDlg::kWidth)->isEnabled());
    EXPECT_TRUE(d.item(CSelectMatDlg::kTarget)->isEnabled());
    d.type(CSelectMatDlg::kWidth, "65");
    // A width of 65 is refused and the dialog stays open, which lets the next click work on the
    // same dialog.
    EXPECT_FALSE(d.ok());
    d.click(CSelectMatDlg::kWhite);
    // Choosing another mode turns the fringe controls off again, the caption of the target list
    // included.
    EXPECT_FALSE(d.item(CSelectMatDlg::kWidth)->isEnabled());
    EXPECT_FALSE(d.item(CSelectMatDlg::kTargetLabel)->isEnabled());
}

TEST(PaintDialogs, OpacityNumberHeldAndSliderFollows) {
    struct Case {
        const char* typed;
        int32_t want;
    } const cases[] = {{"150", 100}, {"-5", 0}, {"40", 40}};
    for (const Case& c : cases) {
        DialogDriver<CEditPaintDlg> d;
        d.type(CEditPaintDlg::kOpacity, c.typed);
        // The slider is read before OK, so it has to follow the typing itself, with the number
        // already held: 150 puts it at 100.
        EXPECT_EQ(d.template item<FCustomSimpleSlider>(CEditPaintDlg::kSlider)->value[0], c.want);
        // Unlike the range fields above, a number outside 0 to 100 is not refused here; OK closes
        // the dialog with the held value.
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.dialog.params.opacity, c.want) << c.typed;
    }
    DialogDriver<CEditPaintDlg> d;
    EXPECT_EQ(d.item<QComboBox>(CEditPaintDlg::kColour)->count(), 4) << "four colours always";
    // Row 15 is the sixteenth entry, so the check also fixes the order of the blend list up to
    // there.
    EXPECT_EQ(d.item<QComboBox>(CEditPaintDlg::kBlend)->itemText(15), QStringLiteral("輝度"));
}

// Both paint dialogs' opacity slider stands on the labelled row, beside its number, and no
// control of the dialog overlaps another.
template <class Dialog>
void paintOpacityRowIsLabelled(int sliderId, int editId) {
    DialogDriver<Dialog> d;
    // Lets pending layout work finish, so that the rectangles read below are the final ones.
    QApplication::processEvents();
    QWidget* slider = d.item(sliderId);
    QWidget* edit = d.item(editId);
    ASSERT_TRUE(slider && edit);
    const QLabel* label = nullptr;
    for (const QLabel* l : d.dialog.template findChildren<QLabel*>())
        if (l->text() == QStringLiteral("不透明度：")) label = l;
    ASSERT_NE(label, nullptr);
    // geometry() counts from the parent's corner, so these comparisons hold for controls with the
    // same parent.
    const QRect s = slider->geometry(), l = label->geometry(), e = edit->geometry();
    EXPECT_LE(l.right(), s.left()) << "the label stands left of the slider";
    // Two spans share a row when each starts no lower than the other ends; equal heights or tops
    // are not required.
    EXPECT_TRUE(l.top() <= s.bottom() && s.top() <= l.bottom()) << "on the slider's row";
    EXPECT_LE(s.right(), e.left()) << "the number follows the slider";
    std::vector<QWidget*> shown;
    // Direct children only: a part inside a control, such as a list's inner widgets, has
    // coordinates of its own parent and would give false overlaps.
    for (QWidget* w : d.dialog.template findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) shown.push_back(w);
    // The inner index starts after the outer one, so each pair is compared once and no control
    // with itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and "
                << shown[j]->objectName().toStdString();
}

TEST(PaintDialogs, TheOpacitySliderStandsOnItsLabelledRow) {
    paintOpacityRowIsLabelled<CEditPaintDlg>(CEditPaintDlg::kSlider, CEditPaintDlg::kOpacity);
    paintOpacityRowIsLabelled<CEditDrawEdgeDlg>(CEditDrawEdgeDlg::kSlider,
                                                CEditDrawEdgeDlg::kOpacity);
}

TEST(ZoomDialog, FixedFactorCheckedUntilTyping) {
    CZoomCustomDlgParams p;
    // 400 is one of the fixed factors, so its button, 2925, has to open checked.
    p.percent = 400;
    DialogDriver<CZoomCustomDlg> d(p);
    auto* four = d.item<QRadioButton>(2925);
    EXPECT_TRUE(four->isChecked());
    bool headed = false;  // the typed percent stands under its own heading
    for (QLabel* label : four->window()->findChildren<QLabel*>())
        headed |= label->text() == QString::fromUtf8("任意倍率");
    EXPECT_TRUE(headed);
    // Typing a percent of one's own takes the check from the fixed factor.
    d.type(CZoomCustomDlg::kPercent, "250");
    EXPECT_FALSE(four->isChecked());
    // The button writes 50 into the same field, yet keeps its check: a text set by the dialog must
    // not count as typing.
    d.click(2928);
    EXPECT_EQ(d.text(CZoomCustomDlg::kPercent), "50");
    EXPECT_TRUE(d.item<QRadioButton>(2928)->isChecked());
}

}  // namespace
