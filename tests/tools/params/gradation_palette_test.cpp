// The gradation dialogs' palettes: registering, deleting, resets and imports with their
// messages, and palettes written to preset files and read back.
#include "tools/params/gradation/gradation_palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "tools/params/files/param_file_io.h"

namespace {

namespace fs = std::filesystem;
using JQ::GradationPalette;
using JQ::GradationPaletteAsker;
using JQ::GradationParam;

// Keeps each message and question in place of showing it, and answers every question with the
// value of answer. Both calls add to texts and titles together, so a test can compare the dialogs
// and their order with a list, clearing a vector first when only the next call matters.
struct RecordingAsker : GradationPaletteAsker {
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    bool answer = true;
    void message(const std::string& text, const char* title, Icon) override {
        texts.push_back(text);
        titles.emplace_back(title);
    }
    bool ask(const std::string& text, const char* title, Icon, bool) override {
        texts.push_back(text);
        titles.emplace_back(title);
        return answer;
    }
};

// Gives a test its own directory under the system's temporary one, named after the running test so
// that two tests never see each other's palette files. The destructor removes it with all that was
// saved there.
struct EnvFolder {
    fs::path dir;
    EnvFolder() {
        dir = fs::temp_directory_path() /
              (std::string("lumicraft_palette_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short leaves its directory behind, and old .YGR files in it would
        // change what is loaded and listed.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~EnvFolder() { fs::remove_all(dir); }
    std::string folder() const { return dir.string() + "/"; }
    // A palette file of sets written as "type,subType,param1,param2[,stop values...]".
    void put(const std::string& name, const std::vector<std::vector<int32_t>>& sets,
             const std::string& description = GradationPalette::kDescription) const {
        ParamFileData data;
        data.description = description;
        for (const auto& values : sets) {
            CParamSet& set = data.sets.addSet();
            for (int32_t v : values) set.add(std::make_unique<CLongParam>(v));
        }
        // A failed ASSERT returns from put alone; the calling test goes on and fails later on the
        // file's contents.
        ASSERT_EQ(data.write((dir / (name + ".YGR")).string()), 1);
    }
    // Counts the sets by reading the file back, so it shows what registering and deleting saved,
    // not what the slots in memory hold.
    int32_t setsIn(const std::string& name) const {
        ParamFileData data;
        data.read((dir / (name + ".YGR")).string());
        return data.sets.count();
    }
};

// emptyPalette has to run before a test touches the slots: tests write slots[0] straight away, and
// one even sets stops[2] of a slot without adding any stops.
GradationPalette palette(GradationPalette::Family family, const EnvFolder& env) {
    GradationPalette p(family);
    p.folder = env.folder();
    p.emptyPalette();
    return p;
}

// Free slots stay in the vector, so slots.size() does not tell how many are registered; the used
// marks have to be counted.
int32_t usedSlots(const GradationPalette& p) {
    int32_t n = 0;
    for (const auto& s : p.slots) n += s.used ? 1 : 0;
    return n;
}

TEST(GradationPalette, RegisterDeleteAndTheFullPalette) {
    EnvFolder env;
    RecordingAsker asker;
    GradationPalette p = palette(GradationPalette::Family::fourColour, env);
    for (int i = 0; i < 5; ++i) p.slots[size_t(i)].used = 1;
    p.current.param1 = 42;
    // Slots 0 to 4 are taken, so the current parameters go to slot 5. The save that follows writes
    // used slots only, hence 6 sets in the file.
    ASSERT_TRUE(p.registerParam(asker));
    EXPECT_EQ(p.currentIndex, 5);
    EXPECT_EQ(p.slots[5].param1, 42);
    EXPECT_EQ(env.setsIn("Grad4"), 6);

    // Deleting slot 2 moves the following ones up and frees the last.
    p.currentIndex = 2;
    // With slot 2 gone, slots 3, 4 and 5 become 2, 3 and 4, so the 42 turns up in slot 4.
    p.deletePaletteEntry();
    EXPECT_EQ(p.slots[4].param1, 42);
    EXPECT_EQ(usedSlots(p), 5);
    EXPECT_EQ(env.setsIn("Grad4"), 5);
    p.currentIndex = 4;  // deleting the last registered one leaves the index on a free slot
    p.deletePaletteEntry();
    EXPECT_FALSE(p.slots[4].used);
    // A cell can be selected only if its slot is registered; 100 is one past the last index and is
    // refused as well.
    EXPECT_FALSE(p.selectPaletteCell(4));
    EXPECT_TRUE(p.selectPaletteCell(0));
    EXPECT_FALSE(p.selectPaletteCell(100));

    for (auto& s : p.slots) s.used = 1;
    EXPECT_FALSE(p.registerParam(asker));
    EXPECT_EQ(asker.titles, (std::vector<std::string>{"登録ｴﾗｰ"}));
    // The expected index is column 2 of a grid four cells wide, in row 1 with the last argument,
    // 3, added to the row: 2 + 4 * 4 = 18.
    EXPECT_EQ(GradationPalette::cellIndexAt(10 + 70, 20 + 40, 10, 20, 3), 2 + (3 + 1) * 4);
}

TEST(GradationPalette, AutomaticLoadKeepsItsFamilyAndWarnsOnce) {
    EnvFolder env;
    RecordingAsker asker;
    // 渦巻き (shape 0) sets around a 円 (shape 2) set, one with two stops.
    env.put(
        "Grad2Eddy",
        {{1, 0, 3, 4, 1, 2, 3, 65535, 0, 70000, -5, 6, 65535, 1000}, {1, 2, 0, 0}, {1, 0, 7, 8}});
    // Made without emptyPalette, so the 100 slots checked below come from the load itself.
    GradationPalette p(GradationPalette::Family::twoColour);
    p.folder = env.folder();
    p.loadPaletteAuto(asker);
    ASSERT_EQ(p.slots.size(), 100u);
    EXPECT_EQ(usedSlots(p), 2);
    ASSERT_EQ(p.slots[0].stops.size(), 2u);
    // After the four leading values a stop takes five, with the position last. The second stop is
    // 70000, -5, 6, 65535, 1000: red comes down to 65535, green up to 0, and the position is 1000.
    EXPECT_EQ(p.slots[0].stops[1].red, 65535);  // held to the sample range
    EXPECT_EQ(p.slots[0].stops[1].green, 0);
    EXPECT_EQ(p.slots[0].stops[1].position, 1000);
    EXPECT_TRUE(p.slots[1].stops.empty());  // four values: no stops
    // The skipped set takes no slot, so the file's third set is in slot 1.
    EXPECT_EQ(p.slots[1].param1, 7);
    ASSERT_EQ(asker.texts.size(), 1u);
    EXPECT_EQ(asker.texts[0],
              "自動読み込みﾌｧｲﾙに2色ｸﾞﾗﾃﾞｰｼｮﾝ：渦巻き以外のﾃﾞｰﾀが\n存在していますが、無視して読み込"
              "みました。");
    // Another shape reads its own file; a missing one gives 100 free slots silently.
    p.shape = 3;
    // No file was written for shape 3. The two sets of the previous load must go, or one shape's
    // entries would show under another.
    p.loadPaletteAuto(asker);
    EXPECT_EQ(usedSlots(p), 0);
    EXPECT_EQ(p.slots.size(), 100u);
    EXPECT_EQ(asker.texts.size(), 1u);
}

TEST(GradationPalette, ResetsAndUserFiles) {
    EnvFolder env;
    RecordingAsker asker;
    GradationPalette multi = palette(GradationPalette::Family::multiColour, env);
    multi.slots[0].used = 1;
    multi.slots[0].param1 = 9;

    // Without the default file: the error, the palette kept.
    multi.resetPalette(asker);
    // The question comes first and is answered Yes, then the load fails. Slot 0 keeps its 9
    // because nothing is cleared before the file has been read.
    EXPECT_EQ(asker.titles, (std::vector<std::string>{"初期値に戻す・警告", "初期値に戻す・ｴﾗｰ"}));
    EXPECT_EQ(multi.slots[0].param1, 9);

    // The default file's other families are dropped silently.
    env.put("GradDefault", {{2, 0, 1, 1, 0, 0, 0, 65535, 0}, {0, 3, 0, 0}, {1, 1, 0, 0}});
    asker.titles.clear();
    // Of the three sets only the first has type 2, the multi-colour one, so one slot is used and
    // the 9 gives way to the file's 1.
    multi.resetPalette(asker);
    EXPECT_EQ(asker.titles, (std::vector<std::string>{"初期値に戻す・警告"}));
    EXPECT_EQ(usedSlots(multi), 1);
    EXPECT_EQ(multi.slots[0].param1, 1);
    asker.answer = false;  // a No leaves everything
    // 5 differs from the 1 in the default file, so a reload despite the No would show.
    multi.slots[0].param1 = 5;
    multi.resetPalette(asker);
    EXPECT_EQ(multi.slots[0].param1, 5);
    asker.answer = true;

    // A user file of four-colour sets only: nothing for the multi-colour palette.
    ParamFileData fourOnly;
    fourOnly.description = GradationPalette::kDescription;
    fourOnly.sets.addSet().add(std::make_unique<CLongParam>(0));
    // Three more zeros make four values, which is enough for a set: stops are optional.
    for (int i = 0; i < 3; ++i) fourOnly.sets.at(0).add(std::make_unique<CLongParam>(0));
    asker.texts.clear();
    EXPECT_FALSE(multi.importPalette(fourOnly, 0, asker));
    EXPECT_EQ(multi.slots[0].param1, 5);
    ASSERT_EQ(asker.texts.size(), 1u);
    EXPECT_EQ(
        asker.texts[0],
        "指定されたﾌｧｲﾙには複数色ｸﾞﾗﾃﾞｰｼｮﾝ－ﾃﾞｰﾀが\n1つも存在しません。読み込みを中止します。");
    // The four-colour palette takes it, and every type-0 set whatever its model.
    GradationPalette four = palette(GradationPalette::Family::fourColour, env);
    EXPECT_TRUE(four.importPalette(fourOnly, 0, asker));
    EXPECT_EQ(usedSlots(four), 1);

    // Another tool's preset file: untouched, nothing said.
    fourOnly.description = "ﾂｰﾙ ﾌﾗｸﾀﾙ ver 1.0";
    asker.texts.clear();
    // The same sets were accepted just before, so the description alone decides here.
    EXPECT_FALSE(four.importPalette(fourOnly, 0, asker));
    EXPECT_TRUE(asker.texts.empty());
}

TEST(GradationPalette, UserFileQuestionsAndOddSets) {
    EnvFolder env;
    RecordingAsker asker;
    GradationPalette p = palette(GradationPalette::Family::multiColour, env);
    ParamFileData file;
    file.description = GradationPalette::kDescription;
    file.sets.addSet().add(std::make_unique<CLongParam>(2));  // too few values
    CParamSet& withReal = file.sets.addSet();
    for (int i = 0; i < 4; ++i) withReal.add(std::make_unique<CLongParam>(2));
    withReal.add(std::make_unique<CDoubleParam>(1.5));  // a real among them
    for (int n = 0; n < 105; ++n) {
        CParamSet& set = file.sets.addSet();
        for (int32_t v : {2, 0, n, 0}) set.add(std::make_unique<CLongParam>(v));
    }
    asker.answer = false;
    EXPECT_FALSE(p.importPalette(file, 0, asker));
    EXPECT_EQ(usedSlots(p), 0);
    asker.answer = true;
    EXPECT_TRUE(p.importPalette(file, 0, asker));
    EXPECT_EQ(usedSlots(p), 100);  // room for 100 only
    // The 105 good sets carry their number in param1. Slot 99 holding 99 shows that the two odd
    // sets left no gap and that sets 100 to 104 were dropped.
    EXPECT_EQ(p.slots[99].param1, 99);
    EXPECT_EQ(p.slots.size(), 100u);
}

TEST(GradationPalette, ExportWriteReadImportRoundTrip) {
    EnvFolder env;
    RecordingAsker asker;
    GradationPalette p = palette(GradationPalette::Family::fourColour, env);
    p.slots[0].used = 1;
    p.slots[0].subType = 5;
    p.slots[0].param2 = -3;
    p.slots[0].stops[2] = {1, 2, 3, 444, 0x1234FFFF};
    p.slots[1].used = 1;
    p.slots[1].stops.clear();
    ASSERT_TRUE(p.savePaletteAuto());

    CParamFileIODlg dialog;
    CParamCheck check;
    p.prepareFileDialog(dialog, check);
    EXPECT_EQ(dialog.data.sets.count(), 2);
    dialog.name = "mine";
    ASSERT_EQ(dialog.saveFile(), CParamFileIODlg::kSaved);
    dialog.start();
    EXPECT_EQ(dialog.listed(), (std::vector<std::string>{"GRAD4", "MINE"}));

    // A fresh palette, so whatever it holds after the import came through the file and not from p.
    GradationPalette q = palette(GradationPalette::Family::fourColour, env);
    ASSERT_EQ(dialog.loadFile(), CParamFileIODlg::kLoaded);
    ASSERT_TRUE(q.afterFileDialog(CParamFileIODlg::kLoaded, dialog, asker));
    EXPECT_EQ(usedSlots(q), 2);
    EXPECT_EQ(q.slots[0].subType, 5);
    EXPECT_EQ(q.slots[0].param2, -3);
    ASSERT_EQ(q.slots[0].stops.size(), 4u);
    EXPECT_EQ(q.slots[0].stops[2].position, 444);
    EXPECT_EQ(q.slots[0].stops[2].spare, 0xFFFF);  // the low half is what is stored
    EXPECT_EQ(q.slots[0].stops[2].blue, 3);
    EXPECT_TRUE(q.slots[1].stops.empty());
    // When every set belongs to the family and fits, the import neither asks nor reports.
    EXPECT_TRUE(asker.texts.empty());
}

}  // namespace

namespace {

TEST(GradationPalette, AFailedSaveKeepsThePaletteFileAndIsTold) {
    EnvFolder env;
    RecordingAsker asker;
    GradationPalette p = palette(GradationPalette::Family::fourColour, env);
    // Saves an intact file first, to compare with after the failed writes.
    ASSERT_TRUE(p.savePaletteAuto());
    const fs::path file = env.dir / "Grad4.YGR";
    const std::string before = fileBytesOf(file);
    {
        // A disk that takes no more than a few bytes per file.
        FileSizeLimit full(16);
        // Registering still returns true: the slot is taken in memory, and the failed save is told
        // through the asker only.
        ASSERT_TRUE(p.registerParam(asker));
        p.deletePaletteEntry(&asker);
    }
    EXPECT_EQ(fileBytesOf(file), before);
    EXPECT_EQ(asker.texts, (std::vector<std::string>(2, CParamFileIODlg::kSaveFailed)));
    // No partly written or temporary file may stay beside the palette file.
    EXPECT_EQ(folderNames(env.dir), std::vector<std::string>{"Grad4.YGR"});
}

}  // namespace
