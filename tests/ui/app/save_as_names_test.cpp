// A new document with a text layer made by the path-text tool, saved under a name through the
// main window's routing and the library's save dialog as a user saves it: the window's caption,
// the document's path, the recent files and the open-file book's row all take the file's name.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <filesystem>
#include <string>
#include <vector>

#include "document/new_doc_request.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/mdi_child_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/paths/path_tools_program_support.h"
#include "ui/books/openfile/cc_book_file_list.h"
#include "ui/books/openfile/cp_book_file_box.h"
#include "ui/books/rowlist/book_row_rules.h"

namespace {

namespace fs = std::filesystem;

// Keeps the region of every paint the widget gets.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    QRegion painted;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

class SaveAsNames : public pathprogram::PathProgramTest {
  protected:
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        PathProgramTest::TearDown();
    }

    // A new document whose current layer became a text layer: the path-text tool clicked on the
    // plain layer, and the question it asks answered with OK.
    CZudView* newDocumentWithTextLayer() {
        if (app->newDocument(false, false, nullptr, 0) != kNewDocCreated) return nullptr;
        CZudView* view = activeView();
        if (!view) return nullptr;
        getCommandPanel().selectTool(pathprogram::kNewTextOnPath);
        appuitest::QuestionAnswerer ok(QMessageBox::Ok);
        mouse(*view, QEvent::MouseButtonPress, deviceOf(*view, 40, 40));
        mouse(*view, QEvent::MouseButtonRelease, deviceOf(*view, 40, 40));
        return view;
    }

    static CcBookFileList* fileList() {
        CpBookBox* box = CpBookBox::instance();
        auto* page = box ? dynamic_cast<CpBookFileBox*>(box->page(kFileBookTab)) : nullptr;
        return page ? &page->list() : nullptr;
    }
};

TEST_F(SaveAsNames, TheSavedFilesNameReachesTheCaptionRecentFilesAndTheOpenFileBook) {
    struct Case {
        uint32_t command;
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {kFileSaveAs, "寄せ書き.zjx", "名前を付けて保存"},
        {kFileSave, "second.zjx", "上書き保存 of a new document goes on as 名前を付けて保存"},
    };
    installBookPages();
    ASSERT_TRUE(startProgram());
    CpBookBox* box = CpBookBox::instance();
    ASSERT_NE(box, nullptr);
    box->selectTab(kFileBookTab);
    std::vector<std::string> saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CZudView* view = newDocumentWithTextLayer();
        ASSERT_NE(view, nullptr);
        auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        JQ::FBitmap* current = doc->state.folder->child(doc->state.currentLayer);
        ASSERT_TRUE(current && current->path) << "the question made a text layer";
        ASSERT_EQ(viewtest::currentToolId(), pathprogram::kTextPathTool) << "still current";

        CcBookFileList* list = fileList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        const int32_t row = list->count() - 1;
        ASSERT_GE(row, 0);
        ASSERT_EQ(list->documentAt(row), &doc->state) << "the new document's row is the last";
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        PaintWatch watch(*list);

        const fs::path file = files() / c.name;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            JQFileDialog::settle();
            d.chooseFolder(files().string());
            d.typeName(c.name);
            JQFileDialog::settle();
            d.clickOk();
        });
        app->m_pMainWnd->routeCommand(c.command);
        JQFileDialog::setDriver(nullptr);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ASSERT_TRUE(fs::exists(file)) << "the file is written";
        saved.insert(saved.begin(), file.string());

        EXPECT_EQ(doc->GetPathName(), file.string());
        const std::string caption = view->GetParentFrame()->windowTitle().toStdString();
        EXPECT_EQ(caption.substr(0, caption.find(' ')), c.name) << caption;
        EXPECT_EQ(app->recentFiles(), saved) << "the saved file leads the recent files";
        // The row reads the name as it is drawn: it must be drawn again.
        const QRect rowRect(0, (row - list->topIndex()) * bookrows::kRowHeight, list->width(),
                            bookrows::kRowHeight);
        EXPECT_TRUE(watch.painted.intersects(rowRect)) << "the open-file book's row is redrawn";
    }
}

}  // namespace
