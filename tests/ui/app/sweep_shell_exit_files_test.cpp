// The Env files the program keeps for the next run, written as it ends (the custom tools, the
// dialogs' places, the file dialogs' and the batch's options): a file it cannot write is named
// to the user, and files it can write are written without a word.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <filesystem>
#include <fstream>

#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"

namespace {

namespace fs = std::filesystem;
using appuitest::QuestionAnswerer;

class SweepShellExitFiles : public appuitest::ProgramTest {};

TEST_F(SweepShellExitFiles, AnEnvFileThatCannotBeWrittenIsNamed) {
    const char* const names[] = {"CustomTool.dat", "DialogPos.dat", "Imgcore.dat", "BatchFile.dat"};
    // Nothing blocked: each is written and nothing is said.
    {
        ASSERT_TRUE(startProgram());
        QuestionAnswerer answer(QMessageBox::Ok);
        stop();
        EXPECT_TRUE(answer.texts.empty()) << answer.texts[0];
        for (const char* name : names) {
            EXPECT_TRUE(fs::is_regular_file(folder / "env" / name)) << name;
            EXPECT_GT(fs::file_size(folder / "env" / name), 0u) << name;
        }
    }
    // A folder with files stands where one of them goes: nothing replaces it.
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path file = folder / "env" / name;
        ASSERT_TRUE(startProgram());
        fs::remove_all(file);
        fs::create_directories(file);
        std::ofstream(file / "keep") << "x";
        QuestionAnswerer answer(QMessageBox::Ok);
        stop();
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "次のファイルに保存できませんでした。\n\n" + file.string());
        EXPECT_TRUE(fs::is_regular_file(file / "keep"));
        fs::remove_all(file);
    }
}

}  // namespace
