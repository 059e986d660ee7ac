// Moving the command panel with the pointer: only a press on its caption band that then drags
// moves it; a press on a box's empty spot, a click, or a stir of a pixel or two leaves it where
// it is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <optional>
#include <vector>

#include "app/env/dialog_data.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tool_box_rig.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/panel/window/panel_layout.h"

namespace {

struct DraggedPanel {
    DraggedPanel() {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        wnd = std::make_unique<CCommandPanelWnd>(engine, preferences, &store);
        wnd->setDesktopSource([] { return QRect(0, 0, 1000, 800); });
        wnd->setBooksBar(&bar, [](bool) {});
    }
    bool show() {
        if (!wnd->createBoxes(&owner)) return false;
        wnd->move(300, 100);
        wnd->show();
        return QTest::qWaitForWindowExposed(wnd.get());
    }
    tool_box_test::FakeEngine engine;
    JQ::CommandPanelPreferences preferences;
    DialogDataList store;
    QWidget owner;
    QDockWidget bar;
    std::unique_ptr<CCommandPanelWnd> wnd;
};

// A spot of the widget where none of its controls lies: a press there is passed up to the panel.
std::optional<QPoint> emptySpot(QWidget& box) {
    for (int y = 2; y < box.height() - 2; y += 3)
        for (int x = 2; x < box.width() - 2; x += 3)
            if (!box.childAt(x, y)) return QPoint(x, y);
    return std::nullopt;
}

}  // namespace

TEST(CommandPanelDrag, PressesOnTheBoxesEmptySpotsNeverMoveThePanel) {
    DraggedPanel p;
    ASSERT_TRUE(p.show());
    CCommandPanelWnd& w = *p.wnd;
    const QPoint start = w.pos();
    for (int index = 0; index < 5; ++index) {
        QWidget* box = w.box(index);
        ASSERT_NE(box, nullptr);
        if (!box->isVisible() || box->window() != &w) continue;
        const std::optional<QPoint> spot = emptySpot(*box);
        if (!spot) continue;
        SCOPED_TRACE(index);
        // Held and dragged well past any drag threshold.
        QTest::mousePress(box, Qt::LeftButton, {}, *spot);
        QTest::mouseMove(box, *spot + QPoint(10, 8));
        QTest::mouseMove(box, *spot + QPoint(60, 45));
        EXPECT_EQ(w.pos(), start);
        QTest::mouseRelease(box, Qt::LeftButton, {}, *spot + QPoint(60, 45));
        // A quick click, then the pointer goes on without a button.
        QTest::mouseClick(box, Qt::LeftButton, {}, *spot);
        QTest::mouseMove(box, *spot + QPoint(-40, 30));
        EXPECT_EQ(w.pos(), start);
    }
}

TEST(CommandPanelDrag, TheCaptionMovesThePanelOnlyOnceItIsDragged) {
    DraggedPanel p;
    ASSERT_TRUE(p.show());
    CCommandPanelWnd& w = *p.wnd;
    const QPoint start = w.pos();
    const QPoint grip(40, kPanelCaptionHeight / 2);
    ASSERT_EQ(w.childAt(grip), nullptr) << "the caption band is the panel's own";

    // A click on the caption, and a press that stirs a single pixel: no move.
    QTest::mouseClick(&w, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&w, grip + QPoint(50, 50));
    EXPECT_EQ(w.pos(), start);
    QTest::mousePress(&w, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&w, grip + QPoint(1, 0));
    EXPECT_EQ(w.pos(), start);

    // Dragged on: the panel follows the pointer from where it was pressed.
    const QPoint far(QApplication::startDragDistance() + 30, 20);
    QTest::mouseMove(&w, grip + far);
    EXPECT_EQ(w.pos(), start + far);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, w.mapFromGlobal(start + grip + far));
    const QPoint dropped = w.pos();
    QTest::mouseMove(&w, grip + QPoint(70, 70));
    EXPECT_EQ(w.pos(), dropped) << "released, the panel stays";
}
