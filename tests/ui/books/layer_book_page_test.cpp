// The layer page offscreen: rows in stack order, the boxes, clicks, drags and drops, folders,
// the in-row fields and the blend menu, removals, the scroll bar, thumbnails, and the drawing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/pinsel/engine.h"
#include "platform/controls/control_id.h"
#include "platform/host/drop_down_lists.h"
#include "tests/ui/books/layer_page_rig.h"
#include "ui/books/layer/layer_edit_boxes.h"
#include "ui/books/layer/layer_rows.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/controls/menu_button.h"
#include "ui/controls/rop_button.h"
#include "ui/controls/slider_custom_simple_docked.h"

namespace {

// Delivers the event at once through sendEvent, so its effects are there when the call returns. As
// in Qt, button is the one that caused the event and held the state after it: a press holds the
// left button, a release none, and a move has no button of its own.
void sendMouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}
void press(QWidget& w, QPoint p) {
    sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void moveHeld(QWidget& w, QPoint p) {
    sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void release(QWidget& w, QPoint p) {
    sendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
void click(QWidget& w, QPoint p) {
    press(w, p);
    release(w, p);
}
// Sends press, release, double-click, release, the order Qt uses: the second press arrives as the
// double-click event, so the first click takes its full effect before it.
void doubleClick(QWidget& w, QPoint p) {
    click(w, p);
    sendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    release(w, p);
}
// A point in the text area of visible row r (off the cell column and the thumbnail).
QPoint rowPoint(int r) {
    // kRowHeight is 37 in the tests' own numbers, so row 2 gives (100, 84). Rows count from the
    // top of the visible list, not from the bottom of the stack as child indexes do.
    return {100, r * layerrows::kRowHeight + 10};
}

// The rig's document brings layer A, and B and C go on top of it. Child indexes run from the
// bottom, rows from the top, so without scrolling row r shows child count - 1 - r: row 0 is C,
// child 2.
class LayerPage : public LayerPageRig {
  protected:
    void SetUp() override {
        LayerPageRig::SetUp();
        addLayer(data(), "B");
        addLayer(data(), "C");
    }
};

TEST_F(LayerPage, RowsListTopOfTheStackFirst) {
    showPage(260, 300);
    // The document starts on its top layer, which is the first row.
    EXPECT_EQ(rows().currentIndex(), 2);
    EXPECT_EQ(rows().nameField()->text(), "C");
    EXPECT_EQ(rows().nameField()->geometry(), QRect(59, 4, 128, 16));
    const char* const want[] = {"C", "B", "A"};
    // From the bottom up, because C is already current: starting with row 0 would click the
    // current row and prove nothing. Ending there leaves index 2 for the check after the loop.
    for (int r = 2; r >= 0; --r) {
        click(rows(), rowPoint(r));
        EXPECT_EQ(rows().currentLayer()->name.c_str(), std::string(want[r])) << "row " << r;
        EXPECT_EQ(doc->state.currentLayer, 2 - r);
        EXPECT_EQ(rows().nameField()->geometry().top(), r * 37 + 4);
    }
    // A press below the last row does nothing.
    click(rows(), rowPoint(5));
    EXPECT_EQ(rows().currentIndex(), 2);
}

TEST_F(LayerPage, EyeAndProtectionBoxes) {
    showPage(260, 300);
    JQ::FBitmap* b = data()->child(1);
    ASSERT_NE(b->opequePlane, nullptr);
    click(rows(), {8, 37 + 8});  // B's eye
    EXPECT_EQ(b->visible, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(rows().currentIndex(), 2) << "the eye does not change the current row";
    click(rows(), {8, 37 + 8});
    EXPECT_EQ(b->visible, 1);
    click(rows(), {8, 37 + 25});  // B's protection box
    EXPECT_EQ(b->opequePlane->editable, 0);
    EXPECT_FALSE(rows().dragging()) << "the protection box starts no drag";
    click(rows(), {8, 37 + 25});
    EXPECT_EQ(b->opequePlane->editable, 1);
}

TEST_F(LayerPage, ProtectionBoxOfBackgroundLayerDoesNothing) {
    // The new document's layer "A" has an opacity plane only when transparent; take it away.
    JQ::FBitmap* a = data()->child(0);
    delete a->opequePlane;
    a->opequePlane = nullptr;
    showPage(260, 300);
    click(rows(), {8, 2 * 37 + 25});
    EXPECT_EQ(a->opequePlane, nullptr);
    EXPECT_EQ(a->visible, 1);
    EXPECT_FALSE(rows().dragging());
}

TEST_F(LayerPage, VisibilityDragCarriesTheNewState) {
    addLayer(data(), "D");
    showPage(260, 300);     // rows D, C, B, A
    press(rows(), {8, 8});  // hides D
    // The pointer jumps from row 0 to y 82 in row 2 without an event on C, and C must be hidden
    // all the same: the drag covers the rows between two moves.
    moveHeld(rows(), {8, 2 * 37 + 8});
    moveHeld(rows(), {8, 2 * 37 + 30});  // the lower box: no change
    release(rows(), {8, 2 * 37 + 8});
    const int want[] = {1, 0, 0, 0};  // A stays: the drag stopped on B
    for (int i = 0; i < 4; ++i) EXPECT_EQ(data()->child(i)->visible, want[i]) << i;
    EXPECT_FALSE(rows().dragging());
}

TEST_F(LayerPage, ClickOnHiddenRowShowsAndSelectsIt) {
    data()->child(0)->setVisible(false);
    showPage(260, 300);
    click(rows(), rowPoint(2));
    EXPECT_EQ(data()->child(0)->visible, 1);
    EXPECT_EQ(rows().currentIndex(), 0);
    EXPECT_GE(focusBacks, 1);
}

TEST_F(LayerPage, RowDragsMoveWithinTheFolder) {
    // The nearest row boundary decides where a drop lands. Dragging B from row 1 to y 79 is
    // nearest to 74, its own lower edge, so nothing moves; y 104 is nearest to 111, below A, and B
    // becomes child 0. want lists the layers from the bottom up.
    struct Case {
        int fromRow;
        int toY;
        std::vector<std::string> want;
        int wantCurrent;  // -1: not checked
        const char* why;
    } const cases[] = {
        {1, 37 + 5, {"A", "B", "C"}, -1, "on its own row"},
        {1, 37 - 15, {"A", "B", "C"}, -1, "on the boundary just above"},
        {1, 2 * 37 + 5, {"A", "B", "C"}, -1, "on the boundary just below"},
        {1, 2 * 37 + 30, {"B", "A", "C"}, 0, "below the row under it"},
        {0, 3 * 37 - 5, {"C", "A", "B"}, 0, "top to bottom"},
        {2, 5, {"B", "C", "A"}, 2, "bottom to top"},
        {1, 5, {"A", "C", "B"}, -1, "B over C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The fixture has already been set up once for the test body, so each case first takes
        // that down and then builds a fresh document. In the other order the new one would be torn
        // down.
        TearDown();
        SetUp();
        showPage(260, 300);
        click(rows(), rowPoint(c.fromRow));  // the dragged row is current
        press(rows(), rowPoint(c.fromRow));
        moveHeld(rows(), {100, c.toY});
        release(rows(), {100, c.toY});
        EXPECT_EQ(names(), c.want);
        if (c.wantCurrent >= 0) {
            EXPECT_EQ(rows().currentIndex(), c.wantCurrent);
        }
        EXPECT_EQ(rows().currentLayer()->name.c_str(),
                  std::string(data()->child(rows().currentIndex())->name.c_str()));
    }
}

TEST_F(LayerPage, DraggingAnotherRowKeepsTheCurrentLayer) {
    showPage(260, 300);
    click(rows(), rowPoint(1));  // B current
    // Dragging C does not make it current. Moving C to the bottom lifts B from child 1 to child 2,
    // and B stays the current layer.
    press(rows(), rowPoint(0));  // drag C
    moveHeld(rows(), {100, 3 * 37 - 5});
    release(rows(), {100, 3 * 37 - 5});
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(rows().currentLayer()->name.c_str(), std::string("B"));
}

TEST_F(LayerPage, DragIndicatorsFollowThePointer) {
    JQ::FBitmap* folder = addFolder(data(), "F");  // rows F, C, B, A
    addLayer(folder, "F0");
    showPage(260, 300);
    press(rows(), rowPoint(3));       // drag A
    // y 39 is two pixels from the boundary at 37, so the drop would go between rows; the line
    // covers y 36 to 38, centred on that boundary.
    moveHeld(rows(), {100, 37 + 2});  // near C's top: inserted above C
    EXPECT_FALSE(rows().insertionLine()->isHidden());
    EXPECT_EQ(rows().insertionLine()->geometry(), QRect(0, 36, 280, 3));
    // y 18 is the middle of F's row, away from both boundaries, which means a drop into the
    // folder: the line gives way to edges that frame the row.
    moveHeld(rows(), {100, 18});  // inside F's row: the folder frame
    EXPECT_TRUE(rows().insertionLine()->isHidden());
    EXPECT_EQ(rows().folderFrameEdge(0)->geometry(), QRect(0, -1, 280, 3));
    EXPECT_EQ(rows().folderFrameEdge(1)->geometry(), QRect(0, 36, 280, 3));
    EXPECT_EQ(rows().folderFrameEdge(3)->geometry(), QRect(276, -1, 3, 39));
    EXPECT_FALSE(rows().folderFrameEdge(3)->isHidden());
    moveHeld(rows(), {100, 3 * 37 + 10});  // back on its own row
    EXPECT_TRUE(rows().insertionLine()->isHidden());
    EXPECT_TRUE(rows().folderFrameEdge(0)->isHidden());
    release(rows(), {100, 3 * 37 + 10});
    EXPECT_EQ(data()->childCount(), 4);
}

TEST_F(LayerPage, DropIntoFolder) {
    struct Case {
        bool folderHasChild;
        bool dragCurrent;
    } const cases[] = {{true, true}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderHasChild ? "folder with a child" : "empty folder");
        TearDown();
        SetUp();
        JQ::FBitmap* folder = addFolder(data(), "F");  // rows F, C, B, A
        if (c.folderHasChild) addLayer(folder, "F0");
        showPage(260, 300);
        // Row 2 is B, the layer that gets dragged, and row 3 is A. When the current layer itself
        // leaves the shown folder, the folder it went into becomes current; otherwise A stays
        // current.
        click(rows(), rowPoint(c.dragCurrent ? 2 : 3));  // B or A current
        JQ::FBitmap* a = data()->child(0);
        press(rows(), rowPoint(2));
        moveHeld(rows(), {100, 18});
        release(rows(), {100, 18});
        EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "F"}));
        ASSERT_EQ(folder->childCount(), c.folderHasChild ? 2 : 1);
        EXPECT_STREQ(folder->child(0)->name.c_str(), "B") << "the bottom of the folder";
        EXPECT_EQ(rows().currentLayer(), c.dragCurrent ? folder : a);
    }
}

TEST_F(LayerPage, DoubleClicksOnFolders) {
    JQ::FBitmap* empty = addFolder(data(), "E");
    showPage(260, 300);
    doubleClick(rows(), {40, 18});
    EXPECT_EQ(rows().shownFolder(), data());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("ﾚｲﾔがないﾌｫﾙﾀﾞには移動できません"));

    addLayer(empty, "E0");
    addLayer(empty, "E1");
    doubleClick(rows(), {100, 18});  // off the thumbnail: stays
    EXPECT_EQ(rows().shownFolder(), data());
    doubleClick(rows(), {40, 18});
    EXPECT_EQ(rows().shownFolder(), empty);
    EXPECT_EQ(doc->state.folder, empty);
    EXPECT_EQ(rows().currentIndex(), 1) << "the top of the opened folder";
    EXPECT_EQ(rows().topRow(), 0);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LayerPage, OpacityFieldAndSlider) {
    showPage(260, 300);
    JQ::FBitmap* c = data()->child(2);
    // The typed percentage is held to 100 and scaled to 16 bits, about 655.35 a step: 250 ends at
    // 65535, 1 at 655, 50 at 32767. Text that is no number counts as 0. The slider follows in
    // percent.
    struct Case {
        const char* typed;
        uint16_t opacity;
        int slider;
    } const cases[] = {{"250", 65535, 100}, {"1", 655, 1}, {"50", 32767, 50}, {"x", 0, 0}};
    for (const Case& k : cases) {
        rows().opacityField()->setText(QString::fromUtf8(k.typed));
        EXPECT_EQ(c->opacity, k.opacity) << k.typed;
        EXPECT_EQ(rows().slider()->value[0], k.slider) << k.typed;
    }
    // The slider writes the field, which sets the layer.
    rows().slider()->value[0] = 99;
    // Storing into value is a plain assignment that tells no one, so the notice a user's drag
    // would cause is sent by hand.
    rows().slider()->sendNotify(FCustomSimpleSlider::kValueChanged);
    EXPECT_EQ(rows().opacityField()->text(), "99");
    EXPECT_EQ(c->opacity, 64880);
    // Loading another row's values changes no layer.
    data()->child(1)->setOpacity(1000);
    click(rows(), rowPoint(1));
    EXPECT_EQ(rows().opacityField()->text(), "2");
    EXPECT_EQ(data()->child(1)->opacity, 1000);
}

TEST_F(LayerPage, NameFieldRenamesAndRefillsFolderList) {
    showPage(260, 300);
    rows().nameField()->setText(QString::fromUtf8("雲"));
    EXPECT_STREQ(data()->child(2)->name.c_str(), "雲");
    EXPECT_EQ(page->folderList().itemText(page->folderList().currentIndex()),
              QString::fromUtf8("  01雲"));
}

TEST_F(LayerPage, FolderListWalksTheTree) {
    JQ::FBitmap* folder = addFolder(data(), "F");
    JQ::FBitmap* inner = addLayer(folder, "F0");
    showPage(260, 300);
    QStringList texts;
    for (int i = 0; i < page->folderList().count(); ++i) texts << page->folderList().itemText(i);
    // Top of the stack first, with a folder's layers right after it. In these texts the first
    // digit is the depth and the second is 0 for a folder, 1 for a layer.
    EXPECT_EQ(texts, (QStringList{"  00F", "  11F0", "  01C", "  01B", "  01A"}));
    EXPECT_EQ(page->folderList().currentIndex(), 0);
    // Choosing an entry opens its folder with that layer current.
    page->folderList().setCurrentIndex(1);
    // Changing a combo box's index in code does not count as a user's choice in Qt, so the page is
    // sent the selection notice directly.
    page->onNotify(UZudEleLayer::kFolderListId,
                   platform::NotifyHeader{&page->folderList(), UZudEleLayer::kFolderListId, 1});
    EXPECT_EQ(rows().shownFolder(), folder);
    EXPECT_EQ(rows().currentLayer(), inner);
}

TEST_F(LayerPage, FolderListDropsItsListBelowTheField) {
    // A folder with one layer: a list laid over the field would hide the field exactly. The
    // program's lists drop below their fields, as it sets up at start.
    installDropDownLists(*qApp);
    showPage(240, 300);
    CCustomComboBox& list = page->folderList();
    ASSERT_EQ(list.count(), 3);
    list.showPopup();
    QWidget* popup = list.view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QRect field(list.mapToGlobal(QPoint(0, 0)), list.size());
    // bottom() of a QRect is the last pixel row inside it, so the popup may share at most that one
    // row with the field. Both rectangles are in screen coordinates because the popup is a window
    // of its own.
    EXPECT_GE(popup->geometry().top(), field.bottom()) << "the list covers the field it drops from";
    EXPECT_GE(popup->geometry().height(), 3 * list.itemHeight()) << "every entry is shown";
    list.hidePopup();
}

TEST_F(LayerPage, BlendMenu) {
    showPage(260, 300);
    rows().dropBlendMenu();
    QMenu* menu = rows().blendMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "183");
    ASSERT_EQ(menu->actions().size(), 16);
    EXPECT_EQ(platform::controlIdOf(*menu->actions()[1]), 34152);
    EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("乗算"));
    // Menu position and stored mode are different numbers: entry 10 sets composeMode 6, while the
    // display keeps the position 10.
    menu->actions()[10]->trigger();     // 暗いところ
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    EXPECT_EQ(data()->child(2)->composeMode, 6);
    EXPECT_EQ(rows().blendDisplay()->rowIndex, 10);
    menu->close();

    // A folder has no blend mode: no menu, no controls for it.
    addFolder(data(), "F");
    // selectRow takes a child index, not a visible row: 3 is F, which sits in the first row.
    rows().selectRow(3);
    EXPECT_TRUE(rows().blendDisplay()->isHidden());
    EXPECT_FALSE(rows().nameField()->isHidden());
    EXPECT_EQ(rows().blendMenuIndex(rows().currentLayer()), 0);
}

TEST_F(LayerPage, RemovalsKeepTheCurrentLayer) {
    addLayer(data(), "D");  // A B C D
    showPage(260, 300);
    click(rows(), rowPoint(1));  // C, index 2
    // The notice is sent while C is still in the tree, and the current layer falls back to child 0
    // at once, with the engine's target moved along. The rows themselves wait for updateRows,
    // which clears the pending refresh.
    rows().onChildRemoved(data(), 2);
    EXPECT_EQ(rows().currentIndex(), 0);
    EXPECT_EQ(adapter().target, data()->child(0));
    EXPECT_TRUE(rows().refreshPending());
    EXPECT_TRUE(rows().updateRows(5));
    EXPECT_FALSE(rows().refreshPending());

    click(rows(), rowPoint(0));  // D, index 3
    JQ::FBitmap* d = data()->child(3);
    rows().onChildRemoved(data(), 1);
    // gone takes ownership before the layer leaves the tree; removeChild with false does not
    // delete it, or it would be freed twice. B was below D, so D drops from child 3 to 2 and
    // remains current.
    std::unique_ptr<JQ::FBitmap> gone(data()->child(1));
    data()->removeChild(1, false);
    rows().updateRows(5);
    EXPECT_EQ(rows().currentLayer(), d);
}

TEST_F(LayerPage, RemovingTheOnlyChildOpensTheParent) {
    JQ::FBitmap* folder = addFolder(data(), "F");
    addLayer(folder, "F0");
    showPage(260, 300);
    rows().openFolder(folder, nullptr);
    rows().onChildRemoved(folder, 0);
    EXPECT_EQ(rows().shownFolder(), data());
}

TEST_F(LayerPage, ScrollBarFollowsListHeight) {
    // The bar is enabled when the rows are taller than the list: 141 leaves 117 pixels, enough for
    // three rows (111) but not four (148). Its maximum is layers - 1, so even the bottom layer can
    // be scrolled to the top.
    struct Case {
        int pageHeight;  // the list is 24 pixels shorter
        int layers;
        bool enabled;
        int maximum;
    } const cases[] = {
        {324, 20, true, 19}, {324, 5, false, 0}, {141, 3, false, 0}, {141, 4, true, 3}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Starts at 3 because SetUp has already made A, B and C; fewer than three layers cannot be
        // built this way and fail the test.
        for (int i = 3; i < c.layers; ++i) addLayer(data(), "L");
        if (c.layers < 3) FAIL();
        showPage(260, c.pageHeight);
        EXPECT_EQ(page->scrollBar().isEnabled(), c.enabled) << c.layers << " in " << c.pageHeight;
        if (c.enabled) {
            EXPECT_EQ(page->scrollBar().minimum(), 0);
            EXPECT_EQ(page->scrollBar().maximum(), c.maximum);
        }
    }
}

TEST_F(LayerPage, ScrollingMovesRowsAndControls) {
    for (int i = 0; i < 7; ++i) addLayer(data(), "L");  // 10 layers
    showPage(260, 141);
    page->scrollBar().setValue(2);
    EXPECT_EQ(rows().topRow(), 2);
    // The current layer (index 9) is two rows above the list now.
    EXPECT_EQ(rows().nameField()->y(), -2 * 37 + 4);
    // With two rows scrolled off, the first visible row is child 9 - 2 = 7.
    click(rows(), rowPoint(0));
    EXPECT_EQ(rows().currentIndex(), 7);
}

TEST_F(LayerPage, IdleRefreshDrawsThumbnails) {
    showPage(260, 300);
    // updateRows returns true while it has work left; the cap of 10 keeps the loop from running
    // for ever should it never finish.
    int calls = 0;
    while (rows().updateRows(99) && calls < 10) ++calls;
    EXPECT_EQ(rows().iconCount(), 3u);
    EXPECT_GE(calls, 1);
    EXPECT_LT(calls, 10) << "the refresh comes to rest";
    EXPECT_FALSE(rows().updateRows(5));
    page->setDocument(nullptr);
    EXPECT_EQ(rows().iconCount(), 0u);
    EXPECT_EQ(data()->child(0)->views.count, 0) << "caches unregistered from their layers";
    EXPECT_FALSE(page->folderList().isEnabled());
}

TEST_F(LayerPage, SwitchingDocumentsKeepsEachOnesScroll) {
    for (int i = 0; i < 7; ++i) addLayer(data(), "L");
    showPage(260, 141);
    page->scrollBar().setValue(3);
    // Leaving the document stores its top row in its own state, and showing it again reads it
    // back, so the scroll position belongs to the document and not to the page.
    page->setDocument(nullptr);
    EXPECT_EQ(doc->state.layerBookTopRow, 3);
    page->setDocument(&doc->state);
    EXPECT_EQ(rows().topRow(), 3);
}

TEST_F(LayerPage, HelpIdsAndToolTips) {
    showPage(260, 300);
    EXPECT_EQ(page->helpIdAt(QPoint(70, 5)), 0x2008Fu);
    EXPECT_EQ(page->helpIdAt(QPoint(100, 22 + 2 * 37 + 10)), 0x103F1u);
    EXPECT_EQ(page->helpIdAt(QPoint(20, 8)), 0x103EEu);  // the menu button 1006
    EXPECT_EQ(rows().slider()->toolTip(), QString::fromUtf8("透明度ｽﾗｲﾀﾞｰ"));
    EXPECT_EQ(page->menuButton().toolTip(), QString::fromUtf8("ﾚｲﾔﾌﾞｯｸ"));
    EXPECT_TRUE(page->scrollBar().toolTip().isEmpty());
}

TEST_F(LayerPage, GrabFollowsTheDrawingRules) {
    data()->child(1)->setOpacity(0x8000);  // B
    data()->child(0)->setOpacity(0x2345);  // A
    showPage(260, 300);
    const QImage grab = rows().grab().toImage();
    const int w = rows().width();
    // Each row's background starts on the separator of the row above, which shows in the last
    // column only; the last row's separator shows across.
    EXPECT_EQ(grab.pixel(100, 3 * 37) & 0xFFFFFF, 0xC0C0C0u);
    for (int r : {0, 1, 2})
        EXPECT_EQ(grab.pixel(w - 1, r * 37 + 37) & 0xFFFFFF, 0xC0C0C0u) << "separator of row " << r;
    // Row 0 is left out: C is current there and is drawn differently, as checked below. The mask
    // 0xFFFFFF drops the alpha byte.
    for (int r : {1, 2}) {
        const int y = r * 37;
        EXPECT_EQ(grab.pixel(194, y + 26) & 0xFFFFFF, 0u) << "swatch frame";
        EXPECT_EQ(grab.pixel(100, y + 10) & 0xFFFFFF, 0xFFFFFFu) << "white row";
    }
    EXPECT_EQ(grab.pixel(200, 37 + 26) & 0xFFFFFF, 0x808080u) << "0x8000 / 256 = 128";
    EXPECT_EQ(grab.pixel(200, 74 + 26) & 0xFFFFFF, 0x232323u) << "0x2345 / 256 = 35";
    // The current row: a black frame on the button face; no swatch (the slider covers it).
    EXPECT_EQ(grab.pixel(100, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(grab.pixel(w - 2, 20) & 0xFFFFFF, 0u);
    // Below the last row the list is white.
    EXPECT_EQ(grab.pixel(100, 3 * 37 + 5) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace

namespace {

TEST_F(LayerPage, DragBelowTheListScrollsOnTimer) {
    for (int i = 0; i < 7; ++i) addLayer(data(), "L");  // 10 layers, 117-pixel list
    showPage(260, 141);
    press(rows(), rowPoint(0));
    moveHeld(rows(), {100, rows().height() + 20});
    // Two periods plus 60 ms of slack; the check asks for at least one row, as the number of ticks
    // in that time can vary.
    QTest::qWait(CEleLayerView::kDragTimerPeriodMs * 2 + 60);
    EXPECT_GE(rows().topRow(), 1);
    EXPECT_EQ(page->scrollBar().value(), rows().topRow());
    const int scrolled = rows().topRow();
    // The pointer is still below the list, yet being past its right edge as well stops the
    // scrolling.
    moveHeld(rows(), {rows().width() + 30, rows().height() + 20});  // off to the side: no scroll
    QTest::qWait(CEleLayerView::kDragTimerPeriodMs + 60);
    EXPECT_EQ(rows().topRow(), scrolled);
    release(rows(), {rows().width() + 30, rows().height() + 20});
    EXPECT_FALSE(rows().dragging());
}

TEST_F(LayerPage, MenusGoThroughTheHost) {
    struct Popup {
        QWidget* page;
        bool context;
    };
    std::vector<Popup> popups;
    bookPageHost().popupLayerMenu = [&popups](QWidget& p, QPoint, bool context) {
        popups.push_back({&p, context});
    };
    showPage(260, 300);
    sendMouse(rows(), QEvent::MouseButtonPress, rowPoint(1), Qt::RightButton, Qt::RightButton);
    sendMouse(rows(), QEvent::MouseButtonRelease, rowPoint(1), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].page, page.get());
    EXPECT_TRUE(popups[0].context);
    EXPECT_EQ(rows().currentIndex(), 2) << "the right button selects nothing";
}

}  // namespace

namespace {

TEST_F(LayerPage, InsertionsKeepTheCurrentLayer) {
    // An insertion at or below the current index lifts it by one, one above leaves it. B is child
    // 1: at 0 or 1 it becomes 2, at 2 it stays 1; A, child 0, is untouched by an insertion at 3.
    struct Case {
        int at;
        int currentRow;  // clicked first
        int want;
    } const cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 1, 1}, {3, 2, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        showPage(260, 300);
        click(rows(), rowPoint(c.currentRow));
        JQ::FBitmap* before = rows().currentLayer();
        auto layer = createRgbLayer(kSide, kSide, true, false, 8);
        data()->insertChild(c.at, layer.release(), false);
        // The notice comes after the insertion here, whereas the removal test calls onChildRemoved
        // before the layer is taken out.
        rows().onChildInserted(data(), c.at);
        EXPECT_EQ(rows().currentIndex(), c.want) << "inserted at " << c.at;
        EXPECT_EQ(rows().currentLayer(), before);
        EXPECT_EQ(doc->state.currentLayer, c.want);
    }
}

}  // namespace
