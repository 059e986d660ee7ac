// The book box in the running program (offscreen): a layered file opened at start shows its
// layers in the layer book on the first tab with every thumbnail drawn, and the layer book
// follows a layer loaded into the document.
#include <gtest/gtest.h>

#include <QProcess>
#include <QScrollBar>
#include <string>
#include <vector>

#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/docview/mdi_child_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/ele_tab_ctrl.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

// The names of the folder's layers, top first as the rows list them.
std::vector<std::string> bookProgramRowNames(const JQ::FBitmap* folder) {
    std::vector<std::string> names;
    for (int32_t i = CEleLayerView::childCount(folder) - 1; i >= 0; --i)
        names.emplace_back(CEleLayerView::childAt(folder, i)->name.c_str());
    return names;
}

class BookBoxImageMagick : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // A PSD written by ImageMagick: the merged picture first, then one layer per labelled image.
    std::filesystem::path makeLayeredPsd() {
        const std::filesystem::path psd = files() / "layered.psd";
        QProcess convert;
        convert.start(QStringLiteral("convert"), {"(",       "-size",
                                                  "24x16",   "xc:white",
                                                  ")",       "(",
                                                  "-size",   "24x16",
                                                  "xc:red",  "-set",
                                                  "label",   "bottom",
                                                  ")",       "(",
                                                  "-size",   "12x8",
                                                  "xc:blue", "-set",
                                                  "label",   "top",
                                                  ")",       QString::fromStdString(psd.string())});
        const bool made = convert.waitForFinished(60000) &&
                          convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
        return made ? psd : std::filesystem::path();
    }

    bool start(const std::filesystem::path& file) {
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(file.string())});
        if (!app->InitInstance()) return false;
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        return frame && frame->commandPanel();
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
};

TEST_F(BookBoxImageMagick, OpenedLayeredFileFillsTheLayerBookOnTheFirstTab) {
    const std::filesystem::path psd = makeLayeredPsd();
    ASSERT_FALSE(psd.empty()) << "ImageMagick's convert wrote no PSD";
    ASSERT_TRUE(start(psd));

    auto* box = dynamic_cast<CpBookBox*>(frame->commandPanel()->box(4));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, CpBookBox::instance());
    EXPECT_EQ(box->currentTab(), 0);
    EXPECT_EQ(box->tabs().count(), 8);
    EXPECT_EQ(box->tabs().tabToolTip(0), QString::fromUtf8("ﾚｲﾔﾌﾞｯｸ"));
    auto* page = dynamic_cast<UZudEleLayer*>(box->page(0));
    ASSERT_NE(page, nullptr) << "the layer book sits on the first tab";
    EXPECT_FALSE(page->isHidden());
    for (int tab = 1; tab < 8; ++tab) {
        EXPECT_EQ(dynamic_cast<UZudEleLayer*>(box->page(tab)), nullptr) << tab;
        EXPECT_TRUE(box->page(tab)->isHidden()) << tab;
    }

    CEleLayerView& rows = page->rows();
    ASSERT_NE(rows.document(), nullptr) << "the opened file is shown";
    EXPECT_EQ(bookProgramRowNames(rows.shownFolder()), (std::vector<std::string>{"top", "bottom"}));
    EXPECT_FALSE(rows.updateRows(BookPage::kOpenBudgetMs))
        << "opening the file drew every thumbnail already";
    EXPECT_EQ(page->folderList().count(), 2);

    // The idle passes serve the current tab and leave the rows as they are.
    appuitest::pumpUntil([] { return false; }, 50);
    EXPECT_NE(rows.document(), nullptr);
    EXPECT_EQ(bookProgramRowNames(rows.shownFolder()), (std::vector<std::string>{"top", "bottom"}));

    // Switching away and back keeps the document and the current row.
    const int32_t current = rows.currentIndex();
    box->selectTab(kUndoBookTab);
    EXPECT_TRUE(page->isHidden());
    box->selectTab(kLayerBookTab);
    EXPECT_FALSE(page->isHidden());
    EXPECT_EQ(rows.currentIndex(), current);
    EXPECT_EQ(rows.document()->currentLayer, current);
}

TEST_F(BookBoxImageMagick, DocumentClosedEmptiesTheLayerBook) {
    const std::filesystem::path psd = makeLayeredPsd();
    ASSERT_FALSE(psd.empty()) << "ImageMagick's convert wrote no PSD";
    ASSERT_TRUE(start(psd));
    auto* page = dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(0));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->rows().document(), nullptr);
    app->CloseAllDocuments(false);
    appuitest::pumpUntil([&] { return page->rows().document() == nullptr; }, 2000);
    EXPECT_EQ(page->rows().document(), nullptr);
    EXPECT_EQ(page->rows().shownFolder(), nullptr);
    EXPECT_EQ(page->folderList().count(), 0);
}

// Choosing another layer through the layer book shows it in the document window's caption.
TEST_F(BookBoxImageMagick, ALayerChosenInTheBookShowsInTheCaption) {
    const std::filesystem::path psd = makeLayeredPsd();
    ASSERT_FALSE(psd.empty()) << "ImageMagick's convert wrote no PSD";
    ASSERT_TRUE(start(psd));
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* page = dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(0));
    ASSERT_NE(page, nullptr);
    // The caption names the current layer first; the book then makes the other one current.
    const QString before = child->windowTitle();
    const std::string otherName = before.contains(QStringLiteral("(bottom,")) ? "top" : "bottom";
    ASSERT_FALSE(before.contains(QString::fromStdString("(" + otherName + ",")))
        << before.toStdString();
    const int32_t other = page->rows().currentIndex() == 0 ? 1 : 0;
    CpBookBox::instance()->refreshLayerBook(other);
    EXPECT_TRUE(child->windowTitle().contains(QString::fromStdString("(" + otherName + ",")))
        << child->windowTitle().toStdString();
}

}  // namespace
