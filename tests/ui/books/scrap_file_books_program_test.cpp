// The scrap and open-file books in the running program (offscreen) with two documents, used as
// a user would: the open-file book lists both and brings one forward on a click, a scrap
// recorded from the first document's selection is recalled into the second as its float, and
// closing a document from the open-file book leaves the other one's row.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>

#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/cmd_target.h"
#include "platform/docview/document.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/openfile/cc_book_file_list.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/scrap/cc_book_scrap_list.h"
#include "ui/books/scrap/cp_book_scrap_box.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

constexpr uint32_t kSelectAllCommand = 33501;
constexpr uint32_t kRecordScrapItem = 35074;
constexpr uint32_t kRecallScrapItem = 35075;
constexpr uint32_t kCloseFileItem = 35087;

class ScrapFileBooksProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        CDocument::setSavePrompt({});
        PrivateFoldersTest::TearDown();
    }

    bool writePicture(const char* name, Qt::GlobalColor colour, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(QString::fromStdString((files() / name).string()));
    }
    bool start() {
        if (!writePicture("first.png", Qt::red, 24, 16) ||
            !writePicture("second.png", Qt::blue, 40, 30))
            return false;
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString((files() / "first.png").string()),
                           QString::fromStdString((files() / "second.png").string())});
        if (!app->InitInstance()) return false;
        // A changed document closes without asking.
        CDocument::setSavePrompt([](CDocument&) { return CDocument::SavePromptAnswer::discard; });
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        CpBookBox* box = CpBookBox::instance();
        if (!frame || !box) return false;
        filePage = dynamic_cast<CpBookFileBox*>(box->page(kFileBookTab));
        scrapPage = dynamic_cast<CpBookScrapBox*>(box->page(kScrapBookTab));
        return filePage && scrapPage;
    }
    static QAction* item(QMenu& menu, uint32_t id) {
        return menu.findChild<QAction*>(QString::number(id));
    }
    // Clicks the open-file book's row, as the user brings a document forward.
    void clickFileRow(int32_t row) {
        QTest::mouseClick(&filePage->list(), Qt::LeftButton, {}, QPoint(120, row * 37 + 18));
        QApplication::processEvents();
    }
    // Whether the layer belongs to the document's tree.
    static bool inTreeOf(const JQ::FBitmap* layer, const ZudDocImageState* document) {
        return layer && document && layer->root == document->root.get();
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
    CpBookFileBox* filePage = nullptr;
    CpBookScrapBox* scrapPage = nullptr;
};

TEST_F(ScrapFileBooksProgram, TwoDocumentsThroughTheOpenFileAndScrapBooks) {
    ASSERT_TRUE(start());
    CpBookBox::instance()->selectTab(kFileBookTab);
    CcBookFileList& files = filePage->list();
    ASSERT_EQ(files.count(), 2) << "both opened documents are listed";
    EXPECT_EQ(files.currentIndex(), 1) << "the second one, opened last, is active";
    ZudDocImageState* first = files.documentAt(0);
    ZudDocImageState* second = files.documentAt(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->info.width, 24);

    clickFileRow(0);
    EXPECT_EQ(files.currentIndex(), 0) << "a click brings the first document forward";

    // A scrap of the first document's selection.
    CpBookBox::instance()->selectTab(kScrapBookTab);
    EXPECT_FALSE(item(*scrapPage->buildMenu(), kRecordScrapItem)->isEnabled())
        << "nothing selected: nothing to record";
    ASSERT_TRUE(frame->OnCmdMsg(kSelectAllCommand, nullptr));
    {
        auto menu = scrapPage->buildMenu();
        ASSERT_TRUE(item(*menu, kRecordScrapItem)->isEnabled());
        item(*menu, kRecordScrapItem)->trigger();
    }
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    CcBookScrapList& scraps = scrapPage->list();
    ASSERT_EQ(scraps.count(), 1);
    EXPECT_EQ(scraps.currentIndex(), 0);
    // The redraw timer may have given the idle pass already.
    scrapPage->refreshIdle(0);
    EXPECT_EQ(scraps.thumbnailCount(), 1u) << "its thumbnail is drawn on the next idle pass";

    // Recalled into the second document: its float lies in that document's tree only.
    CpBookBox::instance()->selectTab(kFileBookTab);
    clickFileRow(1);
    ASSERT_EQ(files.currentIndex(), 1);
    CpBookBox::instance()->selectTab(kScrapBookTab);
    {
        auto menu = scrapPage->buildMenu();
        ASSERT_TRUE(item(*menu, kRecallScrapItem)->isEnabled());
        item(*menu, kRecallScrapItem)->trigger();
    }
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    ASSERT_EQ(second->root->editList.count, 1);
    const JQ::FBitmap* pasted = second->root->editList[0];
    EXPECT_TRUE(inTreeOf(pasted, second));
    EXPECT_EQ(pasted->width, 24);
    EXPECT_EQ(first->root->editList.count, 0);
    EXPECT_EQ(scraps.count(), 1) << "the scrap stays in the book";

    // Closing the second document from the open-file book leaves the first one's row.
    CpBookBox::instance()->selectTab(kFileBookTab);
    {
        auto menu = filePage->buildMenu();
        ASSERT_TRUE(item(*menu, kCloseFileItem)->isEnabled());
        item(*menu, kCloseFileItem)->trigger();
    }
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    appuitest::pumpUntil([&] { return files.count() == 1; }, 2000);
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.documentAt(0), first);
    EXPECT_EQ(files.currentIndex(), 0);
}

}  // namespace
