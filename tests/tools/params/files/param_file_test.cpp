// Parameter preset files: the profile syntax they are read with, the typed values and sets,
// whole files written and read back, and the edge cases of damaged files.
#include "tools/params/files/param_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks preset files from the bottom up: first the section and key text in memory, then number
// reading, then whole files of typed sets written, read back and matched. The tests that touch the
// disk use this folder, which is emptied when built and removed at the end. Files are written and
// read as raw bytes, because the expected texts include the exact line ends.
struct PresetFolder {
    fs::path dir;
    PresetFolder() {
        dir = fs::temp_directory_path() /
              ("lumicraft_presets_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PresetFolder() { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Returns the full path, so a test can write a file and read it in one expression.
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        // The empty braces make the end-of-stream iterator, so this takes the whole file; a file
        // that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(ProfileFile, NamesTrimsFirstMatchesAndLineEnds) {
    ProfileFile file;
    ASSERT_TRUE(
        file.parse("; note\n[Header]\r\n  Description =  a b \nSECNUM=3\nsecnum=4\n"
                   "[header]\nExtra=1\nno equals sign\n"));
    // Blanks around the key and the value go, the one inside the value stays, and section and key
    // match in any capitals.
    EXPECT_EQ(file.getString("header", "description", "-", 100), "a b");
    // SECNUM=3 comes before secnum=4, and the first match wins.
    EXPECT_EQ(file.getInt("Header", "SecNum", 0), 3);
    EXPECT_FALSE(file.has("Header", "Extra"));  // only the first section of a name counts
    // The last argument works like a buffer size with room for a closing zero: 3 leaves two
    // characters, and the default text is cut as well.
    EXPECT_EQ(file.getString("Header", "Missing", "dflt", 3), "df");
    EXPECT_EQ(file.getInt("Header", "Missing", -1), -1);

    ProfileFile written;
    written.setString("A", "k", "one\r\ntwo");  // a value is one line
    written.setString("a", "K", "three");       // replaces, whatever the case
    written.setString("B", "x", "");
    EXPECT_EQ(written.bytes(), "[A]\r\nk=three\r\n[B]\r\nx=\r\n");
    // Cut at the first line break. Otherwise "two" would become a line of its own in the file.
    written.setString("A", "j", "one\ntwo");
    EXPECT_EQ(written.bytes(), "[A]\r\nk=three\r\nj=one\r\n[B]\r\nx=\r\n");

    // With "k=" in front the line is two bytes over the limit, and the whole parse is refused.
    EXPECT_FALSE(file.parse("[H]\nk=" + std::string(ProfileFile::kMaxLineBytes, 'x') + "\n"));
    // The lines are all empty, so the file limit alone can be the cause.
    EXPECT_FALSE(file.parse(std::string(ProfileFile::kMaxFileBytes + 1, '\n')));
}

TEST(ProfileFile, DuplicateSectionsAndKeysKeepTheFirstForReadAndWrite) {
    ProfileFile file;
    // Section S comes three times and k twice within the first, so a lookup that took the last
    // match or merged the sections would give a wrong value below.
    ASSERT_TRUE(file.parse("[S]\nk=1\nK=2\n[s]\nk=3\nj=4\n[T]\n[S]\nj=5\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* want;  // nullptr: missing
    };
    const Case cases[] = {
        {"S", "k", "1"},     {" s ", "K", "1"},
        {"S", "j", nullptr},  // later sections never count
        {"T", "k", nullptr}, {"U", "k", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.has(c.section, c.key), c.want != nullptr) << c.section << "/" << c.key;
        if (c.want) {
            EXPECT_EQ(file.getString(c.section, c.key, "-", 10), c.want);
        }
    }
    // A write goes to the first section and its first key; a new key joins the first section.
    file.setString("s", "K", "9");
    // The first section has no j, so j=8 is added there; the j=4 and j=5 of the later sections
    // stay as they were.
    file.setString("S", "j", "8");
    file.setString("t", "n", "7");
    file.setString("New", "a", "6");
    EXPECT_EQ(file.bytes(),
              "[S]\r\nk=9\r\nK=2\r\nj=8\r\n[s]\r\nk=3\r\nj=4\r\n[T]\r\nn=7\r\n"
              "[S]\r\nj=5\r\n[New]\r\na=6\r\n");
    // A copy answers on its own, and a new parse forgets the old index.
    const ProfileFile copy = file;
    ASSERT_TRUE(file.parse("[Other]\nk=1\n"));
    EXPECT_EQ(copy.getInt("new", "A", 0), 6);
    EXPECT_FALSE(file.has("S", "k"));
    EXPECT_TRUE(file.has("OTHER", "k"));
}

TEST(ProfileFile, WholeNumbersReadAsAtolSaturating) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {{"12abc", 12},
                 {"  -7", -7},
                 {"+5", 5},
                 {"abc", 0},
                 {"", 0},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN},
                 {"2147483647", INT32_MAX},
                 {"-2147483648", INT32_MIN}};
    // Reading skips leading blanks, takes a sign and stops at the first non-digit, so "12abc" is
    // 12 and "abc" is 0. Values out of range stop at the int32_t limits instead of wrapping.
    for (const auto& c : cases) EXPECT_EQ(profileAtol(c.text), c.want) << c.text;
    // Bytes above ASCII pass unchanged, so multi-byte characters in a file name are not damaged.
    EXPECT_EQ(asciiCapitals("tree\x82\xa0x.yfr"), "TREE\x82\xa0X.YFR");
}

// One value of each type in the first set, and a second set of another length. 0.1 and 1e-300 are
// there because a real written with too few digits or in fixed notation would not come back the
// same.
ParamFileData sampleData() {
    ParamFileData data;
    data.description = "ﾂｰﾙ ﾌﾗｸﾀﾙ ver 1.0";
    data.hidden = 1;
    CParamSet& a = data.sets.addSet();
    a.add(std::make_unique<CLongParam>(-12));
    a.add(std::make_unique<CDoubleParam>(0.1));
    a.add(std::make_unique<CStringParam>("名前"));
    CParamSet& b = data.sets.addSet();
    b.add(std::make_unique<CDoubleParam>(1e-300));
    data.setCount = 7;  // SecNum comes from the sets held
    return data;
}

TEST(ParamFileData, WrittenReadAndWrittenGivesTheSameBytes) {
    PresetFolder folder;
    const ParamFileData data = sampleData();
    ASSERT_EQ(data.write(folder.path("a.YFR")), 1);
    const std::string first = folder.bytes("a.YFR");
    // hidden becomes a NoDisp key without a value, system is 0 and leaves no key, and SecNum is 2
    // for the two sets, not the 7 stored above.
    EXPECT_NE(first.find("[Header]\r\nDescription=ﾂｰﾙ ﾌﾗｸﾀﾙ ver 1.0\r\nNoDisp=\r\nSecNum=2\r\n"),
              std::string::npos);
    // Check has one digit per value in key order: 0 for an integer, 1 for a real, 2 for a text.
    EXPECT_NE(first.find("[Section0000]\r\nKeyNum=3\r\nCheck=012\r\nKey0000=-12\r\nKey0001=0.1\r\n"
                         "Key0002=名前\r\n"),
              std::string::npos);
    ParamFileData back;
    ASSERT_EQ(back.read(folder.path("a.YFR")), 1);
    EXPECT_EQ(back.setCount, 2);
    EXPECT_EQ(back.hidden, 1);
    EXPECT_EQ(back.system, 0);
    ASSERT_EQ(back.sets.count(), 2);
    // Compared exactly, so the text must carry enough digits to give back the same double.
    EXPECT_EQ(back.sets.at(0).doubleAt(1)->value, 0.1);
    EXPECT_EQ(back.sets.at(1).doubleAt(0)->value, 1e-300);
    EXPECT_EQ(back.sets.at(0).stringAt(2)->value, "名前");
    ASSERT_EQ(back.write(folder.path("b.YFR")), 1);
    // Equal bytes after a second write show that reading lost nothing that writing puts in the
    // file.
    EXPECT_EQ(folder.bytes("b.YFR"), first);
    // A folder in the way cannot be written.
    fs::create_directories(folder.dir / "c.YFR");
    EXPECT_EQ(data.write(folder.path("c.YFR")), 0);
}

TEST(ParamFileData, DamagedFilesFailToRead) {
    PresetFolder folder;
    const std::string head = "[Header]\nSecNum=1\n[Section0000]\n";
    // The last column shows how far reading came. A bad KeyNum or Check stops it before any value,
    // giving 0. A missing key is found later and its value is still counted: KeyNum=2 with only
    // Key0000 present fails with 2 values in the set.
    const struct {
        const char* why;
        std::string body;
        int32_t want;
        int32_t values;  // values of the set read
    } cases[] = {
        {"Check one short", "KeyNum=2\nCheck=0\nKey0000=1\nKey0001=2\n", 0, 0},
        {"Check missing, KeyNum up to 20: integers", "KeyNum=2\nKey0000=1\nKey0001=x\n", 1, 2},
        {"Check missing, KeyNum above 20", "KeyNum=21\n", 0, 0},
        {"type digit 3", "KeyNum=1\nCheck=3\nKey0000=1\n", 0, 0},
        {"a value missing", "KeyNum=2\nCheck=00\nKey0000=1\n", 0, 2},
        {"the missing text itself", "KeyNum=1\nCheck=2\nKey0000=PROFILE_ERROR_STRING\n", 0, 1},
        {"KeyNum below -1", "KeyNum=-5\nCheck=\n", 0, 0},
        {"KeyNum far above the Check", "KeyNum=2147483647\nCheck=0\n", 0, 0},
        {"KeyNum missing", "Check=0\n", 0, 0},
        {"a non-digit type is an integer", "KeyNum=1\nCheck=x\nKey0000=12abc\n", 1, 1},
        {"a non-finite real reads 0", "KeyNum=2\nCheck=11\nKey0000=inf\nKey0001=1e999\n", 1, 2},
    };
    for (const auto& c : cases) {
        // A fresh object per case, so sets from the case before cannot add to the count.
        ParamFileData data;
        EXPECT_EQ(data.read(folder.put("f.YFR", head + c.body)), c.want) << c.why;
        ASSERT_EQ(data.sets.count(), 1) << c.why;  // the set stays even when reading fails
        EXPECT_EQ(data.sets.at(0).count(), c.values) << c.why;
    }
    ParamFileData data;
    ASSERT_EQ(
        data.read(folder.put("g.YFR", head + "KeyNum=2\nCheck=11\nKey0000=inf\nKey0001=-2.5e3x\n")),
        1);
    EXPECT_EQ(data.sets.at(0).doubleAt(0)->value, 0);
    // Reading stops at the x, so -2.5e3x gives -2500.
    EXPECT_EQ(data.sets.at(0).doubleAt(1)->value, -2500);
    EXPECT_EQ(data.read(folder.path("nothing.YFR")), 0);
    EXPECT_EQ(data.read(folder.dir.string()), 0);
}

TEST(ParamFileData, ChecksMatchAnySetAtTheirIndexes) {
    ParamFileData data = sampleData();
    CParamCheck check;
    EXPECT_TRUE(data.matches(check));  // no expected values: every file
    check.expected.add(std::make_unique<CStringParam>("名前"));
    // Position n of indexes says where in a set the expected value n must be. Here the text is at
    // index 2 of the first set; the second set has one value and cannot match, but one matching
    // set is enough.
    check.indexes = {2};
    EXPECT_TRUE(data.matches(check));
    check.indexes = {1};  // a real there, not a text
    EXPECT_FALSE(data.matches(check));
    check.indexes = {5};  // past the set
    EXPECT_FALSE(data.matches(check));
    CParamCheck caseCounts;
    caseCounts.expected.add(std::make_unique<CLongParam>(-12));
    caseCounts.indexes = {0};
    EXPECT_TRUE(data.matches(caseCounts));
    ParamFileData empty;
    // With values expected there must be a set to hold them, so data without sets does not match.
    EXPECT_FALSE(empty.matches(caseCounts));
}

}  // namespace
