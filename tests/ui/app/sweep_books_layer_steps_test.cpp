// The layer book's commands in the running program while a recorder records, chosen from the
// book's menu as a user does: each item is enabled as the book's rows allow, makes one undo step
// that marks the document changed and comes back with undo and redo, and is recorded with its
// code; the recorder played on a second copy of the picture builds the same stack of layers.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/pinsel/drafter.h"
#include "engine/stroke/drafter/drafter.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/sweep_books_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/controls/menu_button.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace sweep_books_layer_steps_test {

namespace fs = std::filesystem;

QAction* itemOf(QMenu& menu, uint32_t command) {
    for (QAction* a : menu.findChildren<QAction*>())
        if (platform::controlIdOf(*a) == static_cast<int>(command)) return a;
    return nullptr;
}

size_t layersOf(CZudDoc& doc) {
    return static_cast<size_t>(doc.state.image->childCount());
}

class LayerSteps : public sweepbooks::BookStepsTest {
  protected:
    fs::path picture(const std::string& name) { return plainPicture(name, qRgb(30, 160, 90)); }
    static UZudEleLayer* layerBook() { return bookAt<UZudEleLayer>(kLayerBookTab); }
    static bool choose(UZudEleLayer& book, uint32_t command) {
        return chooseFromMenuButton(book, command);
    }
};

TEST_F(LayerSteps, EachMenuItemIsOneUndoStepRecordedAndPlaysBackToTheSameLayers) {
    using namespace layermenu;
    const fs::path a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleLayer* layers = layerBook();
    UZudEleMacro* recorders = recorderBook();
    ASSERT_TRUE(layers && recorders);
    ASSERT_EQ(layersOf(*doc), 1u);

    {
        // One plain layer: nothing to cut, delete, merge or paste yet.
        std::unique_ptr<QMenu> menu = layers->buildMenu(false);
        for (uint32_t greyed : {kCut, kDelete, layermenu::kPaste, kMergeVisible, kMergeDown,
                                kUngroup, kMergeFolder, kDeleteHidden}) {
            QAction* item = itemOf(*menu, greyed);
            ASSERT_TRUE(item) << greyed;
            EXPECT_FALSE(item->isEnabled()) << greyed;
        }
    }

    ASSERT_EQ(recorders->runCommand(kMacroNewRecorder), 1);
    MacroBookList& list = recorders->rows().list();
    CMacro& recorder = *list.recorders.back();

    struct Case {
        uint32_t command;
        size_t layersAfter;
    };
    // Each on the stack the one before left; the counts follow the commands' rules.
    const std::vector<Case> cases = {
        {kNewTransparent, 2}, {kNewBackground, 3}, {kNewFolder, 4}, {kFirstAdjustment, 5},
        {kDuplicate, 6},      {kDelete, 5},        {kCut, 4},       {layermenu::kPaste, 5},
        {kMoveTop, 5},        {kMergeVisible, 1},  {kNewText, 2},   {kFlatten, 1},
    };
    std::vector<size_t> counts;
    size_t before = layersOf(*doc);
    for (const Case& c : cases) {
        const std::string why = std::to_string(c.command);
        const int steps = doc->state.undo.undoCount();
        ASSERT_TRUE(choose(*layers, c.command)) << why << " is offered";
        EXPECT_EQ(layersOf(*doc), c.layersAfter) << why;
        EXPECT_EQ(doc->state.undo.undoCount(), steps + 1) << why << ": one undo step";
        EXPECT_TRUE(doc->IsModified()) << why;
        ASSERT_TRUE(frame.routeCommand(kEditUndo)) << why;
        EXPECT_EQ(layersOf(*doc), before) << why << " undone";
        ASSERT_TRUE(frame.routeCommand(kEditRedo)) << why;
        EXPECT_EQ(layersOf(*doc), c.layersAfter) << why << " redone";
        counts.push_back(layersOf(*doc));
        before = c.layersAfter;
    }
    recorders->rows().stopRecording();

    std::vector<int32_t> codes, want;
    for (const auto& step : recorder.steps) codes.push_back(step->command()->getCode());
    for (const Case& c : cases) want.push_back(codeOf(c.command));
    EXPECT_EQ(codes, want);

    ASSERT_TRUE(app->OpenDocumentFile(b.string().c_str()));
    CZudDoc* other = documentAt(b);
    ASSERT_TRUE(other);
    list.current = {static_cast<int32_t>(list.recorders.size()) - 1, -1};
    EXPECT_EQ(recorders->rows().playRecorder(false, false), 1);
    EXPECT_EQ(layersOf(*other), cases.back().layersAfter);
    EXPECT_EQ(layersOf(*doc), cases.back().layersAfter) << "the first document is left alone";
    EXPECT_TRUE(other->IsModified());
    EXPECT_EQ(other->state.undo.undoCount(), static_cast<int>(cases.size()));
}

// A layer that undo or redo brings back is current again when it was current as it left: the
// layer added (at the top, appended, and below the top, inserted) and redone, and the layer
// deleted and undone. Its undo leaves the layer below current, as the removal does.
TEST_F(LayerSteps, ALayerBroughtBackByUndoOrRedoIsCurrentAgain) {
    using namespace layermenu;
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleLayer* layers = layerBook();
    ASSERT_TRUE(layers);
    CEleLayerView& rows = layers->rows();
    const auto settle = [&] {
        QApplication::processEvents();
        app->runIdleNow();
        QApplication::processEvents();
    };
    struct Case {
        const char* why;
        int32_t currentBefore;  // the row made current first
        uint32_t command;
        uint32_t back;  // the step that brings the layer back: redo, or undo after the command
    };
    const Case cases[] = {
        {"a layer added at the top, redone", 0, kNewTransparent, kEditRedo},
        {"a layer added below the top, redone", 0, kNewTransparent, kEditRedo},
        {"the current layer deleted, undone", 1, kDelete, kEditUndo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        rows.selectRow(c.currentBefore);
        settle();
        ASSERT_EQ(rows.currentIndex(), c.currentBefore);
        JQ::FBitmap* const below = doc->state.image->child(std::max(c.currentBefore - 1, 0));
        JQ::FBitmap* layer = rows.currentLayer();
        ASSERT_TRUE(choose(*layers, c.command));
        settle();
        if (c.back == kEditRedo) {
            layer = rows.currentLayer();  // the layer added is current
            const int32_t added = rows.currentIndex();
            ASSERT_TRUE(frame.routeCommand(kEditUndo));
            settle();
            EXPECT_EQ(rows.currentIndex(), added - 1) << "undone, the layer below is current";
        } else {
            EXPECT_EQ(rows.currentLayer(), below) << "deleted, the layer below is current";
        }
        ASSERT_TRUE(frame.routeCommand(c.back));
        settle();
        EXPECT_EQ(rows.currentLayer(), layer);
        EXPECT_EQ(doc->state.image->child(doc->state.currentLayer), layer)
            << "the document's current layer is the book's";
    }
}

// A drag of the current row's opacity slider gives the keys back to the document view, wherever
// the click put the focus in the book, so the view's keys work again at once.
TEST_F(LayerSteps, AfterAnOpacityDragTheViewHasTheKeys) {
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleLayer* layers = layerBook();
    ASSERT_TRUE(layers);
    QWidget* view = frame.GetActiveView();
    ASSERT_TRUE(view);
    QWidget* slider = nullptr;
    for (QWidget* w : layers->findChildren<QWidget*>())
        if (platform::controlIdOf(*w) == 1811 && w->isVisible()) slider = w;
    ASSERT_TRUE(slider) << "the current row shows its opacity slider";
    QApplication::setActiveWindow(&frame);
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(appuitest::pumpUntil([view] { return view->hasFocus(); }));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 4, y));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, y));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, y));
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == view || (focus && view->isAncestorOf(focus)))
        << "the keys are with " << (focus ? focus->metaObject()->className() : "nobody");
}

// The book lives in the command panel, a window of its own: a drag there gives the keys back to
// the document's window, not only to a view inside a window that no longer has the keyboard.
TEST_F(LayerSteps, AfterAnOpacityDragThePanelGivesTheFrameTheKeys) {
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleLayer* layers = layerBook();
    ASSERT_TRUE(layers);
    QWidget* view = frame.GetActiveView();
    ASSERT_TRUE(view);
    QWidget* slider = nullptr;
    for (QWidget* w : layers->findChildren<QWidget*>())
        if (platform::controlIdOf(*w) == 1811 && w->isVisible()) slider = w;
    ASSERT_TRUE(slider);
    QWidget* panel = slider->window();
    ASSERT_NE(panel, &frame) << "the books live in a window of their own";
    panel->activateWindow();
    ASSERT_TRUE(appuitest::pumpUntil([panel] { return QApplication::activeWindow() == panel; }));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 4, y));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, y));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, y));
    EXPECT_TRUE(appuitest::pumpUntil([&frame] { return QApplication::activeWindow() == &frame; }))
        << "the active window is " << QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == view || (focus && view->isAncestorOf(focus)))
        << "the keys are with " << (focus ? focus->metaObject()->className() : "nobody");
}

// Shift pressed in the view and let go while another program had the keyboard: the next key in
// the view reads Shift as it is, so the arrow keys step by one pixel again, not by ten.
TEST_F(LayerSteps, AShiftLetGoElsewhereIsNotHeldAtTheNextKey) {
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    QWidget* view = frame.GetActiveView();
    ASSERT_TRUE(view);
    QApplication::setActiveWindow(&frame);
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(appuitest::pumpUntil([view] { return view->hasFocus(); }));
    QTest::keyPress(view, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(getPinsel().modifiers & JQ::Pinsel::modShift);
    QTest::keyPress(view, Qt::Key_Right, Qt::NoModifier);
    EXPECT_FALSE(getPinsel().modifiers & JQ::Pinsel::modShift) << "Shift still counted as held";
    QTest::keyRelease(view, Qt::Key_Right, Qt::NoModifier);
    QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(getPinsel().modifiers & JQ::Pinsel::modControl) << "a held Ctrl still counts";
    QTest::keyRelease(view, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyRelease(view, Qt::Key_Control, Qt::NoModifier);
}

// The path tools keep Shift and Ctrl of their own: a mouse event in the view tells them what is
// held now, so a Shift let go over the books does not square the next rectangle path, and one
// pressed elsewhere counts at once.
TEST_F(LayerSteps, ThePathToolsTakeShiftAndCtrlFromEachMouseEvent) {
    const fs::path a = picture("a.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    QWidget* view = frame.GetActiveView();
    ASSERT_TRUE(view);
    auto* paths = dynamic_cast<JQ::FStroke::Drafter*>(getPinsel().drafter.get());
    ASSERT_TRUE(paths) << "the program's engine has a path drafter";
    const auto move = [view](Qt::KeyboardModifiers mods) {
        const QPointF at(20, 20);
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          mods);
        QApplication::sendEvent(view, &event);
    };
    paths->modifiers = JQ::FStroke::Drafter::modShift | JQ::FStroke::Drafter::modControl;
    move(Qt::NoModifier);
    EXPECT_EQ(paths->modifiers, 0) << "let go elsewhere: no longer held";
    move(Qt::ShiftModifier);
    EXPECT_EQ(paths->modifiers, JQ::FStroke::Drafter::modShift) << "pressed elsewhere: held";
    move(Qt::ControlModifier);
    EXPECT_EQ(paths->modifiers, JQ::FStroke::Drafter::modControl);
}

// A view that opens while a path tool is current shows the paths at once, as one that was open
// when the tool was chosen: the path tool and a picture opened with it at start-up, or later.
TEST_F(LayerSteps, AViewOpenedWithThePathToolCurrentShowsThePaths) {
    const fs::path a = picture("a.png");
    const fs::path b = picture("b.png");
    ASSERT_TRUE(startProgram());
    getCommandPanel().selectTool(2616);
    stop();
    ASSERT_TRUE(startProgram({a.string()}));
    auto* first = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->cache.pathOverlay()) << "the path tool came back at start-up";
    ASSERT_NE(app->OpenDocumentFile(b.string().c_str()), nullptr);
    auto* second = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
    ASSERT_TRUE(second && second != first);
    EXPECT_TRUE(second->cache.pathOverlay()) << "a picture opened with the path tool current";
}

}  // namespace sweep_books_layer_steps_test
