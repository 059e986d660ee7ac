// The lists the program writes by itself when it ends (the pen presets, the colour and tone
// samples, the custom tools): a file that cannot be written is named to the user once the
// windows are gone, each once; a run that writes them all says nothing.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/colour/choice/color_choice.h"

namespace {

namespace fs = std::filesystem;

const char* const kEndFiles[] = {"PenBrush.dat", "ColorSample.dat", "ToneSample.dat",
                                 "CustomTool.dat"};

class EndFiles : public appuitest::ProgramTest {
  protected:
    fs::path env() const { return folder / "env"; }
    // What the message boxes said about files not written, in order.
    static std::vector<std::string> notWritten(const appuitest::QuestionAnswerer& answers) {
        std::vector<std::string> texts;
        for (const std::string& text : answers.texts)
            if (text.starts_with("次のファイルに保存できませんでした。")) texts.push_back(text);
        return texts;
    }
};

TEST_F(EndFiles, AFileThatCannotBeWrittenIsNamedToTheUser) {
    // A folder under each file's name: no file can replace it, whoever runs the test.
    for (const char* name : kEndFiles) appuitest::writeFile(env() / name / "keep", "x");
    ASSERT_TRUE(startProgram());
    appuitest::QuestionAnswerer ok(QMessageBox::Ok);
    // The colour-choice dialog's samples write the same file as it closes: still told once.
    { CColorChoice choice(app->m_pMainWnd); }
    stop();
    std::vector<std::string> told = notWritten(ok);
    std::vector<std::string> want;
    for (const char* name : kEndFiles)
        want.push_back("次のファイルに保存できませんでした。\n\n" + (env() / name).string());
    std::ranges::sort(told);
    std::ranges::sort(want);
    EXPECT_EQ(told, want);
    for (const char* name : kEndFiles) EXPECT_TRUE(fs::is_directory(env() / name)) << name;
}

TEST_F(EndFiles, WrittenFilesAreNotMentioned) {
    ASSERT_TRUE(startProgram());
    appuitest::QuestionAnswerer ok(QMessageBox::Ok);
    stop();
    EXPECT_EQ(notWritten(ok), std::vector<std::string>{});
    for (const char* name : kEndFiles) EXPECT_TRUE(fs::is_regular_file(env() / name)) << name;
}

}  // namespace
