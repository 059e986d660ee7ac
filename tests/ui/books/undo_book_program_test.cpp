// The undo book in the running program (offscreen), used as a user would: 記録 writes a snapshot
// of the document into UndoBook beside the Env folder, named as the document goes by (its
// file's name, without the view's readouts), 呼び出し opens it as a new untitled
// document with the snapshot's pixels, and a recorded 呼び出し step plays back the same way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <filesystem>
#include <memory>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/doc_template.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/undo/uzud_ele_undo.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

constexpr int kWidth = 20, kHeight = 12;

// The picture the program opens: red, with a blue and a green pixel to tell places apart.
QRgb undoProgramPictureAt(int x, int y) {
    if (x == 3 && y == 2) return qRgb(0, 0, 255);
    if (x == kWidth - 1 && y == kHeight - 1) return qRgb(0, 255, 0);
    return qRgb(255, 0, 0);
}

// The document's composite at a pixel, 8 bits a channel.
QRgb shownAt(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    const int32_t lx = x & 63, ly = y & 63;
    return qRgb(colour.r.getPix(lx, ly) >> 8, colour.g.getPix(lx, ly) >> 8,
                colour.b.getPix(lx, ly) >> 8);
}

class UndoBookProgram : public appuitest::ProgramTest {
  protected:
    bool start() {
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, undoProgramPictureAt(x, y));
        const std::filesystem::path path = files() / "picture.png";
        if (!picture.save(QString::fromStdString(path.string()))) return false;
        installBookPages();
        if (!startProgram({path.string()})) return false;
        CpBookBox* box = CpBookBox::instance();
        if (!box) return false;
        box->selectTab(kUndoBookTab);
        page = dynamic_cast<UZudEleUndo*>(box->page(kUndoBookTab));
        return page != nullptr;
    }
    size_t documentCount() const {
        size_t count = 0;
        for (const auto& docTemplate : app->templates()) count += docTemplate->documents().size();
        return count;
    }
    // The item of the book's menu as the menu button opens it.
    bool itemEnabled(uint32_t id) {
        std::unique_ptr<QMenu> menu = page->buildMenu(true);
        QAction* action = menu->findChild<QAction*>(QString::number(id));
        return action && action->isEnabled();
    }
    void choose(uint32_t id) {
        std::unique_ptr<QMenu> menu = page->buildMenu(true);
        if (QAction* action = menu->findChild<QAction*>(QString::number(id))) action->trigger();
        QApplication::processEvents();  // a menu's command runs once the menu has closed
    }
    // Whether the active document is an untitled one showing the picture.
    void expectRecalledPicture(CZudDoc* recalled, const CZudDoc* original) {
        ASSERT_NE(recalled, nullptr);
        EXPECT_NE(recalled, original);
        EXPECT_TRUE(recalled->GetPathName().empty()) << recalled->GetPathName();
        EXPECT_EQ(recalled->state.info.width, kWidth);
        EXPECT_EQ(recalled->state.info.height, kHeight);
        ASSERT_TRUE(recalled->state.root);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += shownAt(*recalled->state.root, x, y) != undoProgramPictureAt(x, y);
        EXPECT_EQ(wrong, 0);
    }

    UZudEleUndo* page = nullptr;
};

TEST_F(UndoBookProgram, RecordedSnapshotIsRecalledAsANewUntitledDocument) {
    ASSERT_TRUE(start());
    CZudDoc* original = docHost().activeDocument();
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(itemEnabled(UZudEleUndo::kRecallCommand)) << "no snapshot yet";

    // The view has added its readouts (layer, opacity, mode) to the document's title.
    ASSERT_TRUE(appuitest::pumpUntil(
        [original] { return original->GetTitle().find(" (") != std::string::npos; }));
    ASSERT_TRUE(itemEnabled(UZudEleUndo::kRecordCommand));
    choose(UZudEleUndo::kRecordCommand);
    EXPECT_TRUE(std::filesystem::exists(folder / "UndoBook" / "0000.VUB"));
    ASSERT_EQ(page->rows().count(), 1);
    EXPECT_EQ(std::string(page->rows().rowAt(0)->name.c_str()), "picture.png")
        << "named as the document goes by, not with the view's readouts";
    EXPECT_EQ(page->rows().renameEdit()->text().toStdString(), "picture.png");

    ASSERT_TRUE(itemEnabled(UZudEleUndo::kRecallCommand));
    choose(UZudEleUndo::kRecallCommand);
    ASSERT_EQ(documentCount(), 2u);
    CZudDoc* recalled = docHost().activeDocument();
    expectRecalledPicture(recalled, original);
    ASSERT_TRUE(recalled->state.image && original->state.image);
    EXPECT_EQ(recalled->state.image->childCount(), original->state.image->childCount())
        << "the snapshot's layers are the new document's";

    // The recorded step replays the recall without a word.
    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    EXPECT_EQ(dispatchMacroStep(kMacroUndoBook, 1401, false, false, {}), kMacroPlayDone);
    EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
    ASSERT_EQ(documentCount(), 3u);
    CZudDoc* replayed = docHost().activeDocument();
    EXPECT_NE(replayed, recalled);
    expectRecalledPicture(replayed, original);
}

}  // namespace
