// Batch processing in the running program (offscreen): a folder of PNGs that ImageMagick made,
// saved as BMP into another folder, equals its inputs; a recorder of one scroll step batched over
// them equals ImageMagick's roll; the listing, the save modes and the untitled names. A batch
// reads every file from disk and never plays on or closes a window the user has open; the
// remembered folder and type run the same batch after a restart; a run over nothing says so.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "filters/filter_makers.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/twain/fake_dsm/fake_dsm.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/batch/macro_batch_run.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/macro_batch_dialog.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/view/filter/view_filter_wiring.h"

namespace {

namespace fs = std::filesystem;

// The arguments go through the shell, which is why callers escape their parentheses and quote
// their colours. Error output is dropped, and the exit code alone decides the result.
bool batchMagick(const std::string& arguments) {
    return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// ImageMagick's count of differing pixels, or -1 when compare could not run.
long batchDifference(const fs::path& a, const fs::path& b) {
    // compare prints the metric on its error stream, so that stream is redirected into the pipe.
    // It also exits with 1 when the images differ, and the closing true hides that normal outcome.
    const std::string command =
        "compare -metric AE '" + a.string() + "' '" + b.string() + "' null: 2>&1; true";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char text[64] = {};
    // One byte less than the buffer is read, so the zero-filled array always keeps its terminator.
    const size_t got = std::fread(text, 1, sizeof text - 1, pipe);
    ::pclose(pipe);
    return got ? std::strtol(text, nullptr, 10) : -1;
}

// Type indexes depend on the formats the library offers, so tests look them up by extension. The
// match is exact, a type without extension is skipped, and -1 means none was found.
int batchTypeWithExtension(const ImageLIB::DLGOPT& options, const char* ext) {
    for (int i = 0; i < options.typeNum(); ++i)
        if (const char* e = options.fextName(i); e && std::string(e) == ext) return i;
    return -1;
}

// The 40-byte scroll record: tag, dx, dy, mode, then three colours of two words each.
std::vector<uint8_t> batchScrollRecord(int32_t dx, int32_t dy) {
    const int32_t fields[10] = {
        3148, dx, dy, 1, 0, int32_t(0xFFFF0000u), 0, int32_t(0xFFFF0000u), 0, int32_t(0xFFFF0000u)};
    std::vector<uint8_t> bytes;
    for (int32_t f : fields)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(f) >> (8 * i)));
    return bytes;
}

constexpr int32_t kBatchPathStepCode = 2100;  // a path book step: played by a fake here

// Three small pictures of distinct colours, written by Qt.
std::vector<fs::path> batchQtInputs(const fs::path& folder) {
    std::vector<fs::path> paths;
    const QRgb colours[3][2] = {{qRgb(200, 30, 10), qRgb(5, 90, 240)},
                                {qRgb(0, 0, 0), qRgb(255, 255, 128)},
                                {qRgb(17, 200, 60), qRgb(120, 7, 99)}};
    for (int n = 0; n < 3; ++n) {
        // The widths are 9, 10 and 11, so an output saved under the wrong name differs in size as
        // well as in colour.
        QImage image(9 + n, 6, QImage::Format_RGB32);
        // The two colours alternate like a chessboard, so a shifted or mirrored result would show
        // too.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, colours[n][(x + y) % 2]);
        paths.push_back(folder / ("b" + std::to_string(n + 1) + ".png"));
        EXPECT_TRUE(image.save(QString::fromStdString(paths.back().string())));
    }
    return paths;
}

// Both sides of a comparison go through the same pixel format; a PNG and a BMP of one picture
// could otherwise load in different formats.
QImage batchPixels(const fs::path& path) {
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
}

QImage batchInverted(const fs::path& path) {
    QImage image = batchPixels(path);
    // Inverts the colour channels: (200, 30, 10) becomes (55, 225, 245).
    image.invertPixels();
    return image;
}

// Answers the batch dialog (edit, then OK) and the message boxes (their texts kept, then OK)
// while a modal run goes on.
class BatchModalDriver {
  public:
    explicit BatchModalDriver(std::function<void(CMacroBatchDialog&)> edit)
        : edit_(std::move(edit)) {
        timer_.setInterval(10);
        // The timer keeps firing inside the nested event loop of a modal window, which is how the
        // blocked call gets its answer. Destroying the driver destroys the timer and ends the
        // connection.
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    std::vector<std::string> messages;
    int dialogs = 0;

  private:
    void answer() {
        // One modal window is handled per tick. Once it has closed, the next tick finds whatever
        // opened after it, such as the message at the end of the run.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = dynamic_cast<CMacroBatchDialog*>(modal)) {
            ++dialogs;
            if (edit_) edit_(*dialog);
            dialog->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            box->accept();
        }
    }
    std::function<void(CMacroBatchDialog&)> edit_;
    // Declared last and so destroyed first: no tick can come after edit_ or messages are gone.
    QTimer timer_;
};

// Counts over every template, since documents of different kinds are held by different ones.
size_t batchOpenDocuments(CZudApp& app) {
    size_t count = 0;
    for (const auto& docTemplate : app.templates()) count += docTemplate->documents().size();
    return count;
}

class MacroBatchProgram : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        // The base class prepares the private folder first; in() and out() are built on it.
        PrivateFoldersTest::SetUp();
        // As the program starts: the filter commands and the recorder's filter steps.
        registerFilterCommandMakers();
        installViewFilterSeams();
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        ASSERT_TRUE(app->InitInstance());
        // Lets work queued during startup finish before a test begins.
        QApplication::processEvents();
        ASSERT_TRUE(app->batchOpenOptions.blob() && app->batchSaveOptions.blob());
        fs::create_directories(in());
        fs::create_directories(out());
        // These point into the application object, so options can be used only as long as this app
        // lives. The restart test goes through runBatch instead.
        options.openOptions = &app->batchOpenOptions;
        options.saveOptions = &app->batchSaveOptions;
        // Messages are collected instead of shown, since a real box would block the test; the
        // suffix records which of them carried the stop icon.
        options.message = [this](const std::string& text, bool stopIcon) {
            messages.push_back(text + (stopIcon ? " (stop)" : ""));
        };
        // Replaces the real keyboard state, so a Shift key held on the test machine can't stop a
        // run.
        options.shiftHeld = [] { return false; };
        ImageLIB::DLGOPT& open = *app->batchOpenOptions.blob();
        open.pathName(in().c_str());
        open.typeIndx(batchTypeWithExtension(open, "png"));
        ImageLIB::DLGOPT& save = *app->batchSaveOptions.blob();
        save.pathName(out().c_str());
        save.typeIndx(batchTypeWithExtension(save, "bmp"));
    }
    void TearDown() override {
        if (app) {
            // ExitInstance runs before the object is destroyed, and both come before the base
            // class finishes with the private folders. The check covers a SetUp that failed before
            // creating the application.
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    fs::path in() const { return folder / "files" / "in"; }
    fs::path out() const { return folder / "files" / "out"; }
    // The three inputs, made by one ImageMagick run.
    void makeInputs() {
        const char* drawings[] = {
            "-size 23x17 xc:black -fill red -draw 'rectangle 2,3 9,8'",
            "-size 31x12 gradient:yellow-navy -fill white -draw 'line 0,0 30,11'",
            "-size 16x16 xc:'#204060' -fill '#E0A010' -draw 'circle 8,8 11,9'",
        };
        std::string arguments;
        for (const char* drawing : drawings) {
            // Numbered from the inputs gathered so far: p1.png, p2.png, p3.png.
            inputs.push_back(in() / ("p" + std::to_string(inputs.size() + 1) + ".png"));
            // The parentheses keep each drawing's settings to itself, and -write stores it while
            // the run goes on with the next one. Alpha is switched off so that the comparison with
            // a BMP concerns colour alone.
            arguments += std::string("\\( ") + drawing +
                         " -alpha off -write PNG24:" + inputs.back().string() + " \\) ";
        }
        // The final null: discards the sequence, as the three files have already been written.
        ASSERT_TRUE(batchMagick(arguments + "null:"));
    }
    // Each input (through `operation`) against its BMP of the output folder, all stacked in one
    // image each side so that one compare checks every pair.
    long differenceToOutputs(const std::string& operation) {
        std::string want, got;
        for (const fs::path& png : inputs) {
            want += "\\( " + png.string() + " " + operation + " \\) ";
            // The output name is the input's stem with .bmp, the same rule the batch uses for its
            // files.
            got += (out() / png.stem().replace_extension(".bmp")).string() + " ";
        }
        const fs::path expected = folder / "files" / "want.png",
                       actual = folder / "files" / "got.png";
        // Both sides are stacked from top to bottom, with narrower pictures padded in black:
        // widths 23, 31 and 16 with heights 17, 12 and 16 make 31 x 45. +delete drops the expected
        // stack after writing it, so the second file holds the outputs alone.
        if (!batchMagick("\\( " + want + " -background black -alpha off -append -write " +
                         expected.string() + " +delete \\) \\( " + got +
                         " -background black -alpha off -append \\) " + actual.string()))
            return -1;
        return batchDifference(expected, actual);
    }

    std::unique_ptr<CZudApp> app;
    MacroBatchOptions options;
    std::vector<std::string> messages;
    std::vector<fs::path> inputs;
};

// The checks that call ImageMagick, labelled as such.
class MacroBatchImageMagick : public MacroBatchProgram {};

TEST_F(MacroBatchImageMagick, FolderToBmpWithoutRecorderKeepsThePixels) {
    makeInputs();
    // The recorder stays at its default of none, so the batch only converts: open, save as BMP,
    // close.
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
    for (const fs::path& png : inputs)
        EXPECT_TRUE(fs::exists(out() / png.stem().replace_extension(".bmp"))) << png;
    EXPECT_EQ(differenceToOutputs(""), 0);
    EXPECT_EQ(batchOpenDocuments(*app), 0u) << "save mode 2 closes each document unasked";
}

TEST_F(MacroBatchImageMagick, ScrollRecorderRollsEveryImage) {
    makeInputs();
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    MacroBookList& list = book->rows().list();
    auto recorder = std::make_unique<CMacro>();
    auto step = std::make_unique<CMacroCmd>(564, false, true, false);
    const std::vector<uint8_t> record = batchScrollRecord(7, 5);
    step->command()->setParam(record.data(), int32_t(record.size()));
    recorder->steps.push_back(std::move(step));
    list.recorders.push_back(std::move(recorder));
    // Recorder numbers start at 1, with 0 for none, so the size of the list right after the push
    // selects the new recorder.
    options.settings.recorder = int32_t(list.recorders.size());
    // Keeping the documents open lets the test count them: one window for each input.
    options.settings.saveMode = MacroBatchSave::keepOpen;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
    EXPECT_EQ(batchOpenDocuments(*app), inputs.size()) << "save mode 1 keeps the documents open";
    for (const fs::path& png : inputs)
        EXPECT_TRUE(fs::exists(out() / png.stem().replace_extension(".bmp"))) << png;
    // The record scrolls by 7 and 5 with wrapping, which is what -roll +7+5 does to the inputs.
    EXPECT_EQ(differenceToOutputs("-roll +7+5"), 0);
}

TEST_F(MacroBatchProgram, ListingTakesVisibleRegularFilesOfTheTypeAndNoMatchSaysSo) {
    // Four entries that must not be processed: two visible files of other types, a hidden file
    // with the right extension, and a directory whose name ends in .png.
    appuitest::writeFile(in() / "notes.txt");
    appuitest::writeFile(in() / "old.bmp");
    appuitest::writeFile(in() / ".hidden.png");
    fs::create_directories(in() / "folder.png");
    // A start value that can't be right shows that the listing really sets the count.
    size_t visible = 99;
    EXPECT_TRUE(listBatchFolder(*app->batchOpenOptions.blob(), nullptr, &visible).empty());
    // notes.txt and old.bmp count as visible files though neither matches the type; the hidden
    // file and the directory are not counted.
    EXPECT_EQ(visible, 2u);
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::nothingProcessed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0], kBatchDoneText) << "no finished batch over nothing";
    // rfind at position 0 gives 0 exactly when the message starts with that text.
    EXPECT_EQ(messages[0].rfind(kBatchNoFileText, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(in().string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("見つかったﾌｧｲﾙ: 2 個（このﾀｲﾌﾟのﾌｧｲﾙ 0 個）"), std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("処理したﾌｧｲﾙ: 0 個"), std::string::npos) << messages[0];
    EXPECT_TRUE(fs::is_empty(out()));

    // A folder that is gone, and open documents when none is open, say the same.
    messages.clear();
    app->batchOpenOptions.blob()->pathName((folder / "gone").c_str());
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::nothingProcessed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("見つかったﾌｧｲﾙ: 0 個"), std::string::npos) << messages[0];
    messages.clear();
    options.settings.source = MacroBatchSource::openDocuments;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::nothingProcessed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchNoDocumentText});
}

// The user inverted b3 and has not saved it; a batch that inverts the folder's files reads b3
// from disk like the others, and leaves the user's window open with its edit.
TEST_F(MacroBatchProgram, OpenDocumentsUnsavedWorkIsNeitherPlayedOnNorClosed) {
    const std::vector<fs::path> pictures = batchQtInputs(in());
    CZudDoc* user = dynamic_cast<CZudDoc*>(app->OpenDocumentFile(pictures[2].string().c_str()));
    ASSERT_TRUE(user);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(33402));  // Filter > 階調補正 > 階調の反転
    // The filter does not finish within the command, so events are pumped until the document is no
    // longer busy; checking earlier could miss the edit.
    ASSERT_TRUE(appuitest::pumpUntil([user] { return user->busy == 0; }));
    ASSERT_TRUE(user->IsModified());
    MacroBookList& list = recorderBook()->rows().list();
    auto recorder = std::make_unique<CMacro>();
    recorder->steps.push_back(
        std::make_unique<CMacroCmd>(macroCodeOfCommand(33402), false, true, false));
    list.recorders.push_back(std::move(recorder));
    options.settings.recorder = int32_t(list.recorders.size());
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
    // b3 is the telling case: played on the user's already inverted window, it would come out
    // inverted twice and equal the original file.
    for (const fs::path& png : pictures)
        EXPECT_EQ(batchPixels(out() / png.stem().replace_extension(".bmp")), batchInverted(png))
            << png << ": the file as on disk, inverted once";
    // This has to hold before the next line takes the first document of the first template.
    ASSERT_EQ(batchOpenDocuments(*app), 1u) << "the batch closes only what it opened";
    CDocument* left = app->templates().front()->documents().front().get();
    EXPECT_EQ(left, user) << "the user's window stays";
    EXPECT_TRUE(user->IsModified()) << "its edit is still unsaved work, not discarded";
    const fs::path snap = folder / "files" / "user.png";
    // The snapshot goes to a path of its own, so the input on disk stays unchanged for the
    // comparison that follows.
    user->saveTo(snap);
    EXPECT_EQ(batchPixels(snap), batchInverted(pictures[2])) << "inverted by the user alone";
}

// Documents the user has open are processed when asked for, but "save and close" saves them
// and leaves their windows (and their unsaved state) alone.
TEST_F(MacroBatchProgram, OpenDocumentsSourceSavesButNeverClosesTheUsersWindows) {
    // One untitled document and one opened from a file, so both kinds of user window go through
    // save and close.
    ASSERT_EQ(app->newDocument(false, false, nullptr, 0), 1);
    const std::vector<fs::path> pictures = batchQtInputs(folder / "files");
    ASSERT_TRUE(app->OpenDocumentFile(pictures[0].string().c_str()));
    options.settings.source = MacroBatchSource::openDocuments;
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
    // The close mode ended no window here, because the batch had opened neither of them.
    EXPECT_EQ(batchOpenDocuments(*app), 2u);
    EXPECT_EQ(batchPixels(out() / "b1.bmp"), batchPixels(pictures[0]));
}

// The first run is set up in the dialog as a user does; after a restart the dialog shows the
// remembered folder and type, and OK alone runs the same batch.
TEST_F(MacroBatchProgram, RememberedFolderAndTypeRunTheSameBatchAfterARestart) {
    const std::vector<fs::path> pictures = batchQtInputs(in());
    const int pngType = batchTypeWithExtension(*app->batchOpenOptions.blob(), "png");
    // Type 0 is spread over the first kBatchNativeForms entries of the list, so any later type
    // sits kBatchNativeForms - 1 places further down.
    const int bmpFormat =
        batchTypeWithExtension(*app->batchSaveOptions.blob(), "bmp") + (kBatchNativeForms - 1);
    ASSERT_GT(pngType, 1) << "the run would start on the type the command resets to";
    {
        // The driver lives in a block of its own, so its timer has stopped before the application
        // is closed below.
        BatchModalDriver driver([&](CMacroBatchDialog& dialog) {
            // As the two folder dialogs leave them.
            dialog.openCopy().blob()->pathName(in().c_str());
            dialog.saveCopy().blob()->pathName(out().c_str());
            dialog.control(CMacroBatchDialog::kInputTypeList).setCurrentIndex(pngType);
            dialog.control(CMacroBatchDialog::kSaveList).setCurrentIndex(2);
            dialog.control(CMacroBatchDialog::kOutputFormatList).setCurrentIndex(bmpFormat);
        });
        runBatch();
        EXPECT_EQ(driver.dialogs, 1);
        EXPECT_EQ(driver.messages, std::vector<std::string>{kBatchDoneText});
    }
    for (const fs::path& png : pictures) {
        const fs::path bmp = out() / png.stem().replace_extension(".bmp");
        EXPECT_EQ(batchPixels(bmp), batchPixels(png)) << bmp;
        // The first run's outputs are removed, so the files found after the restart can only come
        // from the second run.
        fs::remove(bmp);
    }

    // Leaving the program properly gives it the chance to store the folder, type and format that
    // the new instance must remember.
    app->ExitInstance();
    // The right-hand side is evaluated first, so the new application is constructed before the old
    // one is destroyed.
    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    QApplication::processEvents();
    std::string shownFolder;
    int shownType = -1, shownFormat = -1;
    {
        // This callback only reads the dialog; the driver then accepts it untouched, as a user
        // pressing OK alone would.
        BatchModalDriver driver([&](CMacroBatchDialog& dialog) {
            shownFolder =
                dialog.findChild<QWidget*>(QString::number(CMacroBatchDialog::kSourceFolderText))
                    ->property("text")
                    .toString()
                    .toStdString();
            shownType = dialog.control(CMacroBatchDialog::kInputTypeList).currentIndex();
            shownFormat = dialog.control(CMacroBatchDialog::kOutputFormatList).currentIndex();
        });
        runBatch();
        EXPECT_EQ(driver.messages, std::vector<std::string>{kBatchDoneText});
    }
    EXPECT_EQ(shownFolder, in().string());
    EXPECT_EQ(shownType, pngType);
    EXPECT_EQ(shownFormat, bmpFormat);
    for (const fs::path& png : pictures)
        EXPECT_EQ(batchPixels(out() / png.stem().replace_extension(".bmp")), batchPixels(png))
            << png;
    EXPECT_EQ(batchOpenDocuments(*app), 0u);
}

TEST_F(MacroBatchProgram, UnreadableFileStopsWithTheLoadMessage) {
    // The open shows the library's own message first; here it is only noted.
    static int libraryMessages = 0;
    libraryMessages = 0;
    auto* const shown = docHost().showStop;
    docHost().showStop = [](const std::string&, const std::string&) { ++libraryMessages; };
    // The name passes the listing as a PNG while the content can't be decoded, so the failure
    // comes at loading and not as an empty list.
    appuitest::writeFile(in() / "broken.png", "not a png");
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::stopped);
    EXPECT_EQ(messages, std::vector<std::string>{std::string(kBatchLoadFailedText) + " (stop)"});
    EXPECT_LE(libraryMessages, 1);
    // The hook belongs to the whole program, so the former one is put back for the tests that
    // follow.
    docHost().showStop = shown;
}

// Counts the key presses that reach a window.
struct BatchKeyCounter : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++keys;
        // Returning false lets the event go on, so counting does not itself block any key.
        return false;
    }
};

TEST_F(MacroBatchProgram, MainWindowRefusesInputWhileTheRecorderPlays) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString((in() / "a.png").string())));
    QWidget* frame = app->m_pMainWnd;
    BatchKeyCounter counter;
    frame->installEventFilter(&counter);
    auto pressKey = [frame] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        // sendEvent delivers at once, so the counter is up to date when pressKey returns.
        QApplication::sendEvent(frame, &press);
    };
    int played = 0;
    // Takes the place of the path book's player, so the key press happens at the moment a step is
    // being played. It reports the step as done, which lets the batch finish normally.
    installMacroDispatcher(kMacroPathBook, [&](int32_t, bool, bool, std::span<uint8_t>) {
        ++played;
        pressKey();
        return int(kMacroPlayDone);
    });
    MacroBookList& list = recorderBook()->rows().list();
    auto recorder = std::make_unique<CMacro>();
    recorder->steps.push_back(std::make_unique<CMacroCmd>(kBatchPathStepCode, false, true, false));
    list.recorders.push_back(std::move(recorder));
    options.settings.recorder = int32_t(list.recorders.size());
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    // The dispatcher refers to local variables of this test and must be gone before they are.
    installMacroDispatcher(kMacroPathBook, {});
    EXPECT_EQ(played, 1);
    // Played once but counted zero times: the key was stopped before it reached the window's event
    // filter.
    EXPECT_EQ(counter.keys, 0) << "a key during the batch is refused";
    pressKey();
    EXPECT_EQ(counter.keys, 1) << "the window takes keys again afterwards";
    frame->removeEventFilter(&counter);
}

TEST_F(MacroBatchProgram, ShiftHeldStopsSilently) {
    appuitest::writeFile(in() / "a.png");
    // Simulates the user holding Shift from the start, so the run ends before a.png is saved; the
    // stop is the user's own wish and brings no message.
    options.shiftHeld = [] { return true; };
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::stopped);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::is_empty(out()));
}

TEST_F(MacroBatchProgram, UntitledDocumentsSaveAsRecorderNumbersAcrossBatches) {
    const std::string first = nextUnnamedBatchName();  // the counter lives for the program run
    // The name is "Recorder", eight letters, followed by the number. Asking for it uses that
    // number up, so the batch starts one higher.
    const int next = std::stoi(first.substr(8)) + 1;
    ASSERT_EQ(app->newDocument(false, false, nullptr, 0), 1);
    ASSERT_EQ(app->newDocument(false, false, nullptr, 0), 1);
    options.settings.source = MacroBatchSource::openDocuments;
    options.settings.saveMode = MacroBatchSave::keepOpen;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    // Two untitled documents in two runs use four numbers in a row. The second run needs new names
    // because saving in a batch leaves the documents untitled.
    for (int n = next; n < next + 4; ++n)
        EXPECT_TRUE(fs::exists(out() / ("Recorder" + std::to_string(n) + ".bmp"))) << n;
    EXPECT_EQ(batchOpenDocuments(*app), 2u);
}

TEST(MacroBatchOutputPath, SaveFolderSourceBaseAndTypeExtension) {
    const struct {
        const char *source, *folder, *ext, *want;
    } cases[] = {
        {"/a/b/pic.png", "/out", "bmp", "/out/pic.bmp"},
        {"/a/b/pic.png", "/out", "", "/out/pic.png"},  // a type without extension
        {"/a/pic.tar.gz", "/o", "tif", "/o/pic.tar.tif"},
        {"/a/noext", "/o", "", "/o/noext"},
    };
    // Only the last extension is exchanged, so pic.tar.gz becomes pic.tar.tif; an empty type
    // extension keeps the source's own, or none.
    for (const auto& c : cases)
        EXPECT_EQ(batchOutputPath(c.source, c.folder, c.ext), fs::path(c.want)) << c.source;
}

}  // namespace

// The scripted TWAIN manager module, kept loaded by the test so its script outlives the
// application's loads.
class BatchScriptedScanner {
  public:
    explicit BatchScriptedScanner(const std::string& script) {
        // Loading the same file again gives the module already in memory, so the script set here
        // is still in force when the application loads it.
        module_ = ::dlopen(FAKE_DSM_DIR "/twain_32.so", RTLD_NOW | RTLD_LOCAL);
        if (!module_) return;
        ::setenv("IMGCORE_TWAIN_DIR", FAKE_DSM_DIR, 1);
        // Called only after a successful load; the script has to be in place before the batch asks
        // for images.
        reinterpret_cast<FakeTwainConfigureFn>(::dlsym(module_, "FakeTwain_Configure"))(
            script.c_str());
    }
    ~BatchScriptedScanner() {
        if (module_) ::dlclose(module_);
        ::unsetenv("IMGCORE_TWAIN_DIR");
    }
    // To be checked first: without the module neither the script nor the environment variable has
    // been set.
    bool loaded() const { return module_ != nullptr; }

  private:
    void* module_ = nullptr;
};

TEST_F(MacroBatchImageMagick, ScannedImagesAreBatchedAndEarlierDocumentsAreLeftAlone) {
    BatchScriptedScanner scanner("events=scan,close;images=3;width=8;height=6;fill=200");
    ASSERT_TRUE(scanner.loaded());
    makeInputs();
    // Opened before the scan, so the batch has to tell this document from the ones the scanner
    // brings in.
    ASSERT_TRUE(app->OpenDocumentFile(inputs.front().string().c_str()));
    options.settings.source = MacroBatchSource::twain;
    options.settings.saveMode = MacroBatchSave::close;
    EXPECT_EQ(runBatchWith(options), MacroBatchEnd::completed);
    EXPECT_EQ(messages, std::vector<std::string>{kBatchDoneText});
    EXPECT_EQ(batchOpenDocuments(*app), 1u) << "only the three scans are saved and closed";
    std::vector<fs::path> saved;
    // A directory is listed in no fixed order, which does not matter here: the three scans are
    // alike and are compared with the same grey picture.
    for (const auto& entry : fs::directory_iterator(out())) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 3u);
    const fs::path grey = folder / "files" / "grey.png";
    ASSERT_TRUE(batchMagick("-size 8x6 xc:'rgb(200,200,200)' PNG24:" + grey.string()));
    for (const fs::path& bmp : saved) {
        EXPECT_EQ(bmp.extension(), ".bmp");
        // Scans come without a file name, so they take the numbered names that untitled documents
        // get.
        EXPECT_EQ(bmp.stem().string().rfind("Recorder", 0), 0u) << bmp;
        EXPECT_EQ(batchDifference(grey, bmp), 0) << bmp;
    }
}
