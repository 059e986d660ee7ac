// Every writer of a preset, palette or Env file of the parameter folder replaces the old file
// only when the new one is whole: on a full disk the old file stays byte-identical, the writer
// says it failed, and no temporary is left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "engine/color/matching/color_match_tables.h"
#include "support/file_size_limit.h"
#include "tools/params/files/param_file.h"
#include "tools/params/files/profile_file.h"
#include "tools/params/gradation/gradation_palette.h"
#include "tools/params/presets/pen_presets.h"

namespace {

namespace fs = std::filesystem;

// Runs the same two tests over a table of writers, each wrapped as a function that writes one
// named file into a given folder and returns whether it succeeded. The fixture makes a fresh
// folder per test and works out the target path from the table entry. One test writes under a file
// size limit and expects the old file untouched; the other writes without it and expects the new
// file in place with the old permissions.
struct Writer {
    const char* what;
    const char* fileName;  // what the writer writes in the folder
    std::function<bool(const fs::path& folder)> write;
};

// Each writes well over kLimit bytes.
constexpr rlim_t kLimit = 256;

const Writer kWriters[] = {
    {"profile file", "p.ini",
     [](const fs::path& folder) {
         ProfileFile file;
         // 600 characters in one value are enough to pass the 256 byte limit.
         file.setString("Header", "Description", std::string(600, 'd'));
         return file.save((folder / "p.ini").string());
     }},
    {"preset file", "LIGHT.YLT",
     [](const fs::path& folder) {
         ParamFileData data;
         data.description = std::string(300, 'p');
         CParamSet& set = data.sets.addSet();
         set.add(std::make_unique<CStringParam>(std::string(400, 's')));
         set.add(std::make_unique<CLongParam>(7));
         // write returns 1 for success, which is turned into the table's bool.
         return data.write((folder / "LIGHT.YLT").string()) == 1;
     }},
    {"gradation palette", "Grad4.YGR",
     [](const fs::path& folder) {
         JQ::GradationPalette palette(JQ::GradationPalette::Family::fourColour);
         // Joining an empty path adds a trailing separator, so folder ends in a slash.
         palette.folder = (folder / "").string();
         palette.emptyPalette();
         for (auto& slot : palette.slots) slot.used = 1;
         return palette.savePaletteAuto();
     }},
    {"pen presets", "PenBrush.dat",
     [](const fs::path& folder) {
         JQ::PenPresetLists lists;
         JQ::fillFactoryPenPresets(lists);
         return JQ::saveShutdownPenPresets(lists, folder);
     }},
    {"colour matching tables", "userCMM.ycm",
     [](const fs::path& folder) {
         JQ::ColorMatchTables tables;
         return tables.write((folder / "userCMM.ycm").c_str());
     }},
};

class ReplacingWriters : public ::testing::TestWithParam<Writer> {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash before the parameter. Left in, it would
        // make a nested folder, and TearDown would remove just the inner one.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("lumicraft_replacing_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        target = dir / GetParam().fileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path target;
};

TEST_P(ReplacingWriters, AFullDiskKeepsTheOldFileAndFails) {
    const std::string old = "the user's last good file\r\n";
    putFileBytes(target, old);
    // Starts as true, so the false expected below has to come from the writer.
    bool written = true;
    {
        // The inner block ends the limit object's life before the files are read and checked.
        FileSizeLimit full(kLimit);
        written = GetParam().write(dir);
    }
    EXPECT_FALSE(written) << GetParam().what;
    EXPECT_EQ(fileBytesOf(target), old) << GetParam().what;
    // One name in the folder means the writer also cleared away its unfinished temporary.
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{GetParam().fileName}) << GetParam().what;
}

TEST_P(ReplacingWriters, AWholeWriteReplacesTheFileAndKeepsItsMode) {
    putFileBytes(target, "old");
    // Owner-only access differs from what a new file gets under a common umask, so a replacement
    // that did not copy the mode would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(GetParam().write(dir)) << GetParam().what;
    // Also guards the test above: a writer whose file fitted within kLimit would never meet the
    // full disk.
    EXPECT_GT(fileBytesOf(target).size(), kLimit) << GetParam().what;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folderNames(dir), std::vector<std::string>{GetParam().fileName}) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Writers, ReplacingWriters, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the spaces must go.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
