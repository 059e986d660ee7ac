// The recorders written back when the program quits: the whole program ends as a user's close of
// its main window ends it (or as a session end quits it); a file that cannot be written is told
// by its name while the windows still stand, and a file that can is written with the recorders of
// the book.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/mdi_frame_wnd.h"
#include "recorder/macro_book_list.h"
#include "recorder/recorder_file.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"

namespace sweep_books_quit_test {

namespace fs = std::filesystem;

class RecorderFileAtQuit : public appuitest::ProgramTest {
  protected:
    // The user closes the main window: it deletes itself with the books, and the program's
    // event loop ends with the last window. The other case ends the loop without a close, as
    // the desktop's session end does.
    void quitTheProgram(bool byClose) {
        QTimer::singleShot(0, qApp, [this, byClose] {
            if (byClose)
                app->m_pMainWnd->close();
            else
                QCoreApplication::quit();
        });
        QTimer guard;  // ends a loop the close did not end, so the test fails instead of hanging
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
        guard.start(10000);
        QApplication::exec();
    }

    std::vector<std::string> recorderNames() {
        std::vector<std::string> names;
        for (const auto& r : recorderBook()->rows().list().recorders) names.push_back(r->name);
        return names;
    }
};

TEST_F(RecorderFileAtQuit, AFileThatCannotBeWrittenIsToldByItsNameAndAWritableOneKeepsTheList) {
    const fs::path file = folder / "env" / "Recorder.dat";
    struct Case {
        bool writable, byClose;
        const char* why;
    };
    for (const Case c : {Case{false, true, "closed; a folder where the file goes"},
                         Case{false, false, "session end; a folder where the file goes"},
                         Case{true, true, "closed; a plain file"}}) {
        fs::remove_all(file);
        ASSERT_TRUE(startProgram()) << c.why;
        ASSERT_TRUE(recorderBook()) << c.why;
        ASSERT_EQ(recorderBook()->runCommand(kMacroNewRecorder), 1) << c.why;
        recorderBook()->rows().stopRecording();
        const std::vector<std::string> names = recorderNames();
        ASSERT_FALSE(names.empty());
        // Made after the start-up read it: the write at the quit cannot replace a folder.
        if (!c.writable) fs::create_directories(file / "inside");

        std::vector<std::string> told;
        {
            appuitest::QuestionAnswerer ok(QMessageBox::Ok);
            quitTheProgram(c.byClose);
            told = ok.texts;
        }
        stop();
        if (c.writable) {
            EXPECT_TRUE(told.empty()) << c.why;
            MacroList stored;
            ASSERT_TRUE(loadRecorderFile(file, stored)) << c.why;
            std::vector<std::string> storedNames;
            for (const auto& r : stored) storedNames.push_back(r->name);
            EXPECT_EQ(storedNames, names) << c.why;
        } else {
            EXPECT_EQ(told, std::vector<std::string>{"次のファイルに保存できませんでした。\n\n" +
                                                     file.string()})
                << c.why;
            EXPECT_TRUE(fs::is_directory(file / "inside")) << c.why;
        }
    }
}

}  // namespace sweep_books_quit_test
