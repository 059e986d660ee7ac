// The pen preset file: six list records with no header. Round trips, appending twice, and the
// start-up fallback to the factory set for a missing, empty or damaged user file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/archive/buff_arc.h"
#include "record_bytes.h"
#include "tools/params/presets/pen_presets.h"

namespace {

using namespace JQ;
using paramstest::RecordBytes;
namespace fs = std::filesystem;

class PenPresetFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("records4_pen_presets_" + std::string(info->name()) +
                                              "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Env");
        // The factory set in the program folder, written as the build writes it.
        PenPresetLists factory;
        fillFactoryPenPresets(factory);
        ASSERT_TRUE(savePenPresets(factory, folder / kDefaultPenPresetFileName));
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder;
};

// One list's stored record, as the list writes it.
std::vector<uint8_t> presetListBytes(ArrayBrushParaBase& list) {
    BuffArc arc(0, 1024);
    EXPECT_TRUE(list.save(arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

// Lists equal in counts, top rows, current indexes and every element's bytes.
void expectSameLists(PenPresetLists& a, PenPresetLists& b) {
    for (size_t i = 0; i < PenPresetLists::kListCount; ++i) {
        SCOPED_TRACE(i);
        ArrayBrushParaBase& x = *a.lists()[i];
        ArrayBrushParaBase& y = *b.lists()[i];
        EXPECT_EQ(x.count(), y.count());
        EXPECT_EQ(x.topRow(), y.topRow());
        EXPECT_EQ(x.current(), y.current());
        EXPECT_EQ(presetListBytes(x), presetListBytes(y));
    }
}

TEST_F(PenPresetFiles, FactorySetHasPresetsInEveryListOfItsKind) {
    PenPresetLists lists;
    EXPECT_TRUE(resetPenPresets(lists, folder / kDefaultPenPresetFileName));
    const int32_t kinds[] = {1, 3, 2, 5, 1, 4};
    for (size_t i = 0; i < PenPresetLists::kListCount; ++i) {
        ArrayBrushParaBase& list = *lists.lists()[i];
        EXPECT_EQ(list.kind(), kinds[i]);
        EXPECT_GE(list.count(), 3) << i;
        for (int32_t e = 0; e < list.count(); ++e) EXPECT_EQ(list.at(e)->kind, kinds[i]);
    }
}

TEST_F(PenPresetFiles, SavedAndReplacedListsAreEqual) {
    PenPresetLists lists;
    fillFactoryPenPresets(lists);
    lists.penSoft.setTopRow(2);
    lists.air.setCurrent(2);
    lists.hard.setCurrent(-1);  // arrives as 0 once elements are appended
    lists.line.clear();
    lists.line.setCurrent(-1);  // stays -1: no element arrives
    const fs::path file = folder / "mine.YRP";
    ASSERT_TRUE(savePenPresets(lists, file));

    PenPresetLists back;
    ASSERT_TRUE(loadPenPresetsReplace(back, file));
    EXPECT_EQ(back.hard.current(), 0);
    EXPECT_EQ(back.line.current(), -1);
    lists.hard.setCurrent(0);
    expectSameLists(lists, back);

    // The file is the six list records one after another, nothing more.
    std::vector<uint8_t> expected;
    for (ArrayBrushParaBase* list : lists.lists()) {
        if (list == &lists.hard) list->setCurrent(-1);
        const auto bytes = presetListBytes(*list);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, expected);
}

TEST_F(PenPresetFiles, AppendingTwiceDoublesEveryListAndKeepsItsIndexes) {
    PenPresetLists lists;
    fillFactoryPenPresets(lists);
    lists.air.setCurrent(1);
    const fs::path file = folder / "mine.YRP";
    ASSERT_TRUE(savePenPresets(lists, file));

    PenPresetLists target;
    target.bitmap.setTopRow(7);
    ASSERT_TRUE(loadPenPresetsAppend(target, file));
    ASSERT_TRUE(loadPenPresetsAppend(target, file));
    for (size_t i = 0; i < PenPresetLists::kListCount; ++i)
        EXPECT_EQ(target.lists()[i]->count(), 2 * lists.lists()[i]->count()) << i;
    EXPECT_EQ(target.bitmap.topRow(), 7);
    EXPECT_EQ(target.air.current(), 0);  // the file's index 1 is dropped
}

TEST_F(PenPresetFiles, StartUpFallsBackToExactlyTheFactorySet) {
    PenPresetLists factory;
    ASSERT_TRUE(loadPenPresetsReplace(factory, folder / kDefaultPenPresetFileName));

    // A user file damaged in its fourth list: the first three lists, then a list record naming
    // three elements whose first has a kind no brush has.
    PenPresetLists mine;
    fillFactoryPenPresets(mine);
    mine.penSoft.removeAt(0);
    mine.penSoft.setCurrent(1);
    std::vector<uint8_t> damaged;
    for (ArrayBrushParaBase* list : {static_cast<ArrayBrushParaBase*>(&mine.penSoft),
                                     static_cast<ArrayBrushParaBase*>(&mine.bitmap),
                                     static_cast<ArrayBrushParaBase*>(&mine.air)}) {
        const auto bytes = presetListBytes(*list);
        damaged.insert(damaged.end(), bytes.begin(), bytes.end());
    }
    RecordBytes fourth;
    fourth.i32(0).i32(0).i32(3).i32(99).i32(0).i32(0).i32(0);
    damaged.insert(damaged.end(), fourth.bytes.begin(), fourth.bytes.end());

    const fs::path user = folder / "Env" / kPenPresetFileName;
    struct Case {
        const char* why;
        bool present;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"zero bytes", true, {}},
        {"damaged fourth list", true, damaged},
        {"cut inside the first list", true, {damaged.begin(), damaged.begin() + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove(user);
        if (c.present) writeBytes(user, c.bytes);
        PenPresetLists lists;
        EXPECT_FALSE(loadStartupPenPresets(lists, user, folder / kDefaultPenPresetFileName));
        expectSameLists(lists, factory);
    }

    // A good user file is taken as it is, and the shut-down writes it back unchanged.
    ASSERT_TRUE(savePenPresets(mine, user));
    PenPresetLists lists;
    EXPECT_TRUE(loadStartupPenPresets(lists, user, folder / kDefaultPenPresetFileName));
    expectSameLists(lists, mine);
    ASSERT_TRUE(saveShutdownPenPresets(lists, folder / "Env"));
    PenPresetLists again;
    ASSERT_TRUE(loadPenPresetsReplace(again, user));
    expectSameLists(again, mine);
}

TEST_F(PenPresetFiles, UnopenableFilesChangeNothing) {
    PenPresetLists lists;
    fillFactoryPenPresets(lists);
    EXPECT_FALSE(loadPenPresetsReplace(lists, folder / "absent.YRP"));
    EXPECT_FALSE(loadPenPresetsAppend(lists, folder / "absent.YRP"));
    EXPECT_FALSE(savePenPresets(lists, folder / "no-such-folder" / "x.YRP"));
    PenPresetLists fresh;
    fillFactoryPenPresets(fresh);
    expectSameLists(lists, fresh);
}

}  // namespace
