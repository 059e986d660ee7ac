// A file the program cannot read, whatever way it comes (dropped on the main window, 開く, a
// second start, the recent files, a batch over a folder, ﾚｲﾔの読み込み), is refused with the
// library's message and leaves no document behind; the document the user had active stays the
// active one, in front, so that the next command reaches it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/instance_role.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/batch/macro_batch_run.h"

namespace {

using appuitest::pumpUntil;

const std::string kRefused = "このファイルは読み込めません。";

// Answers every message box with OK, keeping its text; the box has the focus while it is up and
// the main window has it again at once, as a window manager gives it back when the box closes.
class RefusalAnswers {
  public:
    explicit RefusalAnswers(QWidget* mainWindow) : mainWindow_(mainWindow) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts.push_back(box->text().toStdString());
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWindow_)) {
                qsizetype shown = 0;
                for (CMDIChildWnd* child : frame->children()) shown += child->isHidden() ? 0 : 1;
                windowsListed.push_back(shown);
            }
            // The program is active again with its box, which holds the focus while it is up.
            if (auto* frame = dynamic_cast<CMDIFrameWnd*>(mainWindow_)) {
                QEvent active(QEvent::ApplicationActivate);
                QApplication::sendEvent(frame->mdiArea(), &active);
            }
            QApplication::setActiveWindow(box);
            box->button(QMessageBox::Ok)->click();
            QApplication::setActiveWindow(mainWindow_);
        });
        timer_.start(5);
    }
    std::vector<std::string> texts;
    // The document windows the Window menu lists while each box is up.
    std::vector<qsizetype> windowsListed;

  private:
    QWidget* mainWindow_;
    QTimer timer_;
};

class RefusedOpen : public appuitest::ProgramTest {
  protected:
    std::string picture(const std::string& name, QRgb colour) {
        QImage image(30 + int(pictures_.size()) * 10, 20, QImage::Format_RGB32);
        image.fill(colour);
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        pictures_.push_back(path.string());
        return path.string();
    }

    // b1.png, b2.png and g8.png open, in this order; g8.png active.
    void openThree() {
        picture("b1.png", qRgb(200, 0, 0));
        picture("b2.png", qRgb(0, 200, 0));
        picture("g8.png", qRgb(128, 128, 128));
        ASSERT_TRUE(startProgram(pictures_));
        ASSERT_EQ(documents().size(), 3u);
        QApplication::processEvents();
        ASSERT_EQ(activeName(), "g8.png");
    }

    std::vector<CDocument*> documents() const {
        std::vector<CDocument*> out;
        for (const auto& doc : app->docTemplate()->documents()) out.push_back(doc.get());
        return out;
    }

    // The active document's file name, and that its window is the one in front.
    std::string activeName() const {
        CMDIFrameWnd& frame = *app->m_pMainWnd;
        CDocument* doc = frame.GetActiveDocument();
        if (!doc) return "(none)";
        CMDIChildWnd* child = frame.MDIGetActive();
        if (!child || frame.mdiArea()->currentSubWindow() != child) return "(not in front)";
        return std::filesystem::path(doc->GetPathName()).filename().string();
    }

    std::string notes() {
        const std::filesystem::path path = files() / "notes.txt";
        appuitest::writeFile(path, "not a picture\n");
        return path.string();
    }

    // After the route: the library's refusal came once (where the route tells the user), and the
    // user's three documents are all there is, g8.png still active and in front, also once the
    // program went idle.
    void expectNothingLeftBehind(const RefusalAnswers& answers, const char* route,
                                 bool told = true) {
        if (told) {
            ASSERT_EQ(answers.texts.size(), 1u) << route;
            EXPECT_NE(answers.texts[0].find(kRefused), std::string::npos) << route;
            EXPECT_EQ(answers.windowsListed[0], 3) << route << ": no window for the refused file";
        }
        QApplication::processEvents();
        app->runIdleNow();
        QApplication::processEvents();
        EXPECT_EQ(documents().size(), 3u) << route;
        for (CDocument* doc : documents()) EXPECT_FALSE(doc->GetPathName().empty()) << route;
        EXPECT_EQ(activeName(), "g8.png") << route;
    }

  private:
    std::vector<std::string> pictures_;
};

TEST_F(RefusedOpen, DroppedOnTheMainWindow) {
    openThree();
    RefusalAnswers answers(app->m_pMainWnd);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(notes()))});
    QWidget& frame = *app->m_pMainWnd;
    // The file comes from another program, which has the focus: this program is inactive until
    // the message comes up.
    QEvent inactive(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(app->m_pMainWnd->mdiArea(), &inactive);
    QApplication::setActiveWindow(nullptr);
    const QPointF at(frame.width() / 2.0, frame.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    ASSERT_TRUE(drop.isAccepted()) << "the main window takes the file";
    ASSERT_TRUE(pumpUntil([&] { return !answers.texts.empty(); }));
    expectNothingLeftBehind(answers, "drop");
}

TEST_F(RefusedOpen, ChosenInTheOpenDialog) {
    openThree();
    const std::string file = notes();
    AppDialogs dialogs = app->dialogs();
    dialogs.chooseFilesToOpen = [file](QWidget*, const std::string&) {
        return std::vector<std::string>{file};
    };
    app->setDialogs(dialogs);
    RefusalAnswers answers(app->m_pMainWnd);
    app->OnFileOpen();
    expectNothingLeftBehind(answers, "開く");
}

TEST_F(RefusedOpen, HandedOverByASecondStart) {
    openThree();
    const std::string file = notes();
    RefusalAnswers answers(app->m_pMainWnd);
    std::ostringstream errors;
    bool done = false;
    std::thread client([&] {
        (void)takeInstanceRole({file}, {}, errors);
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done && !answers.texts.empty(); }, 40000));
    client.join();
    expectNothingLeftBehind(answers, "second start");
}

TEST_F(RefusedOpen, ChosenFromTheRecentFiles) {
    openThree();
    app->AddToRecentFileList(notes());
    RefusalAnswers answers(app->m_pMainWnd);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kRecentFileFirst));
    expectNothingLeftBehind(answers, "recent files");
}

TEST_F(RefusedOpen, MetByABatchOverAFolder) {
    openThree();
    const std::filesystem::path in = files() / "in", out = files() / "out";
    std::filesystem::create_directories(out);
    // A picture the batch opens, saves and closes, then one it cannot read.
    QImage good(8, 8, QImage::Format_RGB32);
    good.fill(qRgb(1, 2, 3));
    std::filesystem::create_directories(in);
    ASSERT_TRUE(good.save(QString::fromStdString((in / "a.png").string()), "PNG"));
    appuitest::writeFile(in / "b.png", "not a picture\n");
    ImageLIB::DLGOPT* open = app->batchOpenOptions.blob();
    ImageLIB::DLGOPT* save = app->batchSaveOptions.blob();
    ASSERT_TRUE(open && save);
    open->pathName(in.c_str());
    for (int i = 0; i < open->typeNum(); ++i)
        if (const char* e = open->fextName(i); e && std::string(e) == "png") open->typeIndx(i);
    save->pathName(out.c_str());
    MacroBatchOptions options;
    options.openOptions = &app->batchOpenOptions;
    options.saveOptions = &app->batchSaveOptions;
    options.settings.saveMode = MacroBatchSave::close;
    options.shiftHeld = [] { return false; };
    std::vector<std::string> batchMessages;
    options.message = [&](const std::string& text, bool) { batchMessages.push_back(text); };
    RefusalAnswers answers(app->m_pMainWnd);
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::stopped);
    EXPECT_EQ(batchMessages.size(), 1u);
    expectNothingLeftBehind(answers, "batch");
}

TEST_F(RefusedOpen, ChosenForTheLayerLoad) {
    openThree();
    static std::string chosen;
    chosen = notes();
    auto* before = docHost().chooseLayerFile;
    docHost().chooseLayerFile = [](std::string& path, const std::string&) {
        path = chosen;
        return true;
    };
    auto* g8 = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    ASSERT_NE(g8, nullptr);
    const int32_t layers = g8->state.folder ? g8->state.folder->childCount() : -1;
    RefusalAnswers answers(app->m_pMainWnd);
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(kCmdLayerLoad));
    docHost().chooseLayerFile = before;
    expectNothingLeftBehind(answers, "ﾚｲﾔの読み込み", false);
    EXPECT_EQ(g8->state.folder ? g8->state.folder->childCount() : -1, layers);
}

}  // namespace
