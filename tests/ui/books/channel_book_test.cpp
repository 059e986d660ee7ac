// The channel book: rows of RGB and CMYK layers, display masks made, pasted and deleted (with
// and without applying them to the layer's transparency) as single undo steps, the mouse on the
// visibility boxes, the menu's enabling and the replay of its codes.
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "layer_page_rig.h"
#include "ui/books/channel/channel_rows.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"

namespace {

using Answer = UZudEleChannel::ApplyAnswer;
using channelrows::DetachOutcome;

// Drives a channel page over the rig's document: masks are made, copied, pasted, cut and deleted
// through the page, and the outcome is read from the layer, the rows and the undo stack. Row 0
// stands for the whole layer, the colour planes follow and a display mask comes last, so on the
// RGB layer the mask is row 4. Two plain tests check the row and scroll bar arithmetic without a
// page. The page shows the rig's document, so TearDown destroys it before the rig goes.
class ChannelBookTest : public LayerPageRig {
  protected:
    void TearDown() override {
        channel.reset();
        LayerPageRig::TearDown();
    }
    // The channel page showing the folder's child at the index.
    void showChannels(int32_t index, int height = 300) {
        channel = std::make_unique<UZudEleChannel>();
        channel->resize(240, height);
        channel->show();
        // Stands in for the question about applying the mask. The answer is read when the question
        // is asked, so a test can change it at any time before a deletion.
        channel->askApplyMask = [this] {
            ++questions;
            return answer;
        };
        channel->rows().setLayer(&doc->state, index);
    }
    CEleChannelView& rowsOf() { return channel->rows(); }
    std::vector<std::string> rowNames() {
        std::vector<std::string> out;
        JQ::FBitmap* layer = rowsOf().shownLayer();
        for (int32_t r = 0; r < rowsOf().channelCount(); ++r)
            out.emplace_back(channelrows::channelName(layer, r));
        return out;
    }
    JQ::FBitmap* addCmyk(const char* name) {
        auto layer = createCmykLayer(kSide, kSide, false, false, 8);
        layer->setName(JQ::String(name));
        JQ::FBitmap* raw = layer.release();
        // The rig's folder already holds one layer, so the appended one is child 1, the index the
        // CMYK test passes to showChannels.
        data()->appendChild(raw, true);
        return raw;
    }
    // A mask row picture: the left half hidden (0), the right half shown.
    static void paintHalfMask(JQ::FBitmap& mask) {
        // Only the left half is written; the right keeps the value the mask had. The tests probe x
        // 2 in the painted half and x 12 in the untouched one, so kSide must keep them on
        // different sides.
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide / 2; ++x) mask.setPixel({x, y}, 0, false);
    }

    std::unique_ptr<UZudEleChannel> channel;
    Answer answer = Answer::no;
    int questions = 0;
};

TEST_F(ChannelBookTest, RgbRowsGrowByTheNewMaskRowAndUndoTakesItAway) {
    showChannels(0);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"RGB", "Rﾁｬﾈﾙ", "Gﾁｬﾈﾙ", "Bﾁｬﾈﾙ"}));
    const int32_t before = doc->state.undo.undoCount();
    // A result of 1 means the command was carried out, 2 that it did not apply.
    ASSERT_EQ(channel->runCommand(UZudEleChannel::kNewMaskCommand), 1);
    EXPECT_EQ(rowNames(),
              (std::vector<std::string>{"RGB", "Rﾁｬﾈﾙ", "Gﾁｬﾈﾙ", "Bﾁｬﾈﾙ", "表示ﾏｽｸﾁｬﾈﾙ"}));
    EXPECT_EQ(rowsOf().currentRow(), 4);
    EXPECT_EQ(doc->state.currentChannel, 4);
    EXPECT_EQ(doc->state.undo.undoCount(), before + 1);
    // Two distant pixels with the same value show that a new mask starts out even.
    EXPECT_EQ(rowsOf().shownLayer()->mask->getPixel({3, 3}),
              rowsOf().shownLayer()->mask->getPixel({12, 12}));
    // A layer with a mask cannot get another.
    EXPECT_EQ(channel->newDisplayMask(), 2);
    ASSERT_TRUE(doc->state.undo.canUndo());
    doc->state.undo.undo();
    // The test calls only the undo stack, so the page has to follow the change by itself, from
    // five rows back to four.
    EXPECT_EQ(rowsOf().channelCount(), 4);
    EXPECT_EQ(rowsOf().shownLayer()->mask, nullptr);
}

TEST_F(ChannelBookTest, CmykLayerNamesItsFourPlanes) {
    addCmyk("C");
    showChannels(1);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"CMYK", "Cﾁｬﾈﾙ", "Mﾁｬﾈﾙ", "Yﾁｬﾈﾙ", "Kﾁｬﾈﾙ"}));
    ASSERT_EQ(channel->newDisplayMask(), 1);
    EXPECT_EQ(rowNames().back(), "表示ﾏｽｸﾁｬﾈﾙ");
    // The composite and four planes take rows 0 to 4, which puts the mask on row 5.
    EXPECT_EQ(rowsOf().currentRow(), 5);
}

TEST_F(ChannelBookTest, FolderShowsNoRowsAndDisablesTheScrollBar) {
    addFolder(data(), "F");
    showChannels(1, 60);
    EXPECT_EQ(rowsOf().channelCount(), 0);
    EXPECT_FALSE(channel->scrollBar().isEnabled());
    // A folder has no channels to work on, so both commands report 2 even though a child is set.
    EXPECT_EQ(channel->runCommand(UZudEleChannel::kNewMaskCommand), 2);
    EXPECT_EQ(channel->runCommand(UZudEleChannel::kShowCommand), 2);
}

TEST(ChannelRows, RowGoingAwayMovesTheCurrentRow) {
    struct Case {
        int32_t row, current, want;
        DetachOutcome::Target target;
        const char* why;
    };
    const Case cases[] = {
        {4, 4, 0, DetachOutcome::Target::wholeLayer, "the current mask row goes: composite"},
        {3, 3, 0, DetachOutcome::Target::wholeLayer, "current row 3 of 5 goes"},
        {4, 2, 2, DetachOutcome::Target::unchanged, "a row above the gone one stays"},
        {3, 4, 3, DetachOutcome::Target::unchanged, "a row below moves up"},
        {0, 2, 1, DetachOutcome::Target::unchanged, "row 0 gone, a later row moves up"},
        {0, 0, 0, DetachOutcome::Target::channel1, "row 0 gone while current: channel 1"},
    };
    // If the current row itself goes, the current row becomes 0. If an earlier row goes, it drops
    // by one, as 4 becomes 3 when row 3 goes; if a later one goes, it stays. The target tells the
    // outcomes with row 0 apart: channel 1 when row 0 was the one removed, otherwise the whole
    // layer.
    for (const Case& c : cases) {
        const DetachOutcome out = channelrows::currentAfterDetach(c.row, c.current);
        EXPECT_EQ(out.current, c.want) << c.why;
        EXPECT_EQ(out.target, c.target) << c.why;
    }
}

TEST(ChannelRows, ScrollBarCountsThirtyNinePixelRows) {
    struct Case {
        int32_t count, top, height;
        bool enabled;
        int32_t maximum;
    };
    // Five rows need 5 * 39 = 195 pixels and 156 are there, so the bar is on. Its maximum is the
    // count less one, 4, which lets even the last row scroll to the top.
    const Case cases[] = {
        {4, 0, 156, false, 0},  // four rows of 39 fit
        {5, 0, 156, true, 4},   // the mask row does not
        {4, 1, 400, true, 3},   // scrolled: stays on to scroll back
        {0, 0, 10, false, 0},   // no rows at all
    };
    for (const Case& c : cases) {
        const channelrows::ScrollState s = channelrows::scrollStateFor(c.count, c.top, c.height);
        EXPECT_EQ(s.enabled, c.enabled) << c.count << " rows in " << c.height;
        if (s.enabled) {
            EXPECT_EQ(s.maximum, c.maximum);
        }
    }
}

TEST_F(ChannelBookTest, DeleteIsOfferedOnlyOnTheMaskRowAndCancelChangesNothing) {
    showChannels(0);
    ASSERT_EQ(channel->newDisplayMask(), 1);
    // The mask exists but a colour plane is current, so the menu has to go by the current row and
    // not by whether the layer has a mask.
    rowsOf().selectRow(2);
    std::unique_ptr<QMenu> menu = channel->buildMenu();
    // Holds the menu pointer by reference, so it also searches the second menu built below. Items
    // are found by their object name, the command number in decimal.
    const auto enabledOf = [&menu](uint32_t id) {
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == QString::number(id)) return a->isEnabled();
        // A missing item must fail the test, or it would pass for a disabled one.
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    EXPECT_FALSE(enabledOf(UZudEleChannel::kDeleteCommand));
    EXPECT_FALSE(enabledOf(UZudEleChannel::kCutCommand));
    EXPECT_TRUE(enabledOf(UZudEleChannel::kCopyCommand));
    EXPECT_FALSE(enabledOf(UZudEleChannel::kPasteCommand));  // nothing copied yet
    EXPECT_EQ(channel->deleteMask(), 2);

    rowsOf().selectRow(4);
    menu = channel->buildMenu();
    EXPECT_TRUE(enabledOf(UZudEleChannel::kDeleteCommand));
    EXPECT_FALSE(enabledOf(UZudEleChannel::kDownCommand));  // already the last row
    answer = Answer::cancel;
    const int32_t steps = doc->state.undo.undoCount();
    EXPECT_EQ(channel->runCommand(UZudEleChannel::kDeleteCommand), 0);
    // One question in all: the deleteMask refused on row 2 asked nothing.
    EXPECT_EQ(questions, 1);
    EXPECT_NE(rowsOf().shownLayer()->mask, nullptr);
    EXPECT_EQ(rowsOf().currentRow(), 4);
    // A cancelled deletion must not leave an empty step on the undo stack.
    EXPECT_EQ(doc->state.undo.undoCount(), steps);
}

TEST_F(ChannelBookTest, DeleteWithNoKeepsTransparencyAndOneUndoBringsTheMaskBack) {
    showChannels(0);
    ASSERT_EQ(channel->newDisplayMask(), 1);
    JQ::FBitmap* layer = rowsOf().shownLayer();
    JQ::FBitmap* mask = layer->mask;
    const JQ::FBitmap* opequeBefore = layer->opequePlane;
    const int32_t steps = doc->state.undo.undoCount();
    answer = Answer::no;
    ASSERT_EQ(channel->deleteMask(), 1);
    EXPECT_EQ(layer->mask, nullptr);
    // Compares pointers, so the transparency plane must be the very same one, or still absent, and
    // not a rebuilt copy.
    EXPECT_EQ(layer->opequePlane, opequeBefore);
    EXPECT_EQ(rowsOf().currentRow(), 0);
    EXPECT_TRUE(rowsOf().refreshPending());
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
    ASSERT_TRUE(doc->state.undo.canUndo());
    doc->state.undo.undo();
    // Undo puts back the same mask object, not a copy of its pixels.
    EXPECT_EQ(layer->mask, mask);
    // The deletion left row pictures waiting to be redrawn; this call finishes them, and only then
    // is nothing pending.
    EXPECT_TRUE(rowsOf().updateIcons(5));
    EXPECT_FALSE(rowsOf().refreshPending());
}

TEST_F(ChannelBookTest, DeleteWithYesOnABackgroundLayerMakesTheMaskItsTransparency) {
    showChannels(0);
    JQ::FBitmap* layer = rowsOf().shownLayer();
    ASSERT_EQ(layer->opequePlane, nullptr) << "the rig's first layer is a background layer";
    ASSERT_EQ(channel->newDisplayMask(), 1);
    paintHalfMask(*layer->mask);
    // Both values are read before the deletion, because layer->mask is null afterwards. They must
    // differ, or the comparison with the new plane could not tell the halves apart.
    const uint16_t hidden = layer->mask->getPixel({2, 5});
    const uint16_t shown = layer->mask->getPixel({12, 5});
    ASSERT_NE(hidden, shown);
    JQ::FBitmap* mask = layer->mask;
    const int32_t steps = doc->state.undo.undoCount();
    answer = Answer::yes;
    ASSERT_EQ(channel->deleteMask(), 1);
    EXPECT_EQ(layer->mask, nullptr);
    ASSERT_NE(layer->opequePlane, nullptr);
    EXPECT_EQ(layer->opequePlane->getPixel({2, 5}), hidden);
    EXPECT_EQ(layer->opequePlane->getPixel({12, 5}), shown);
    // Removing the mask and adding the transparency plane count as one step, so the single undo
    // below reverses both.
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
    ASSERT_TRUE(doc->state.undo.canUndo());
    doc->state.undo.undo();
    EXPECT_EQ(layer->opequePlane, nullptr);
    EXPECT_EQ(layer->mask, mask);
}

TEST_F(ChannelBookTest, PasteOverAMaskReplacesItAndUndoBringsTheOldOneBack) {
    showChannels(0);
    ASSERT_EQ(channel->newDisplayMask(), 1);
    JQ::FBitmap* layer = rowsOf().shownLayer();
    paintHalfMask(*layer->mask);
    // Copying takes the current row, and newDisplayMask has just made the mask row current.
    ASSERT_EQ(channel->copyChannel(), 1);  // the half mask
    ASSERT_EQ(channel->deleteMask(), 1);   // answered No
    // The fresh mask is even while the clip is half hidden, so the pixel at x 2 tells which of
    // them the layer holds.
    ASSERT_EQ(channel->newDisplayMask(), 1);
    JQ::FBitmap* full = layer->mask;
    const uint16_t fullValue = full->getPixel({2, 5});
    const int32_t steps = doc->state.undo.undoCount();

    ASSERT_EQ(channel->runCommand(UZudEleChannel::kPasteCommand), 1);
    ASSERT_NE(layer->mask, nullptr);
    EXPECT_NE(layer->mask, full);
    EXPECT_NE(layer->mask->getPixel({2, 5}), layer->mask->getPixel({12, 5}));
    EXPECT_EQ(rowsOf().currentRow(), 4);
    // Taking the old mask away and putting the pasted one in is a single step, though two masks
    // are involved.
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
    ASSERT_NE(channel->clip(), nullptr) << "the clip stays for further pastes";

    ASSERT_TRUE(doc->state.undo.canUndo());
    doc->state.undo.undo();
    EXPECT_EQ(layer->mask, full);
    EXPECT_EQ(layer->mask->getPixel({2, 5}), fullValue);
    // Redo must bring back the pasted half mask, known by its different value at x 2.
    ASSERT_TRUE(doc->state.undo.redo());
    EXPECT_NE(layer->mask, full);
    EXPECT_NE(layer->mask->getPixel({2, 5}), fullValue);
}

TEST_F(ChannelBookTest, CutKeepsTheMaskAsClipOnlyWhenTheDeletionCompletes) {
    showChannels(0);
    ASSERT_EQ(channel->newDisplayMask(), 1);
    answer = Answer::cancel;
    // A cancelled cut reports 2, whereas the cancelled delete command reports 0. The clip stays
    // empty, so it cannot be filled before the deletion has gone through.
    EXPECT_EQ(channel->cutMask(), 2);
    EXPECT_EQ(channel->clip(), nullptr);
    answer = Answer::no;
    EXPECT_EQ(channel->cutMask(), 1);
    ASSERT_NE(channel->clip(), nullptr);
    EXPECT_EQ(channel->clip()->width, kSide);
    EXPECT_EQ(rowsOf().shownLayer()->mask, nullptr);
}

TEST_F(ChannelBookTest, DraggingOverTheBoxesGivesEveryRowTheFirstRowsNewState) {
    showChannels(0);
    JQ::FBitmap* layer = rowsOf().shownLayer();
    // The mouse events below need the page's window to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(channel.get()));
    QWidget& list = rowsOf();
    // Gives a point in a row's visibility box: row 1 is at y 55 and row 3 at y 129. The x of 10
    // matters, as the click at x 100 further down picks the row instead.
    const auto cell = [](int32_t row) { return QPoint(10, row * 37 + 18); };
    // Rows run one ahead of the planes, so row 1 switches plane 0.
    QTest::mousePress(&list, Qt::LeftButton, {}, cell(1));
    EXPECT_FALSE(layer->plane(0)->visible);
    // One move jumps from row 1 straight to row 3, so row 2 changes only if the page fills in the
    // rows between. A move event names no button of its own and carries the held left button in
    // its state.
    QMouseEvent move(QEvent::MouseMove, cell(3), list.mapToGlobal(cell(3)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &move);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, cell(3));
    EXPECT_FALSE(layer->plane(1)->visible);
    EXPECT_FALSE(layer->plane(2)->visible);
    EXPECT_TRUE(layer->visible) << "row 0 lies outside the drag";
    EXPECT_EQ(rowsOf().currentRow(), 0) << "a visibility drag picks no row";

    // A plain click on a row makes it current.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, 2 * 37 + 18));
    EXPECT_EQ(rowsOf().currentRow(), 2);
    EXPECT_EQ(doc->state.currentChannel, 2);
}

TEST_F(ChannelBookTest, ReplayRunsItsCodesAndStopsOnTheRest) {
    showChannels(0);
    EXPECT_EQ(channel->replay(1200, false, false, {}), 1);
    EXPECT_EQ(rowsOf().channelCount(), 5);
    // Code 1200 left the mask row 4 current, so this step up ends on row 3; the deletion further
    // down relies on that.
    EXPECT_EQ(channel->replay(1205, false, false, {}), 1);
    EXPECT_EQ(rowsOf().currentRow(), 3);
    EXPECT_TRUE(messages.empty());
    for (int32_t code : {1199, 1208}) {
        EXPECT_EQ(channel->replay(code, false, false, {}), 2) << code;
        EXPECT_TRUE(messages.empty()) << code << ": not one of the book's codes";
    }
    // The mask row is not current, so deletion does not apply.
    EXPECT_EQ(channel->replay(1204, false, false, {}), 2);
    // Code 1204 belongs to the book but cannot run, so it reports 2 with a message, while the
    // foreign codes gave the same 2 in silence.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
}

}  // namespace
