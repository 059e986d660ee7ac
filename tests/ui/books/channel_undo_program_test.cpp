// The channel book in the running program (offscreen) while Edit > Undo and Redo take a display
// mask away and bring it back: the rows follow the layer, the mask row's thumbnail leaves with
// the mask, and neither the book nor the painting engine keeps working on a mask that is gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <filesystem>
#include <memory>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/pinsel/engine.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

constexpr uint32_t kUndo = 57643, kRedo = 57644;

class ChannelUndoProgram : public appuitest::ProgramTest {
  protected:
    bool start() {
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(qRgb(40, 120, 200));
        const std::filesystem::path path = files() / "picture.png";
        if (!picture.save(QString::fromStdString(path.string()))) return false;
        installBookPages();
        if (!startProgram({path.string()})) return false;
        CpBookBox* box = CpBookBox::instance();
        if (!box) return false;
        box->selectTab(kChannelBookTab);
        page = dynamic_cast<UZudEleChannel*>(box->page(kChannelBookTab));
        return page && page->rows().shownLayer();
    }
    void choose(uint32_t id) {
        std::unique_ptr<QMenu> menu = page->buildMenu();
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        ASSERT_TRUE(action && action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();  // a menu's command runs once the menu has closed
    }
    void edit(uint32_t id) {
        ASSERT_TRUE(app->m_pMainWnd->OnCmdMsg(id, nullptr)) << id;
        QApplication::processEvents();
    }
    // The idle passes of the book box (the deferred refresh, then the thumbnails one by one) and
    // a paint of the rows.
    void idle() {
        for (int i = 0; i < 8; ++i) page->refreshIdle(1000);
        EXPECT_FALSE(page->rows().grab().isNull());
    }
    // The list scrolled down so that the mask row (the last) is in sight.
    void showMaskRow() {
        ASSERT_TRUE(page->scrollBar().isEnabled());
        page->scrollBar().setValue(page->scrollBar().maximum());
        ASSERT_GT(page->rows().topRow(), 0);
    }
    static JQ::FBitmap* target() {
        JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
        return engine ? engine->target : nullptr;
    }

    UZudEleChannel* page = nullptr;
};

TEST_F(ChannelUndoProgram, UndoAndRedoOfANewMaskKeepTheRowsInStep) {
    ASSERT_TRUE(start());
    CEleChannelView& rows = page->rows();
    JQ::FBitmap* layer = rows.shownLayer();
    ASSERT_EQ(rows.channelCount(), 4);

    choose(UZudEleChannel::kNewMaskCommand);
    JQ::FBitmap* mask = layer->mask;
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(rows.currentRow(), 4);
    EXPECT_EQ(target(), mask) << "the engine paints into the new mask";
    showMaskRow();
    idle();
    ASSERT_GT(mask->views.count, 0) << "the mask row shows its thumbnail";

    edit(kUndo);
    ASSERT_EQ(layer->mask, nullptr);
    EXPECT_EQ(rows.channelCount(), 4);
    EXPECT_EQ(rows.currentRow(), 0) << "the mask row went away with the mask";
    EXPECT_EQ(target(), layer) << "nothing paints into the mask the undo keeps";
    EXPECT_EQ(mask->views.count, 0) << "no thumbnail stays on the mask the undo keeps";
    ZudDocImageState* state = rows.document();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->currentChannel, 0);
    idle();
    EXPECT_FALSE(rows.refreshPending());
    EXPECT_FALSE(rows.grab().isNull());

    edit(kRedo);
    ASSERT_EQ(layer->mask, mask);
    EXPECT_EQ(rows.channelCount(), 5);
    EXPECT_LT(rows.currentRow(), 5);
    idle();
    EXPECT_GT(mask->views.count, 0) << "the mask row shows its thumbnail again";
}

// A mask deleted (without applying it) comes back with Undo and goes again with Redo.
TEST_F(ChannelUndoProgram, RedoOfADeletedMaskTakesItsRowAway) {
    ASSERT_TRUE(start());
    CEleChannelView& rows = page->rows();
    JQ::FBitmap* layer = rows.shownLayer();
    choose(UZudEleChannel::kNewMaskCommand);
    JQ::FBitmap* mask = layer->mask;
    ASSERT_NE(mask, nullptr);
    page->askApplyMask = [] { return UZudEleChannel::ApplyAnswer::no; };
    choose(UZudEleChannel::kDeleteCommand);
    ASSERT_EQ(layer->mask, nullptr);
    idle();

    edit(kUndo);
    ASSERT_EQ(layer->mask, mask);
    ASSERT_EQ(rows.channelCount(), 5);
    choose(UZudEleChannel::kDownCommand);
    choose(UZudEleChannel::kDownCommand);
    choose(UZudEleChannel::kDownCommand);
    choose(UZudEleChannel::kDownCommand);
    ASSERT_EQ(rows.currentRow(), 4);
    showMaskRow();
    idle();
    ASSERT_GT(mask->views.count, 0);

    edit(kRedo);
    ASSERT_EQ(layer->mask, nullptr);
    EXPECT_EQ(rows.channelCount(), 4);
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_EQ(target(), layer);
    EXPECT_EQ(mask->views.count, 0);
    idle();
    EXPECT_FALSE(rows.grab().isNull());
}

}  // namespace
