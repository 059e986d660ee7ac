// The custom tools the program keeps for the next run, written as it ends: a file it cannot
// write is named to the user, and a file it can write is written without a word.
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

TEST_F(SweepShellExitFiles, ACustomToolFileThatCannotBeWrittenIsNamed) {
    const fs::path file = folder / "env" / "CustomTool.dat";
    struct Case {
        const char* name;
        bool blocked;  // a folder with files stands where the file goes: nothing replaces it
    };
    for (const Case c : {Case{"written", false}, Case{"blocked", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        ASSERT_TRUE(startProgram());
        if (c.blocked) {
            fs::remove_all(file);
            fs::create_directories(file);
            std::ofstream(file / "keep") << "x";
        }
        QuestionAnswerer answer(QMessageBox::Ok);
        stop();
        if (!c.blocked) {
            EXPECT_TRUE(answer.texts.empty());
            EXPECT_TRUE(fs::is_regular_file(file));
            EXPECT_GT(fs::file_size(file), 0u);
            continue;
        }
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "次のファイルに保存できませんでした。\n\n" + file.string());
        EXPECT_TRUE(fs::is_regular_file(file / "keep"));
    }
}

}  // namespace
