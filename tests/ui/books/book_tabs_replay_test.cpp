// The scrap and open-file tabs as the program installs them: recorded steps of codes 2200-2208
// and 2300-2303 reach the live pages through the recorder's table, the open-file page forgets
// a document through its hook, and a step for a page that is gone does not apply.
#include <memory>

#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/engine.h"
#include "layer_page_rig.h"
#include "recorder/macro_base.h"
#include "recorder/macro_playback.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/openfile/cc_book_file_list.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/openfile/file_book_windows.h"
#include "ui/books/scrap/cc_book_scrap_list.h"
#include "ui/books/scrap/cp_book_scrap_box.h"
#include "ui/panel/book/book_box_pages.h"

namespace {

// Plays recorded steps by their code against live scrap and open-file pages and checks both the
// reported result and the change in the page's list. The fixture installs the book pages first; a
// test then makes one page, hands it the document through its hook and plays codes. A step finds
// the page without being given it, so its result depends on whether the page still exists and what
// it holds.
int playCode(int32_t code) {
    return CMacroBase::createByCode(code)->play(false, false);
}

class BookTabsReplayTest : public LayerPageRig {
  protected:
    void SetUp() override {
        LayerPageRig::SetUp();
        installBookPages();
        // Does nothing in place of the frame's command, since these tests have no main frame. The
        // table is shared, so TearDown empties it again.
        fileBookWindows().runFrameCommand = [](uint32_t) {};
        doc->state.selectLayer(0, 0);
    }
    void TearDown() override {
        fileBookWindows() = {};
        LayerPageRig::TearDown();
    }
};

TEST_F(BookTabsReplayTest, ScrapCodesReachTheLivePage) {
    BookBoxPage made = makeBookBoxPage(kScrapBookTab, nullptr);
    // Owns the raw widget pointer, which lets the test destroy the page midway with reset.
    std::unique_ptr<QWidget> owner(made.widget);
    auto* scrap = dynamic_cast<CpBookScrapBox*>(made.widget);
    ASSERT_NE(scrap, nullptr);
    made.hooks.setDocument(&doc->state);
    EXPECT_EQ(playCode(2200), kMacroPlayNotApplicable);  // nothing selected
    // Selecting everything is what makes code 2200, refused just before, apply.
    adapter().runAid(std::make_unique<JQ::Pinsel::AidSelectionAll>(&doc->state, 0, false).release(),
                     0);
    EXPECT_EQ(playCode(2200), kMacroPlayDone);
    EXPECT_EQ(playCode(2200), kMacroPlayDone);
    EXPECT_EQ(scrap->list().count(), 2);
    // With two scraps in the list, 2204 makes entry 0 current, 2208 hides that entry and 2203
    // removes one, leaving a count of 1.
    EXPECT_EQ(playCode(2204), kMacroPlayDone);
    EXPECT_EQ(scrap->list().currentIndex(), 0);
    EXPECT_EQ(playCode(2208), kMacroPlayDone);
    EXPECT_FALSE(scrap->list().scrapAt(0)->visible);
    EXPECT_EQ(playCode(2203), kMacroPlayDone);
    EXPECT_EQ(scrap->list().count(), 1);
    // Code 2203 worked a moment ago; only the loss of the page makes it not applicable now.
    owner.reset();
    EXPECT_EQ(playCode(2203), kMacroPlayNotApplicable);
}

TEST_F(BookTabsReplayTest, FileCodesAndTheForgetHook) {
    BookBoxPage made = makeBookBoxPage(kFileBookTab, nullptr);
    std::unique_ptr<QWidget> owner(made.widget);
    auto* files = dynamic_cast<CpBookFileBox*>(made.widget);
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(made.hooks.forgetDocument);
    EXPECT_EQ(playCode(2303), kMacroPlayNotApplicable);  // no document open
    made.hooks.setDocument(&doc->state);
    EXPECT_EQ(files->list().count(), 1);
    for (int32_t code = 2300; code <= 2303; ++code)
        EXPECT_EQ(playCode(code), kMacroPlayDone) << code;
    // Forgetting the only document empties the list, so 2300, which played just before, no longer
    // applies.
    made.hooks.forgetDocument(doc->state);
    EXPECT_EQ(files->list().count(), 0);
    EXPECT_EQ(playCode(2300), kMacroPlayNotApplicable);
}

}  // namespace
