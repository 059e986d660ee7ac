// The dialog base: where a dialog opens, what it keeps when it closes, and what setUp gives back,
// against a store the test owns.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

#include "app/env/dialog_data.h"
#include "ui/dialogs/zud_dialog.h"

namespace {

using ZudBytes = std::vector<uint8_t>;

// The number under which the store keeps a dialog's position and block. The plain dialog uses the
// next one, so both kinds can share a store without touching each other's entry.
constexpr int32_t kZudTemplate = 4100;

// Two int32 values in an 8-byte little-endian block. It can be told to refuse writing.
class ZudPairDialog : public CZudDialog {
  public:
    // The defaults 1 and 2 differ from every block the tests store, so finding them means that
    // nothing was loaded.
    int32_t first = 1, second = 2;
    bool refuseSave = false;
    int loads = 0;

    explicit ZudPairDialog(DialogDataList& store, QWidget* owner = nullptr,
                           int32_t id = kZudTemplate)
        : CZudDialog(id, owner) {
        // The dialog is given the address of the test's store, so the store must outlive it; the
        // tests declare the store first for that reason.
        setDialogStore(&store);
        setFixedSize(200, 100);
    }
    bool loadParams(const uint8_t* block, int32_t size) override {
        // Counted before the size check, so a refused block still shows as a call. That separates
        // "asked and refused" from "never asked".
        ++loads;
        if (size != 8) return false;
        // Each byte is widened to uint32_t before its shift, since a byte of 128 or more shifted
        // by 24 would overflow a signed int. For -3 the bytes are FD FF FF FF.
        first = int32_t(uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
                        uint32_t(block[3]) << 24);
        second = int32_t(uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 |
                         uint32_t(block[7]) << 24);
        return true;
    }
    // Has to agree with the size that loadParams and saveParams accept, or both would refuse.
    int32_t paramSize() override { return 8; }
    bool saveParams(uint8_t* block, int32_t size) override {
        if (refuseSave || size != 8) return false;
        for (int i = 0; i < 4; ++i) {
            // The reverse of loadParams, low byte first. The shifts are done on the unsigned value
            // so that negative numbers split into the same bytes everywhere.
            block[i] = uint8_t(uint32_t(first) >> (8 * i));
            block[4 + i] = uint8_t(uint32_t(second) >> (8 * i));
        }
        return true;
    }
};

// A dialog with no parameter block.
class ZudPlainDialog : public CZudDialog {
  public:
    explicit ZudPlainDialog(DialogDataList& store) : CZudDialog(kZudTemplate + 1) {
        setDialogStore(&store);
        setFixedSize(120, 80);
    }
};

// Builds the block separately from saveParams, so the tests compare against the layout itself: (5,
// 6) is 05 00 00 00 06 00 00 00.
ZudBytes zudPairBlock(int32_t a, int32_t b) {
    ZudBytes out;
    for (int32_t v : {a, b})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

// Copies the bytes out of the store, so the result stays valid when the entry changes and can be
// compared as a vector.
ZudBytes zudKeptBlock(const DialogDataList& store, int32_t id) {
    std::span<const uint8_t> block = store.findDialogData(id);
    return ZudBytes(block.begin(), block.end());
}

// Runs the dialog modally; the script runs once the modal loop is up.
int zudRunModal(CZudDialog& dialog, std::function<void()> script) {
    // The zero timer fires only once DoModal's event loop runs, so the script sees the dialog
    // already placed and shown. The script must end the dialog, or DoModal does not return.
    QTimer::singleShot(0, &dialog, std::move(script));
    return dialog.DoModal();
}

// Where the centring rule puts a w x h window over the area, kept on the work area.
QPoint zudCentredOn(const QRect& area, QSize size) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // For an area at (60, 40) of 500 x 300 and a 200 x 100 window: x = 620 / 2 - 100 = 210 and y =
    // 380 / 2 - 50 = 140.
    int x = (2 * area.left() + area.width()) / 2 - size.width() / 2;
    int y = (2 * area.top() + area.height()) / 2 - size.height() / 2;
    // The far edge is applied first and the near edge last, so a window larger than the work area
    // starts at its left and top edge.
    x = std::max(std::min(x, work.x() + work.width() - size.width()), work.x());
    y = std::max(std::min(y, work.y() + work.height() - size.height()), work.y());
    return {x, y};
}

TEST(ZudDialog, FirstOpeningCentresOnItsOwnerAndLaterOpeningsReturnWhereItWasLeft) {
    DialogDataList store;
    QWidget owner;
    owner.setGeometry(60, 40, 500, 300);
    owner.show();
    ZudPairDialog first(store, &owner);
    // Filled inside the script, because the frame's size is known only once the window is up. It
    // is needed again for the edge cases below.
    QSize frame;  // the 200 x 100 dialog with the window frame the platform adds
    zudRunModal(first, [&] {
        frame = first.frameGeometry().size();
        EXPECT_EQ(first.frameGeometry().topLeft(), zudCentredOn(owner.frameGeometry(), frame));
        first.move(123, 77);
        // Left by Cancel on purpose: the position is kept however the dialog ends.
        first.reject();
    });
    ASSERT_NE(store.find(kZudTemplate), nullptr);
    EXPECT_EQ(store.find(kZudTemplate)->x, 123);
    EXPECT_EQ(store.find(kZudTemplate)->y, 77);

    ZudPairDialog second(store, &owner);
    zudRunModal(second, [&] {
        EXPECT_EQ(second.frameGeometry().topLeft(), QPoint(123, 77));
        second.accept();
    });

    // Left partly past the screen's right edge: the next opening is centred again.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A place is kept only if the whole frame lies on the screen. On a screen 800 wide with a
    // frame of 200, x = 600 touches the edge and is kept, while 601 sends the next opening back to
    // the centre.
    struct Case {
        QPoint leftAt;
        bool kept;
        const char* why;
    } cases[] = {
        {{screen.width() - frame.width(), screen.height() - frame.height()},
         true,
         "touches the right and bottom edges"},
        {{screen.width() - frame.width() + 1, 10}, false, "one pixel past the right edge"},
        {{10, screen.height() - frame.height() + 1}, false, "one pixel past the bottom edge"},
        {{-1, 10}, false, "left of the screen"},
        {{0, 0}, true, "the screen's corner"},
    };
    for (const Case& c : cases) {
        // One dialog only leaves the position behind and a second one shows what is made of it, so
        // each case is independent of where the one before ended.
        ZudPairDialog leaving(store, &owner);
        zudRunModal(leaving, [&] {
            leaving.move(c.leftAt);
            leaving.accept();
        });
        ZudPairDialog next(store, &owner);
        zudRunModal(next, [&] {
            const QPoint expected = c.kept ? c.leftAt : zudCentredOn(owner.frameGeometry(), frame);
            EXPECT_EQ(next.frameGeometry().topLeft(), expected) << c.why;
            next.reject();
        });
    }
}

TEST(ZudDialog, WithoutAnOwnerItOpensCentredOnTheScreen) {
    DialogDataList store;
    ZudPairDialog dialog(store);
    zudRunModal(dialog, [&] {
        // With no owner, the work area itself is what the dialog is centred on.
        EXPECT_EQ(dialog.frameGeometry().topLeft(),
                  zudCentredOn(QGuiApplication::primaryScreen()->availableGeometry(),
                               dialog.frameGeometry().size()));
        dialog.reject();
    });
}

TEST(ZudDialog, OnlyAConfirmedRememberedDialogKeepsItsBlock) {
    struct Case {
        bool remember;
        bool confirm;
        int result;
        ZudBytes kept;  // the block kept for the template afterwards
        const char* why;
    } cases[] = {
        {true, true, CZudDialog::kIdOk, zudPairBlock(70, -3), "OK keeps the new values"},
        {true, false, CZudDialog::kIdCancel, zudPairBlock(5, 6), "Cancel keeps the earlier block"},
        {false, true, CZudDialog::kIdOk, zudPairBlock(5, 6), "not remembered: position only"},
    };
    for (const Case& c : cases) {
        DialogDataList store;
        store.setDialogData(kZudTemplate, zudPairBlock(5, 6));
        ZudPairDialog dialog(store);
        // The first argument asks for the kept block to be loaded, the second whether to keep a
        // new one on OK. Loading is asked for in every case, so 5 and 6 appear even when nothing
        // will be remembered.
        ASSERT_TRUE(dialog.setUp(true, c.remember));
        EXPECT_EQ(dialog.first, 5) << c.why;
        EXPECT_EQ(dialog.second, 6) << c.why;
        const int result = zudRunModal(dialog, [&] {
            // Changed while the dialog is up, as a user would, so both OK and Cancel have new
            // values to keep or to drop.
            dialog.first = 70;
            dialog.second = -3;
            c.confirm ? dialog.accept() : dialog.reject();
        });
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(dialog.ok, c.confirm ? 1 : 0) << c.why;
        EXPECT_EQ(zudKeptBlock(store, kZudTemplate), c.kept) << c.why;
        // The position is stored in all three cases, the cancelled one included; only the block
        // depends on confirming and remembering.
        EXPECT_NE(store.find(kZudTemplate)->x, kUnsetDialogPos) << c.why;

        // The next opening shows what was kept.
        ZudPairDialog next(store);
        next.setUp(true, true);
        EXPECT_EQ(zudPairBlock(next.first, next.second), c.kept) << c.why;
    }
}

TEST(ZudDialog, SetUpResetsTheFlagsAndLoadsOnlyWhenAskedAndKept) {
    DialogDataList store;
    ZudPairDialog dialog(store);
    // Both flags start at the opposite of what setUp must leave, so a flag it did not touch would
    // show.
    dialog.ok = 1;
    dialog.remember = 0;
    EXPECT_TRUE(dialog.setUp(true, true));  // nothing kept: loadParams is not called
    EXPECT_EQ(dialog.loads, 0);
    EXPECT_EQ(dialog.ok, 0);
    EXPECT_EQ(dialog.remember, 1);

    store.setDialogData(kZudTemplate, zudPairBlock(9, 8));
    dialog.ok = 1;
    // The block 9, 8 is there but not asked for, so the defaults stay and loadParams is not
    // called.
    EXPECT_TRUE(dialog.setUp(false, false));
    EXPECT_EQ(dialog.loads, 0);
    EXPECT_EQ(dialog.first, 1);
    EXPECT_EQ(dialog.ok, 0);
    EXPECT_EQ(dialog.remember, 0);

    // A kept block of another size is refused and the defaults stay.
    store.setDialogData(kZudTemplate, ZudBytes{1, 2, 3, 4});
    dialog.setUp(true, true);
    // One call, unlike the cases above: the block was offered and loadParams turned it down for
    // its size of 4.
    EXPECT_EQ(dialog.loads, 1);
    EXPECT_EQ(zudPairBlock(dialog.first, dialog.second), zudPairBlock(1, 2));
}

TEST(ZudDialog, ARefusedOrEmptyBlockLeavesNothingToLoad) {
    DialogDataList store;
    store.setDialogData(kZudTemplate, zudPairBlock(44, 55));
    ZudPairDialog refusing(store);
    // When saveParams refuses, the earlier block is dropped with it, so the next opening starts
    // from the defaults and not from values older than the last OK.
    refusing.refuseSave = true;
    refusing.setUp(true, true);
    zudRunModal(refusing, [&] { refusing.accept(); });
    EXPECT_TRUE(store.findDialogData(kZudTemplate).empty());
    ZudPairDialog next(store);
    next.setUp(true, true);
    EXPECT_EQ(next.loads, 0);  // the stale 44, 55 never come back
    EXPECT_EQ(zudPairBlock(next.first, next.second), zudPairBlock(1, 2));

    // A dialog without a block, confirmed: its entry has a position and no block.
    ZudPlainDialog plain(store);
    plain.setUp(true, true);
    EXPECT_EQ(zudRunModal(plain, [&] { plain.accept(); }), CZudDialog::kIdOk);
    ASSERT_NE(store.find(kZudTemplate + 1), nullptr);
    EXPECT_TRUE(store.find(kZudTemplate + 1)->data.empty());
    EXPECT_NE(store.find(kZudTemplate + 1)->x, kUnsetDialogPos);
    // An entry that holds only a position counts as nothing to load.
    EXPECT_FALSE(plain.loadDialogData(store));
}

TEST(ZudDialog, EscapeAndTheCloseBoxCancel) {
    DialogDataList store;
    store.setDialogData(kZudTemplate, zudPairBlock(3, 4));
    struct Case {
        std::function<void(ZudPairDialog&)> end;
        const char* why;
    } cases[] = {
        {[](ZudPairDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "Esc"},
        {[](ZudPairDialog& d) { d.close(); }, "the close box"},
    };
    for (const Case& c : cases) {
        ZudPairDialog dialog(store);
        dialog.setUp(true, true);
        dialog.ok = 1;  // whatever came before, Cancel clears it
        const int result = zudRunModal(dialog, [&] {
            // The edit makes the last check meaningful: had either way out been taken as OK, the
            // kept block would hold 99.
            dialog.first = 99;
            c.end(dialog);
        });
        EXPECT_EQ(result, CZudDialog::kIdCancel) << c.why;
        EXPECT_EQ(dialog.ok, 0) << c.why;
        EXPECT_EQ(zudKeptBlock(store, kZudTemplate), zudPairBlock(3, 4)) << c.why;
    }
}

}  // namespace
