/*
 * Drives CcCmdButton with simulated mouse events and checks its latching, its drag-and-drop
 * between buttons and its drawing. ButtonRig supplies two separate top-level boxes; a test adds 22
 * x 22 buttons to them, shows both and then clicks or drags. Each box stores the notifications it
 * receives, so a drag is judged by the target's bitmap and by what the boxes recorded.
 */
#include "ui/panel/buttons/cc_cmd_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <vector>

#include "platform/controls/control_notify.h"
#include "ui/controls/bars/button_bitmaps.h"

namespace {

// A box that records the drag notifications of its buttons.
class NotedBox : public QWidget, public platform::NotifyReceiver {
  public:
    // Holds copies of the header's fields, because the header is only a reference during the call
    // and the tests read the notes later.
    struct Note {
        uint32_t id;
        QWidget* window;
        uint32_t controlId;
        uint32_t code;
    };
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        notes.push_back({id, hdr.window, hdr.controlId, hdr.code});
    }
    std::vector<Note> notes;
};

struct ButtonRig {
    ButtonRig() {
        box.resize(200, 80);
        other.resize(200, 80);
        other.move(0, 200);
    }
    CcCmdButton& add(QWidget& parent, int32_t id, int x) {
        // The rig keeps no pointer: the Qt parent deletes the button, so the returned reference is
        // good only while its box lives.
        auto* b = new CcCmdButton(&parent, id);
        b->setGeometry(x, 10, 22, 22);
        return *b;
    }
    // Has to return void, since gtest's ASSERT macros leave the function with a plain return.
    void showAll() {
        box.show();
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    }
    NotedBox box;
    NotedBox other;
};

// Releases a press on source over the centre of target (another window of the test).
void dragOnto(CcCmdButton& source, QWidget& target) {
    // The release is sent to the source, so the point must be in its coordinates even when it lies
    // outside it. With the source at x 10 and the target at x 100 in one box, (11, 11) of the
    // target becomes (101, 11).
    const QPoint over = source.mapFromGlobal(target.mapToGlobal(QPoint(11, 11)));
    QTest::mousePress(&source, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    QTest::mouseRelease(&source, Qt::LeftButton, Qt::NoModifier, over);
}

}  // namespace

TEST(CcCmdButton, StartsWithTheDefaultsOfItsFourMembers) {
    QWidget parent;
    CcCmdButton button(&parent, 2100);
    EXPECT_EQ(button.bitmapId(), -1);
    EXPECT_FALSE(button.isPressed());
    EXPECT_FALSE(button.dragMode());
    EXPECT_TRUE(button.latching());
    EXPECT_EQ(button.objectName(), QStringLiteral("2100"));
}

TEST(CcCmdButton, LatchingClickPressesAndOnlyTheOwnerReleases) {
    ButtonRig r;
    CcCmdButton& latching = r.add(r.box, 2100, 10);
    CcCmdButton& plain = r.add(r.box, 2101, 40);
    plain.setLatching(false);
    r.showAll();
    // The second click shows that latching does not toggle: the button stays down.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(&latching, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
        EXPECT_TRUE(latching.isPressed()) << "after click " << click + 1;
    }
    // Also gives the last check its released starting state.
    latching.setPressed(false);
    EXPECT_FALSE(latching.isPressed());
    QTest::mouseClick(&plain, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    EXPECT_FALSE(plain.isPressed()) << "a plain command button does not latch";
    // A press released away from the button is no click.
    QTest::mousePress(&latching, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    QTest::mouseRelease(&latching, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
    EXPECT_FALSE(latching.isPressed());
}

TEST(CcCmdButton, DragDropsOnlyOnToolSlotsOfTheSameBox) {
    struct Case {
        const char* why;
        bool sameBox;
        int32_t targetId;
        bool dropped;
    };
    const Case cases[] = {
        {"first slot of the box", true, 2018, true},
        {"last slot of the box", true, 2026, true},
        {"a list button of the box", true, 2027, false},
        {"below the slots", true, 2017, false},
        {"a slot id in another box", false, 2020, false},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so the notes start empty.
        ButtonRig r;
        CcCmdButton& source = r.add(r.box, 2027, 10);
        source.setDragMode(true);
        // Source and target start with different bitmaps, so 2598 on the target proves a drop and
        // 2600 proves none.
        source.setBitmap(2598);
        CcCmdButton& target = r.add(c.sameBox ? r.box : r.other, c.targetId, 100);
        target.setBitmap(2600);
        r.showAll();
        dragOnto(source, target);
        if (c.dropped) {
            EXPECT_EQ(target.bitmapId(), 2598) << c.why;
            ASSERT_EQ(r.box.notes.size(), 1u) << c.why;
            EXPECT_EQ(r.box.notes[0].id, 2027u) << c.why;
            EXPECT_EQ(r.box.notes[0].window, &source) << c.why;
            EXPECT_EQ(r.box.notes[0].controlId, 2027u) << c.why;
            // The code carries the target's id, while id and controlId both name the source.
            EXPECT_EQ(r.box.notes[0].code, uint32_t(c.targetId)) << c.why;
        } else {
            EXPECT_EQ(target.bitmapId(), 2600) << c.why;
            EXPECT_TRUE(r.box.notes.empty() && r.other.notes.empty()) << c.why;
        }
        EXPECT_FALSE(source.isPressed()) << c.why << ": a dragged button does not latch";
    }
}

TEST(CcCmdButton, DragReleasedOverItsOwnSlotNotifiesWithItsOwnId) {
    ButtonRig r;
    CcCmdButton& slot = r.add(r.box, 2021, 10);
    slot.setDragMode(true);
    slot.setBitmap(2603);
    r.showAll();
    QTest::mousePress(&slot, Qt::LeftButton, Qt::NoModifier, QPoint(11, 11));
    // One pixel from the press and still inside the button, whose id 2021 is within the slot range
    // 2018 to 2026, so the source is its own target.
    QTest::mouseRelease(&slot, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    ASSERT_EQ(r.box.notes.size(), 1u);
    EXPECT_EQ(r.box.notes[0].code, 2021u);
    EXPECT_EQ(slot.bitmapId(), 2603);
}

TEST(CcCmdButton, DrawsTheLeftHalfNormallyAndTheRightHalfPressed) {
    constexpr int32_t kPictureId = 39001;
    // Left half a pure colour, right half another: the grab shows which half was copied.
    registerButtonBitmap(kPictureId, [] {
        // Twice the button's width, 2 x 22, and exactly its height.
        QImage picture(44, 22, QImage::Format_RGB32);
        QPainter p(&picture);
        p.fillRect(0, 0, 22, 22, QColor(0, 0, 255));
        p.fillRect(22, 0, 22, 22, QColor(255, 0, 0));
        return picture;
    });
    QWidget parent;
    CcCmdButton button(&parent, 2100);
    button.setGeometry(0, 0, 22, 22);
    button.setBitmap(kPictureId);
    EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(0, 0, 255));
    button.setPressed(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
    // The registration is not tied to the button, so it is undone here. The checks above are
    // EXPECT, not ASSERT, so a failure still reaches this line.
    unregisterButtonBitmap(kPictureId);
}
