// A batch and a recorder's playback act on the document they opened or started on, whatever
// window is in front: each file's own result is saved, a recorded 閉じる ends that file's work
// after its save, and the user's windows are neither changed nor closed unasked. No route closes
// a changed document without the save question, and a close while a recorder plays says why it
// is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/batch/macro_batch_run.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"

namespace batch_document_program_test {

namespace fs = std::filesystem;
using appuitest::pumpUntil;

constexpr uint32_t kInvertCommand = 33402;  // Filter > 階調補正 > 階調の反転
constexpr int32_t kWindowClickCode = 2100;  // a path-book step, played here by the test's fake

// Answers every message box while it lives: the wanted button where the box has it, else its
// only one; keeps each box's text.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(QMessageBox::StandardButton wanted) : wanted_(wanted) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isEnabled()) return;
            texts.push_back(box->text().toStdString());
            if (QAbstractButton* button = box->button(wanted_))
                button->click();
            else
                box->accept();
        });
        timer_.start();
    }
    std::vector<std::string> texts;

  private:
    QMessageBox::StandardButton wanted_;
    QTimer timer_;
};

// The stop messages the program shows (the busy refusal, a step that cannot go on).
std::vector<std::string>& stopTexts() {
    static std::vector<std::string> texts;
    return texts;
}

class BatchDocumentProgram : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(startProgram());
        QApplication::processEvents();
        fs::create_directories(in());
        fs::create_directories(out());
        shownStop_ = docHost().showStop;
        stopTexts().clear();
        docHost().showStop = [](const std::string& text, const std::string&) {
            stopTexts().push_back(text);
        };
    }
    void TearDown() override {
        installMacroDispatcher(kMacroPathBook, {});
        docHost().showStop = shownStop_;
        ProgramTest::TearDown();
    }

    fs::path in() const { return files() / "in"; }
    fs::path out() const { return files() / "out"; }
    CMDIFrameWnd& frame() const { return *app->m_pMainWnd; }

    // A picture of its own pattern per seed, written by Qt.
    fs::path picture(const fs::path& path, int seed) {
        QImage image(12 + seed, 9 + seed, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 19 + seed * 50) % 256, (y * 23) % 256, seed * 60));
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    static QImage pixels(const fs::path& path) {
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    }
    static QImage inverted(const fs::path& path) {
        QImage image = pixels(path);
        image.invertPixels();
        return image;
    }
    // The document as it would be saved now.
    QImage pixelsOf(CZudDoc& doc) {
        const fs::path path = files() / "snapshot.png";
        doc.saveTo(path);
        return pixels(path);
    }

    std::vector<CDocument*> documents() const {
        std::vector<CDocument*> open;
        for (const auto& doc : app->docTemplate()->documents()) open.push_back(doc.get());
        return open;
    }
    bool isOpen(const CDocument* doc) const {
        for (const CDocument* open : documents())
            if (open == doc) return true;
        return false;
    }

    CZudDoc* open(const fs::path& path) {
        return dynamic_cast<CZudDoc*>(app->OpenDocumentFile(path.string().c_str()));
    }
    void bringForward(CDocument& doc) {
        frame().mdiArea()->setActiveSubWindow(doc.views().front()->GetParentFrame());
        ASSERT_EQ(frame().GetActiveDocument(), &doc);
    }
    // The user's own edit, from the menu: the picture inverted and not saved.
    void invertByHand(CZudDoc& doc) {
        bringForward(doc);
        ASSERT_TRUE(frame().routeCommand(kInvertCommand));
        ASSERT_TRUE(pumpUntil([&doc] { return doc.busy == 0; }));
        ASSERT_TRUE(doc.IsModified());
    }

    // A recorder of the steps (each with its dialog off), appended to the book; its number in
    // the batch's recorder list.
    int32_t addRecorder(const std::vector<int32_t>& codes) {
        MacroBookList& list = recorderBook()->rows().list();
        auto recorder = std::make_unique<CMacro>();
        for (int32_t code : codes)
            recorder->steps.push_back(std::make_unique<CMacroCmd>(code, false, true, false));
        list.recorders.push_back(std::move(recorder));
        return int32_t(list.recorders.size());
    }
    // Plays the recorder of that number on the document in front, as its play button does.
    int play(int32_t recorder) {
        MacroBookList& list = recorderBook()->rows().list();
        list.current = {recorder - 1, -1};
        return recorderBook()->rows().playRecorder(false, false);
    }

    MacroBatchOptions folderBatch(int32_t recorder, MacroBatchSave mode) {
        MacroBatchOptions options;
        options.openOptions = &app->batchOpenOptions;
        options.saveOptions = &app->batchSaveOptions;
        options.message = [this](const std::string& text, bool) { messages.push_back(text); };
        options.shiftHeld = [] { return false; };
        options.settings.recorder = recorder;
        options.settings.saveMode = mode;
        ImageLIB::DLGOPT& open = *app->batchOpenOptions.blob();
        open.pathName(in().c_str());
        open.typeIndx(typeWithExtension(open, "png"));
        ImageLIB::DLGOPT& save = *app->batchSaveOptions.blob();
        save.pathName(out().c_str());
        save.typeIndx(typeWithExtension(save, "bmp"));
        return options;
    }
    static int typeWithExtension(const ImageLIB::DLGOPT& options, const char* ext) {
        for (int i = 0; i < options.typeNum(); ++i)
            if (const char* e = options.fextName(i); e && std::string(e) == ext) return i;
        return -1;
    }

    int32_t invertThenClose() {
        return addRecorder({macroCodeOfCommand(kInvertCommand), macroCodeOfCommand(kFileClose)});
    }

    std::vector<std::string> messages;

  private:
    void (*shownStop_)(const std::string&, const std::string&) = nullptr;
};

// Two files batched with a recorder that inverts and then closes, while the user has a changed
// picture of their own in front (or none): each output is its own file inverted, the recorder's
// 閉じる closes the file's document after its save in every save mode, and the user's window
// keeps its unsaved edit.
TEST_F(BatchDocumentProgram, RecordedCloseEndsEachFilesWorkAfterItsOwnSave) {
    const std::vector<fs::path> inputs = {picture(in() / "a.png", 1), picture(in() / "b.png", 2)};
    const fs::path mine = picture(files() / "mine.png", 3);
    const int32_t recorder = invertThenClose();
    const struct {
        const char* why;
        bool userWindow;
        MacroBatchSave mode;
    } cases[] = {
        {"save and close, the user's window in front", true, MacroBatchSave::close},
        {"save and keep open", true, MacroBatchSave::keepOpen},
        {"no save", true, MacroBatchSave::none},
        {"save and close, no other window", false, MacroBatchSave::close},
    };
    CZudDoc* user = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.userWindow && !user) {
            user = open(mine);
            ASSERT_NE(user, nullptr);
            invertByHand(*user);
        }
        if (!c.userWindow && user) {
            user->SetModifiedFlag(false);
            user->OnCloseDocument();
            user = nullptr;
        }
        fs::remove_all(out());
        fs::create_directories(out());
        messages.clear();
        EXPECT_EQ(runBatchWith(folderBatch(recorder, c.mode)), MacroBatchEnd::completed);
        EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
        for (const fs::path& input : inputs) {
            const fs::path output = out() / input.stem().replace_extension(".bmp");
            if (c.mode == MacroBatchSave::none) {
                EXPECT_FALSE(fs::exists(output)) << output;
                continue;
            }
            EXPECT_EQ(pixels(output), inverted(input)) << output << ": its own file, inverted";
        }
        EXPECT_EQ(documents(), user ? std::vector<CDocument*>{user} : std::vector<CDocument*>{})
            << "the recorder's 閉じる closed each file's document, and only those";
        if (user) {
            EXPECT_TRUE(user->IsModified()) << "the user's edit is still unsaved work";
            EXPECT_EQ(pixelsOf(*user), inverted(mine)) << "inverted by the user alone";
        }
        EXPECT_TRUE(stopTexts().empty());
    }
}

// A batch over the open documents whose recorder closes: the user's own windows close only
// through the save question (キャンセル keeps them), after the batch saved each one's result.
TEST_F(BatchDocumentProgram, RecordedCloseOfTheUsersWindowAsksFirst) {
    const fs::path a = picture(files() / "a.png", 1), b = picture(files() / "b.png", 2);
    CZudDoc* first = open(a);
    CZudDoc* second = open(b);
    ASSERT_TRUE(first && second);
    MacroBatchOptions options = folderBatch(invertThenClose(), MacroBatchSave::keepOpen);
    options.settings.source = MacroBatchSource::openDocuments;
    BoxAnswerer answerer(QMessageBox::Cancel);
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(answerer.texts.size(), 2u) << "one save question for each changed window";
    EXPECT_TRUE(isOpen(first) && isOpen(second)) << "キャンセル keeps them";
    EXPECT_EQ(pixels(out() / "a.bmp"), inverted(a));
    EXPECT_EQ(pixels(out() / "b.bmp"), inverted(b));
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
}

// A playback started on one window while the user has another: a click on the other window
// during a step (the test's fake step brings it forward) does not move the later steps there,
// the recorder's 閉じる asks before it closes its changed document, and once that document is
// gone a step that acts on a document stops the playback instead of acting on the other window.
TEST_F(BatchDocumentProgram, PlaybackActsOnlyOnTheDocumentItStartedOn) {
    const fs::path a = picture(files() / "a.png", 1), b = picture(files() / "b.png", 2);
    const int32_t invert = macroCodeOfCommand(kInvertCommand);
    const int32_t close = macroCodeOfCommand(kFileClose);
    const struct {
        const char* why;
        std::vector<int32_t> steps;
        QMessageBox::StandardButton answer;
        int played;
        bool playedOpen;
        size_t questions;
        std::vector<std::string> stops;
    } cases[] = {
        {"a click elsewhere, then invert",
         {kWindowClickCode, invert},
         QMessageBox::No,
         1,
         true,
         0,
         {}},
        {"a click elsewhere, invert, close (いいえ)",
         {kWindowClickCode, invert, close},
         QMessageBox::No,
         1,
         false,
         1,
         {}},
        {"invert, close (キャンセル)", {invert, close}, QMessageBox::Cancel, 0, true, 1, {}},
        {"close, then invert",
         {close, invert},
         QMessageBox::No,
         0,
         false,
         0,
         {"処理を続行できません。中断します。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CZudDoc* other = open(b);
        CZudDoc* played = open(a);
        ASSERT_TRUE(other && played);
        ASSERT_EQ(frame().GetActiveDocument(), played);
        installMacroDispatcher(kMacroPathBook, [other](int32_t, bool, bool, std::span<uint8_t>) {
            CMDIFrameWnd& main = *AfxGetApp()->m_pMainWnd;
            main.mdiArea()->setActiveSubWindow(other->views().front()->GetParentFrame());
            return int(kMacroPlayDone);
        });
        stopTexts().clear();
        const int32_t recorder = addRecorder(c.steps);
        BoxAnswerer answerer(c.answer);
        EXPECT_EQ(play(recorder), c.played);
        EXPECT_EQ(answerer.texts.size(), c.questions);
        EXPECT_EQ(stopTexts(), c.stops);
        EXPECT_EQ(isOpen(played), c.playedOpen);
        if (isOpen(played)) {
            EXPECT_EQ(pixelsOf(*played), inverted(a)) << "inverted once";
        }
        ASSERT_TRUE(isOpen(other)) << "the other window stays";
        EXPECT_FALSE(other->IsModified());
        EXPECT_EQ(pixelsOf(*other), pixels(b)) << "and is not touched";
        for (CDocument* doc : documents()) {
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window's × while a recorder plays: the document the step works on and any other stay
// open, and each refusal says why.
TEST_F(BatchDocumentProgram, ClosingAWindowWhileARecorderPlaysSaysWhyItStays) {
    CZudDoc* other = open(picture(files() / "b.png", 2));
    CZudDoc* played = open(picture(files() / "a.png", 1));
    ASSERT_TRUE(other && played);
    std::vector<bool> closed;
    installMacroDispatcher(kMacroPathBook, [&](int32_t, bool, bool, std::span<uint8_t>) {
        for (CZudDoc* doc : {played, other})
            closed.push_back(doc->views().front()->GetParentFrame()->close());
        return int(kMacroPlayDone);
    });
    EXPECT_EQ(play(addRecorder({kWindowClickCode})), 1);
    EXPECT_EQ(closed, (std::vector<bool>{false, false}));
    EXPECT_EQ(stopTexts(), (std::vector<std::string>(2, kDocumentBusyText)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(isOpen(played) && isOpen(other));
}

// Both windows of a changed picture closed before the loop deletes the first (as a command that
// runs the loop itself sees them): the last one still asks, and キャンセル keeps it.
TEST_F(BatchDocumentProgram, LastOfTwoWindowsClosedTogetherAsks) {
    CZudDoc* doc = open(picture(files() / "a.png", 1));
    ASSERT_NE(doc, nullptr);
    invertByHand(*doc);
    ASSERT_TRUE(frame().routeCommand(kNewWindow));
    ASSERT_EQ(doc->views().size(), 2u);
    std::vector<CMDIChildWnd*> windows;
    for (CView* view : doc->views()) windows.push_back(view->GetParentFrame());
    BoxAnswerer answerer(QMessageBox::Cancel);
    EXPECT_TRUE(windows[0]->close());
    EXPECT_FALSE(windows[1]->close()) << "the question was cancelled";
    EXPECT_EQ(answerer.texts.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(isOpen(doc));
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace batch_document_program_test
