// Whether a document counts as changed, as the user meets it in the running program: every kind
// of change (a menu command, a layer book command, a brush stroke, a move merged into the step
// before it, the path book's commands) makes it modified, enables 上書き保存, which then writes
// what the document shows, and makes closing ask; undoing back to the state last saved makes it
// unchanged again, and undoing past it then saving writes the undone state. The written pictures
// are read back with Qt's own reader; the paths by reading the file into a fresh tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/pinsel/actions/aid_move.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/books/path/path_book_rules.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/view/zud_view.h"

namespace modified_state_test {

namespace fs = std::filesystem;
using appuitest::pumpUntil;
using appuitest::QuestionAnswerer;
using pathbook::PathCommand;

constexpr uint32_t kNewBackgroundLayer = 34101;

constexpr int32_t kRecordedTrimMargins = 218;
constexpr int kModifiedWidth = 40, kModifiedHeight = 30;
const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);

// Red with a blue right half and a green column at x = 5: every edit below shows in it.
QImage originalPicture() {
    QImage image(kModifiedWidth, kModifiedHeight, QImage::Format_RGB32);
    for (int y = 0; y < kModifiedHeight; ++y)
        for (int x = 0; x < kModifiedWidth; ++x)
            image.setPixel(x, y, x == 5 ? kGreen : x >= kModifiedWidth / 2 ? kBlue : kRed);
    return image;
}

QImage readPicture(const fs::path& path) {
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

// The pixels of two pictures that differ (all of them when the sizes differ).
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return kModifiedWidth * kModifiedHeight;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++n;
    return n;
}

// The number of paths a .zjx holds, read into a tree of a document that is never shown.
int32_t pathsIn(const fs::path& path) {
    CZudDoc reader;
    FBitmapFileIO record;
    if (!reader.loadFile(path, record)) return -1;
    std::unique_ptr<JQ::FBitmap> tree = record.takeTree();
    auto* root = dynamic_cast<JQ::FBitmapRoot*>(tree.get());
    return root ? root->paths.count : -1;
}

class ModifiedState : public appuitest::PrivateFoldersTest {
  public:
    void TearDown() override {
        stop();
        getCommandPanel().selectTool(viewtest::kToolBrush);
        PrivateFoldersTest::TearDown();
    }

    // Starts the program on the file; the document, its view active and settled.
    CZudDoc* start(const fs::path& file) {
        stop();
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(file.string())});
        if (!app->InitInstance()) return nullptr;
        main = app->m_pMainWnd;
        doc = dynamic_cast<CZudDoc*>(main->GetActiveDocument());
        if (!doc) return nullptr;
        for (CMDIChildWnd* child : main->children())
            if (auto* v = dynamic_cast<CZudView*>(child->GetActiveView()))
                if (v->GetDocument() == doc) view = v;
        if (!view || !pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }))
            return nullptr;
        return doc;
    }
    // Ends a program a case started (one that failed half-way included).
    void stop() {
        if (!app) return;
        app->ExitInstance();
        app.reset();
        doc = nullptr;
        view = nullptr;
    }
    fs::path picture(const std::string& name) {
        const fs::path path = files() / name;
        EXPECT_TRUE(originalPicture().save(QString::fromStdString(path.string())));
        return path;
    }

    bool saveEnabled() { return main->queryCommand(kFileSave).enabled(); }
    // 上書き保存 as the menu runs it; a question about what the format keeps is answered はい.
    void save() {
        QuestionAnswerer yes(QMessageBox::Yes);
        main->routeCommand(kFileSave);
    }
    // Whether closing the document would ask first (the question is cancelled: it stays open).
    bool closingAsks() {
        QuestionAnswerer cancel(QMessageBox::Cancel);
        const bool mayClose = doc->SaveModified();
        EXPECT_EQ(cancel.texts.size(), mayClose ? 0u : 1u);
        return !mayClose;
    }
    // Everything that says the document is changed agrees, and says it.
    void expectModified(bool modified, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(doc->IsModified(), modified);
        EXPECT_EQ(saveEnabled(), modified);
        EXPECT_EQ(closingAsks(), modified);
    }

    CZudView& activeView() { return *view; }
    static CpBookPathBox& pathBook() {
        return *dynamic_cast<CpBookPathBox*>(CpBookBox::instance()->page(kPathBookTab));
    }
    static UZudEleLayer& layerBook() {
        return *dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(kLayerBookTab));
    }

    // The floats one pixel to the right, by the action the arrow key runs.
    void moveFloat() { getPinsel().runAid(new JQ::Pinsel::AidMove(&doc->state, 1.0f, 0.0f), 6); }
    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }
    // A black brush stroke along the row.
    void stroke(int32_t fromX, int32_t toX, int32_t y) {
        JQ::CCommandPanel& panel = getCommandPanel();
        panel.selectTool(viewtest::kToolBrush);
        viewtest::setBrushDiameter(panel, 6);
        viewtest::setDrawingColor(panel, 0, 0, 0);
        mouse(QEvent::MouseButtonPress, fromX, y);
        mouse(QEvent::MouseMove, (fromX + toX) / 2, y);
        mouse(QEvent::MouseMove, toX, y);
        mouse(QEvent::MouseButtonRelease, toX, y);
    }

    std::unique_ptr<CZudApp> app;
    CMDIFrameWnd* main = nullptr;
    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
    int32_t steps = 0;  // undo steps a case counted
};

// A change to a picture file. The file's pixels after the change must pass `shows`; with
// mergesIntoSavedStep the change is made in two steps with a save between them, the second
// merging into the first's undo step, so that no undo comes back to the saved state.
struct PictureCase {
    const char* name;
    std::function<void(ModifiedState&)> change;
    std::function<bool(const QImage&)> shows;
    bool mergesIntoSavedStep = false;
    std::function<void(ModifiedState&)> firstStep = {};
};

class PictureChange : public ModifiedState {
  public:
    void run(const PictureCase& c) {
        SCOPED_TRACE(c.name);
        const fs::path file = picture("picture.png");
        const QImage original = readPicture(file);
        ASSERT_EQ(differing(original, originalPicture()), 0);
        ASSERT_NE(start(file), nullptr);
        expectModified(false, "opened");
        if (c.mergesIntoSavedStep) {
            c.firstStep(*this);
            save();
            expectModified(false, "the first step saved");
        }
        c.change(*this);
        expectModified(true, "changed");
        if (!c.mergesIntoSavedStep) {
            ASSERT_TRUE(main->routeCommand(kUndo));
            expectModified(false, "undone back to the file's state");
            ASSERT_TRUE(main->routeCommand(kRedo));
            expectModified(true, "redone");
        }
        save();
        expectModified(false, "saved");
        const QImage changed = readPicture(file);
        EXPECT_TRUE(c.shows(changed)) << "the file shows the change";
        EXPECT_GT(differing(changed, original), 0);

        // Undone past the save: the file is the original picture again once saved.
        ASSERT_TRUE(main->routeCommand(kUndo));
        expectModified(true, "undone past the save");
        save();
        expectModified(false, "the undone state saved");
        EXPECT_EQ(differing(readPicture(file), original), 0);
        ASSERT_TRUE(main->routeCommand(kRedo));
        expectModified(true, "redone past the save");
        stop();
    }
};

TEST_F(PictureChange, EveryKindOfChangeIsSavedAndUndoneToTheFile) {
    const PictureCase cases[] = {
        {"menu: 左右反転",
         [](ModifiedState& t) { ASSERT_TRUE(t.main->routeCommand(kFlipLeftRight)); },
         [](const QImage& saved) {
             return differing(saved, originalPicture().mirrored(true, false)) == 0;
         }},
        {"layer book: 新規背景ﾚｲﾔ",
         [](ModifiedState&) { ASSERT_EQ(layerBook().runCommand(kNewBackgroundLayer), 1); },
         [](const QImage& saved) {
             QImage white(kModifiedWidth, kModifiedHeight, QImage::Format_RGB32);
             white.fill(Qt::white);
             return differing(saved, white) == 0;
         }},
        {"brush stroke",
         [](ModifiedState& t) {
             t.stroke(8, 32, 15);
             ASSERT_EQ(t.doc->state.undo.undoCount(), 1);
         },
         [](const QImage& saved) {
             return qRed(saved.pixel(12, 15)) < 0x20 && qBlue(saved.pixel(28, 15)) < 0x20 &&
                    saved.pixel(12, 2) == kRed && saved.pixel(28, 2) == kBlue;
         }},
        {"a pasted float moved twice, the second move merged into the first",
         [](ModifiedState& t) {
             t.moveFloat();
             ASSERT_EQ(t.doc->state.undo.undoCount(), t.steps) << "merged into the first move";
         },
         [](const QImage& saved) {
             return saved.pixel(7, 10) == kGreen && saved.pixel(5, 10) == kRed &&
                    saved.pixel(kModifiedWidth / 2 + 2, 10) == kBlue &&
                    saved.pixel(kModifiedWidth / 2 + 1, 10) == kRed;
         },
         true,
         [](ModifiedState& t) {
             ASSERT_TRUE(t.main->routeCommand(kSelectAll));
             ASSERT_TRUE(t.main->routeCommand(kCopy));
             ASSERT_TRUE(t.main->routeCommand(kPaste));
             ASSERT_EQ(t.doc->state.root->editList.count, 1) << "the paste floats";
             t.steps = t.doc->state.undo.undoCount();
             t.moveFloat();
             ASSERT_EQ(t.doc->state.undo.undoCount(), ++t.steps) << "the first move, a step";
         }},
    };
    for (const PictureCase& c : cases) run(c);
}

// The path book's commands on a .zjx, which keeps paths: the path count the file holds after each
// save is the one the book showed.
TEST_F(ModifiedState, PathBookCommandsAreSavedAndUndoneToTheFile) {
    struct Case {
        PathCommand command;
        const char* name;
        int32_t delta;
    };
    const Case cases[] = {
        {PathCommand::newPathLayer, "新規ﾊﾟｽﾚｲﾔ", 1}, {PathCommand::duplicate, "複製", 1},
        {PathCommand::paste, "貼り付け", 1},          {PathCommand::remove, "削除", -1},
        {PathCommand::cut, "切り取り", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A .zjx of three paths, saved by the program itself.
        const fs::path png = picture("paths.png");
        const fs::path file = files() / "paths.zjx";
        ASSERT_NE(start(png), nullptr);
        CpBookBox::instance()->selectTab(kPathBookTab);
        CpBookPathBox& book = pathBook();
        ASSERT_EQ(book.runCommand(PathCommand::newPathLayer), 1);
        ASSERT_EQ(book.runCommand(PathCommand::newPathLayer), 1);
        ASSERT_EQ(book.runCommand(PathCommand::copy), 1);
        const int32_t before = doc->state.root->paths.count;
        ASSERT_EQ(before, 3);
        ASSERT_TRUE(doc->OnSaveDocument(file.string()));
        ASSERT_EQ(pathsIn(file), before);
        expectModified(false, "saved as .zjx");

        ASSERT_EQ(book.runCommand(c.command), 1);
        ASSERT_EQ(doc->state.root->paths.count, before + c.delta);
        expectModified(true, "changed");
        ASSERT_TRUE(main->routeCommand(kUndo));
        EXPECT_EQ(doc->state.root->paths.count, before);
        expectModified(false, "undone back to the file's state");
        ASSERT_TRUE(main->routeCommand(kRedo));
        expectModified(true, "redone");
        save();
        expectModified(false, "saved");
        EXPECT_EQ(pathsIn(file), before + c.delta);

        ASSERT_TRUE(main->routeCommand(kUndo));
        expectModified(true, "undone past the save");
        save();
        EXPECT_EQ(pathsIn(file), before);
        expectModified(false, "the undone state saved");
        stop();
        fs::remove(file);
    }
}

// A change that leaves no undo step (a path's shown flag) keeps the document modified until it is
// saved, whatever is undone meanwhile.
TEST_F(ModifiedState, AChangeWithoutAnUndoStepStaysUntilSaved) {
    const fs::path file = picture("flag.png");
    ASSERT_NE(start(file), nullptr);
    ASSERT_TRUE(main->routeCommand(kFlipLeftRight));
    ASSERT_TRUE(main->routeCommand(kUndo));
    expectModified(false, "undone back");
    doc->state.setModifiedFlag();
    expectModified(true, "a change outside the history");
    ASSERT_TRUE(main->routeCommand(kRedo));
    ASSERT_TRUE(main->routeCommand(kUndo));
    expectModified(true, "still, after undo and redo");
    save();
    expectModified(false, "saved");
}

// 余白を削除 on a picture whose content reaches every edge: nothing changes, nothing is asked and
// 上書き保存 leaves the JPEG's bytes as they were.
TEST_F(ModifiedState, TrimmingAPictureWithoutMarginsChangesNothing) {
    const fs::path file = files() / "full.jpg";
    ASSERT_TRUE(originalPicture().save(QString::fromStdString(file.string()), "JPG", 90));
    const fs::file_time_type old = fs::last_write_time(file) - std::chrono::hours(48);
    fs::last_write_time(file, old);
    const std::string before = appuitest::readFile(file);
    ASSERT_NE(start(file), nullptr);
    // Chosen from its menu, and as a recorded step: the picture stays as it is.
    EXPECT_TRUE(main->routeCommand(kTrimMargins));
    std::vector<uint8_t> none;
    EXPECT_EQ(doc->runMacroCommand(kRecordedTrimMargins, false, false, none), 1);
    EXPECT_EQ(doc->state.getWidth(), kModifiedWidth);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    expectModified(false, "trimmed");
    main->OnCmdMsg(kFileSave, nullptr);
    EXPECT_EQ(appuitest::readFile(file), before);
    EXPECT_EQ(fs::last_write_time(file), old);
}

// With a white margin the command is offered, trims, and undoing it unmarks the document.
TEST_F(ModifiedState, TrimmingAMarginIsAStepToUndo) {
    QImage framed(kModifiedWidth, kModifiedHeight, QImage::Format_RGB32);
    framed.fill(Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 4; x < 30; ++x) framed.setPixel(x, y, kBlue);
    const fs::path file = files() / "framed.png";
    ASSERT_TRUE(framed.save(QString::fromStdString(file.string())));
    ASSERT_NE(start(file), nullptr);
    EXPECT_TRUE(main->queryCommand(kTrimMargins).enabled());
    EXPECT_TRUE(main->routeCommand(kTrimMargins));
    EXPECT_EQ(doc->state.getWidth(), 26);
    EXPECT_EQ(doc->state.getHeight(), 10);
    expectModified(true, "trimmed");
    // Nothing more to trim: chosen again, it adds no step.
    const int steps = doc->state.undo.undoCount();
    EXPECT_TRUE(main->routeCommand(kTrimMargins));
    EXPECT_EQ(doc->state.undo.undoCount(), steps);
    EXPECT_EQ(doc->state.getWidth(), 26);
    ASSERT_TRUE(main->routeCommand(kUndo));
    EXPECT_EQ(doc->state.getWidth(), kModifiedWidth);
    expectModified(false, "undone");
}

}  // namespace modified_state_test
