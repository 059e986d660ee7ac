// Env files that do not read at start-up: each is kept aside under a new name, the main window
// names every one once (with where it was kept), the factory set is used, and the close writes
// nothing over the damaged bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/env/program_folder.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "recorder/recorder_file.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/damaged_env_notice.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"

namespace damaged_env_test {

namespace fs = std::filesystem;

// Bytes no Env file reads: counts and lengths of -1, no file's header.
const std::string kDamaged(64, '\xFF');
const char* const kEnvFiles[] = {"ColorSample.dat", "ToneSample.dat", "PenBrush.dat",
                                 "CustomTool.dat",  "DialogPos.dat",  "Imgcore.dat",
                                 "BatchFile.dat",   "Recorder.dat"};

QMessageBox* shownNotice() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->objectName() == QLatin1String(kDamagedEnvNoticeName) && box->isVisible())
            return box;
    return nullptr;
}

class DamagedEnvFiles : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    bool start() {
        // The book box's pages, as the program installs them: the recorder book reads its file.
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        return app->InitInstance();
    }
    fs::path env() const { return folder / "env"; }
    std::unique_ptr<CZudApp> app;
};

TEST_F(DamagedEnvFiles, AreKeptAsideNamedOnceAndNeverWrittenOver) {
    for (const char* name : kEnvFiles) appuitest::writeFile(env() / name, kDamaged);
    ASSERT_TRUE(start());

    QMessageBox* notice = nullptr;
    ASSERT_TRUE(appuitest::pumpUntil([&] { return (notice = shownNotice()) != nullptr; }))
        << "no message names the damaged files";
    const std::string text = notice->text().toStdString();
    for (const char* name : kEnvFiles) {
        const fs::path aside = env() / (std::string(name) + ".damaged");
        EXPECT_EQ(appuitest::readFile(aside), kDamaged) << name << " kept aside";
        EXPECT_NE(text.find((env() / name).string()), std::string::npos) << name << " named";
        EXPECT_NE(text.find(aside.string()), std::string::npos) << name << ": where it was kept";
    }
    // The recorder book holds the factory recorders, nothing read from the damaged file.
    MacroList factory;
    if (!loadRecorderFile(getProgramFolder() / "Recorder.ini", factory)) factory.clear();
    ASSERT_TRUE(recorderBook());
    EXPECT_EQ(recorderBook()->rows().list().recorders.size(), factory.size());
    notice->close();
    app->ExitInstance();
    app.reset();
    for (const char* name : kEnvFiles) {
        EXPECT_EQ(appuitest::readFile(env() / (std::string(name) + ".damaged")), kDamaged) << name;
        EXPECT_NE(appuitest::readFile(env() / name), kDamaged) << name << " written over at exit";
    }

    // The next start reads the files the close wrote, with no word.
    ASSERT_TRUE(start());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownNotice(), nullptr);
    for (const char* name : kEnvFiles)
        EXPECT_FALSE(fs::exists(env() / (std::string(name) + ".damaged.1"))) << name;
}

// A named pipe in an Env file's place is no file to read: start-up reads past it at once. Before,
// the open waited for a writer and the program never showed its window. A watcher plays the
// writer a pipe's reader waits for, so a start-up that blocks is counted and let go, not hung.
TEST_F(DamagedEnvFiles, PipesInTheirPlaceAreNotWaitedOn) {
    for (const char* name : kEnvFiles) ASSERT_EQ(::mkfifo((env() / name).c_str(), 0600), 0) << name;
    std::atomic<bool> started{false};
    std::atomic<int> waitedOn{0};
    std::thread watcher([&] {
        const auto since = std::chrono::steady_clock::now();
        while (!started) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (std::chrono::steady_clock::now() - since < std::chrono::seconds(2)) continue;
            // Opening a pipe to write without waiting succeeds only while a reader has it open.
            for (const char* name : kEnvFiles)
                if (const int fd = ::open((env() / name).c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                    ++waitedOn;
                    ::close(fd);
                }
        }
    });
    const bool ok = start();
    started = true;
    watcher.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(waitedOn, 0) << "start-up waited on a pipe";
    EXPECT_NE(app->m_pMainWnd, nullptr);
    {
        // The close cannot keep its lists in the pipes' places, and says so.
        appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
        app->ExitInstance();
        app.reset();
        EXPECT_FALSE(answerer.texts.empty());
    }
}

// Every aside name taken: the damaged file cannot be moved, so it stays as it is, the message
// says so, and the close writes nothing over it.
TEST_F(DamagedEnvFiles, ThatCannotBeMovedAsideAreLeftAsTheyAre) {
    const char* const files[] = {"PenBrush.dat",    "CustomTool.dat", "Recorder.dat",
                                 "ColorSample.dat", "DialogPos.dat",  "Imgcore.dat",
                                 "BatchFile.dat"};
    for (const char* name : files) {
        appuitest::writeFile(env() / name, kDamaged);
        appuitest::writeFile(env() / (std::string(name) + ".damaged"), "taken");
        for (int n = 1; n < 100; ++n)
            appuitest::writeFile(env() / (std::string(name) + ".damaged." + std::to_string(n)),
                                 "taken");
    }
    ASSERT_TRUE(start());
    QMessageBox* notice = nullptr;
    ASSERT_TRUE(appuitest::pumpUntil([&] { return (notice = shownNotice()) != nullptr; }));
    const std::string text = notice->text().toStdString();
    for (const char* name : files)
        EXPECT_NE(text.find((env() / name).string()), std::string::npos) << name << " named";
    EXPECT_NE(text.find("移動できなかった"), std::string::npos);
    notice->close();
    app->ExitInstance();
    app.reset();
    for (const char* name : files) EXPECT_EQ(appuitest::readFile(env() / name), kDamaged) << name;
}

// The window manager focuses the main window after the message over it is up (openbox does at
// every start). A user's key goes to the focused window: Return, Esc and Space still end the
// message, as they end every other message of the program.
TEST_F(DamagedEnvFiles, TheNoticeAnswersKeysWhenTheMainWindowIsFocusedAfterIt) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        appuitest::writeFile(env() / "ColorSample.dat", kDamaged);
        ASSERT_TRUE(start());
        QPointer<QMessageBox> notice;
        ASSERT_TRUE(appuitest::pumpUntil([&] { return (notice = shownNotice()) != nullptr; }));
        QWindow* mainWindow = app->m_pMainWnd->windowHandle();
        ASSERT_NE(mainWindow, nullptr);
        mainWindow->requestActivate();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QWindow* focused = QGuiApplication::focusWindow();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
        EXPECT_TRUE(appuitest::pumpUntil([&] { return !notice || !notice->isVisible(); }, 1000))
            << QTest::toString(key) << " left the message open; the key went to "
            << focused->objectName().toStdString();
        if (notice) notice->close();
        app->ExitInstance();
        app.reset();
    }
}

}  // namespace damaged_env_test
