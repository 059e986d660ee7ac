// The recorder file: its bytes against a writer in the test, round trips, the header check and
// bounded reading of damaged files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "recorder/recorder_file.h"

namespace {

// Builds recorder-file bytes field by field, as the format lays them out.
struct RecorderFileBytes {
    std::vector<uint8_t> b;

    // The header is 32 bytes: 16 of signature, the version, then zero padding. The version goes
    // high byte first, so 0x0100 is stored as 01 00, the opposite of the order i32 uses.
    explicit RecorderFileBytes(uint16_t version = 0x0100) {
        const char head[16] = {'C', 'o', 'r', 'v', 'a', 'n', 'e', 0, 'v', 'q', 'm', 0, 0, 0, 0, 0};
        b.assign(head, head + 16);
        b.push_back(uint8_t(version >> 8));
        b.push_back(uint8_t(version));
        b.resize(32, 0);
    }
    RecorderFileBytes& i32(int32_t v) {
        // Lowest byte first: 1000 becomes E8 03 00 00. The cast to unsigned makes the shifts well
        // defined for negative values too, so -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    RecorderFileBytes& u8(std::initializer_list<uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
    // Adds no NUL; the caller writes one where the record needs it.
    RecorderFileBytes& raw(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A recorder record up to and including its step count.
    RecorderFileBytes& recorder(std::string_view name, int32_t key, uint8_t shift, uint8_t inMenu,
                                int32_t steps) {
        // The stored length counts the NUL, so "a" is written with length 2. The first 0 after the
        // name is that NUL; the three ones belong to the fields that follow.
        i32(0x1000).i32(int32_t(name.size() + 1)).raw(name).u8({0, 1, 1, 1});
        return i32(key).u8({shift, 0, inMenu}).i32(steps);
    }
    // A step record with a message (k includes the NUL) or none.
    RecorderFileBytes& step(std::initializer_list<uint8_t> flags, std::string_view message,
                            int32_t code, std::vector<uint8_t> params) {
        u8(flags);
        // No message means length 0 and no bytes at all, unlike an empty name, which has length 1
        // and its NUL.
        if (message.empty())
            i32(0);
        else
            i32(int32_t(message.size() + 1)).raw(message).u8({0});
        i32(code).i32(int32_t(params.size()));
        b.insert(b.end(), params.begin(), params.end());
        return *this;
    }
};

// Two recorders: one with an empty name, a key and a message step; one with the default name.
MacroList recorderSampleList() {
    MacroList list;
    auto first = std::make_unique<CMacro>();
    first->name = "";
    first->key = 116;  // F5
    first->shift = 1;
    first->inMenu = 1;
    // This step has a block, a message and the continue flag, so every variable part of a step
    // record is filled once.
    auto step = std::make_unique<CMacroCmd>(533, true, true, false);
    const uint8_t block[3] = {0x10, 0x20, 0x30};
    step->command()->setParam(block, 3);
    step->setFlagMessage(true);
    step->setFlagContinue(true);
    step->setMessage("go");
    first->steps.push_back(std::move(step));
    // Show dialog is requested but 501 cannot have one, so the step keeps false and its first flag
    // byte is stored as 0.
    first->steps.push_back(std::make_unique<CMacroCmd>(501, true, false, false));
    list.push_back(std::move(first));
    list.push_back(std::make_unique<CMacro>());
    return list;
}

// The same two recorders written by hand. It must be kept in step with recorderSampleList, since
// the tests compare both byte for byte.
std::vector<uint8_t> recorderSampleBytes() {
    RecorderFileBytes f;
    f.i32(2);
    f.recorder("", 116, 1, 1, 2);
    // The third flag byte is reserved, the one flag this step does not have.
    f.step({1, 1, 0, 1, 1}, "go", 533, {0x10, 0x20, 0x30});
    f.step({0, 0, 0, 0, 0}, "", 501, {});
    // The default name of a new recorder as CP932 bytes, spelled out so that the expectation does
    // not depend on the constant being tested.
    f.recorder("\x90\x56\x8b\x4b\x83\x8c\x83\x52\x81\x5b\x83\x5f", 0, 0, 0, 0);
    return f.b;
}

}  // namespace

TEST(RecorderFile, WriterLaysOutTheRecords) {
    const std::vector<uint8_t> bytes = recorderFileBytes(recorderSampleList());
    EXPECT_EQ(bytes, recorderSampleBytes());
    // The empty name is its NUL alone.
    int32_t nameLength = 0;
    // 36 is the 32-byte header plus the 4-byte recorder count, and 4 more skips the leading 0x1000
    // of the first record.
    std::memcpy(&nameLength, bytes.data() + 36 + 4, 4);
    EXPECT_EQ(nameLength, 1);
}

TEST(RecorderFile, WriteReadWriteGivesTheSameBytes) {
    // Starts from the hand-made bytes and not from the writer's output, so an error shared by
    // reader and writer cannot cancel itself out.
    const std::vector<uint8_t> bytes = recorderSampleBytes();
    MacroList list;
    ASSERT_TRUE(readRecorderBytes(bytes, list));
    ASSERT_EQ(list.size(), 2u);
    const CMacro& first = *list[0];
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(first.key, 116);
    EXPECT_EQ(first.shift, 1);
    EXPECT_EQ(first.inMenu, 1);
    ASSERT_EQ(first.steps.size(), 2u);
    EXPECT_EQ(first.steps[0]->getMessage(), "go");
    EXPECT_TRUE(first.steps[0]->continueAllowed());
    EXPECT_EQ(first.steps[0]->command()->paramLength(), 3);
    EXPECT_FALSE(first.steps[1]->active());
    EXPECT_EQ(list[1]->name, kNewRecorderName);
    EXPECT_EQ(recorderFileBytes(list), bytes);

    // A deep copy writes the same records.
    MacroList copies;
    for (const auto& recorder : list) copies.push_back(recorder->clone());
    EXPECT_EQ(recorderFileBytes(copies), bytes);
}

TEST(RecorderFile, FlagsAndUnknownCodesAreKeptAsStored) {
    // Flags the setters would refuse (reserved, a dialog for a one-shot filter), and a code
    // without a row carrying parameters.
    RecorderFileBytes f;
    // Reading has to store flags directly. Going through the constructor or setters would drop the
    // dialog and reserved flags of 501, and saving again would alter the file.
    f.i32(1).recorder("r", 0, 0, 0, 2);
    f.step({1, 1, 1, 0, 0}, "", 501, {});
    f.step({0, 1, 0, 0, 0}, "", 31337, {0xAA, 0xBB});
    MacroList list;
    ASSERT_TRUE(readRecorderBytes(f.b, list));
    const auto& steps = list.at(0)->steps;
    EXPECT_TRUE(steps[0]->showDialog());
    EXPECT_TRUE(steps[0]->reserved());
    const CMacroBase& unknown = *steps[1]->command();
    EXPECT_EQ(typeid(unknown), typeid(CMacroDummy));
    EXPECT_EQ(unknown.getCode(), 31337);
    EXPECT_EQ(unknown.paramLength(), 2);
    // Filled beforehand so that the empty result proves the failed lookup cleared it.
    std::string name = "x";
    EXPECT_FALSE(steps[1]->getName(name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(recorderFileBytes(list), f.b);
}

TEST(RecorderFile, HeaderVersionAndKind) {
    struct Case {
        uint16_t version;
        bool read;
    };
    // Versions up to 0x0100 are read, later ones refused. 0x00FF also guards the byte order: taken
    // low byte first it would be 0xFF00 and be refused.
    for (const Case c :
         {Case{0x0100, true}, Case{0x00FF, true}, Case{0x0101, false}, Case{0x0200, false}}) {
        RecorderFileBytes f(c.version);
        f.i32(1).recorder("a", 0, 0, 0, 0);
        MacroList list;
        EXPECT_EQ(readRecorderBytes(f.b, list), c.read) << c.version;
        // A refused header leaves the list untouched, even though a complete recorder follows it.
        EXPECT_EQ(list.size(), c.read ? 1u : 0u);
    }
    RecorderFileBytes other;
    other.b[10] = 'z';  // "vqz": another Env file
    other.i32(0);
    MacroList list;
    EXPECT_FALSE(readRecorderBytes(other.b, list));
    EXPECT_FALSE(readRecorderBytes(std::span(other.b).first(31), list));
}

TEST(RecorderFile, DamagedFilesAreRefusedWithinTheirBytes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // A recorder enters the list before its fields are complete, so a failure inside its
        // record leaves 1. A bad recorder count is refused before that, which leaves 0.
        size_t recorders;  // appended before the failure
    };
    std::vector<Case> cases;
    {
        RecorderFileBytes f;
        // One readable recorder follows the count, yet none is appended: the count is checked
        // against the remaining bytes first, before anything is read or reserved for it.
        f.i32(0x7fffffff).recorder("a", 0, 0, 0, 0);
        cases.push_back({"recorder count beyond the bytes", f.b, 0});
    }
    {
        RecorderFileBytes f;
        f.i32(1).i32(0x1000).i32(-1);
        // The padding supplies enough bytes for the remaining fields, so the refusal must come
        // from the length and not from running out of data.
        f.b.resize(f.b.size() + 30, 0);
        cases.push_back({"negative name length", f.b, 1});
    }
    {
        RecorderFileBytes f;
        f.i32(1).i32(0x1000).i32(1 << 20);
        // All 1048576 bytes of the name are present, so just the 65536 limit can refuse it.
        f.b.resize(f.b.size() + (1 << 20) + 20, 'x');
        cases.push_back({"name longer than 64 KiB", f.b, 1});
    }
    {
        RecorderFileBytes f;
        f.i32(-1).recorder("a", 0, 0, 0, 0);
        cases.push_back({"a negative recorder count", f.b, 0});
    }
    {
        RecorderFileBytes f;
        // Its negation does not fit in an int32_t, so a check that first takes the absolute value
        // would fail on this one.
        f.i32(int32_t(0x80000000)).recorder("a", 0, 0, 0, 0);
        cases.push_back({"the most negative recorder count", f.b, 0});
    }
    {
        RecorderFileBytes f;
        // No step bytes follow at all; the recorder's own fields were read and it stays in the
        // list without steps.
        f.i32(1).recorder("a", 0, 0, 0, 100000);
        cases.push_back({"step count beyond the bytes", f.b, 1});
    }
    {
        RecorderFileBytes f;
        f.i32(1).recorder("a", 0, 0, 0, 1).u8({1, 1, 0, 0, 0}).i32(70000);
        f.b.resize(f.b.size() + 70000 + 8, 'm');
        cases.push_back({"message longer than 64 KiB", f.b, 1});
    }
    {
        RecorderFileBytes f;
        // A step with no message, then code 502, then the bad length. The step is otherwise well
        // formed, so its last field decides.
        f.i32(1).recorder("a", 0, 0, 0, 1).u8({1, 1, 0, 0, 0}).i32(0).i32(502).i32(-4);
        f.b.resize(f.b.size() + 8, 0);
        cases.push_back({"negative parameter length", f.b, 1});
    }
    {
        RecorderFileBytes f;
        f.i32(1).recorder("a", 0, 0, 0, 1).u8({1, 1, 0, 0, 0}).i32(0).i32(502).i32(1000);
        f.b.resize(f.b.size() + 20, 0);
        cases.push_back({"parameter length beyond the bytes", f.b, 1});
    }
    for (const Case& c : cases) {
        MacroList list;
        EXPECT_FALSE(readRecorderBytes(c.bytes, list)) << c.what;
        EXPECT_EQ(list.size(), c.recorders) << c.what;
    }

    // Every cut of a good file is refused; the recorders read in full stay.
    const std::vector<uint8_t> good = recorderSampleBytes();
    // n stops before the full size, so each prefix lacks at least one byte. The cuts fall in the
    // header, in counts and inside texts and blocks alike.
    for (size_t n = 0; n < good.size(); ++n) {
        MacroList list;
        EXPECT_FALSE(readRecorderBytes(std::span(good).first(n), list)) << n;
        // Whatever a cut leaves behind must be usable: no step without a command may remain in the
        // list.
        for (const auto& recorder : list)
            for (const auto& step : recorder->steps) EXPECT_NE(step->command(), nullptr);
    }
}

// A step that cannot be read is left out; the steps before it and the recorder stay.
TEST(RecorderFile, UnreadableStepIsDropped) {
    RecorderFileBytes f;
    f.i32(2).recorder("a", 0, 0, 0, 0);
    f.recorder("b", 0, 0, 0, 2).step({1, 1, 0, 0, 0}, "", 1100, {});
    // The second step, with parameter length -1. The two zero values after it keep bytes
    // available, so the length itself is the cause.
    f.u8({1, 1, 0, 0, 0}).i32(0).i32(502).i32(-1).i32(0).i32(0);
    MacroList list;
    // A false answer does not mean an empty list: callers can still find recorders and steps that
    // were read before the failure.
    EXPECT_FALSE(readRecorderBytes(f.b, list));
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[1]->name, "b");
    ASSERT_EQ(list[1]->steps.size(), 1u);
    EXPECT_EQ(list[1]->steps[0]->command()->getCode(), 1100);
}

TEST(RecorderFile, TextsWithoutTheirNulAreCutAtTheirLength) {
    RecorderFileBytes f;
    // Length 3 covers "abc" with no NUL. The next bytes are ones, so a reader that searched for
    // the NUL would run into the following fields and take them as part of the name.
    f.i32(1).i32(0x1000).i32(3).raw("abc").u8({1, 1, 1}).i32(0).u8({0, 0, 0}).i32(1);
    f.u8({0, 1, 0, 1, 0}).i32(2).raw("hi").i32(31337).i32(0);
    MacroList list;
    ASSERT_TRUE(readRecorderBytes(f.b, list));
    EXPECT_EQ(list[0]->name, "abc");
    EXPECT_EQ(list[0]->steps.at(0)->getMessage(), "hi");
    // An inner NUL ends the text.
    RecorderFileBytes g;
    // The explicit length 4 is needed because a string_view made from the bare literal would stop
    // at the NUL. All four bytes are consumed though the name is just "a", which keeps the later
    // fields aligned.
    g.i32(1).i32(0x1000).i32(4).raw(std::string_view("a\0cd", 4)).u8({1, 1, 1}).i32(0);
    g.u8({0, 0, 0}).i32(0);
    MacroList list2;
    ASSERT_TRUE(readRecorderBytes(g.b, list2));
    EXPECT_EQ(list2[0]->name, "a");
}

TEST(RecorderFile, SaveAndLoadThroughAFile) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("recorder_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Recorder.dat";
    ASSERT_TRUE(saveRecorderFile(path, recorderSampleList()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, recorderSampleBytes());

    MacroList list;
    // One recorder is already present, so the two from the file bring the list to three; a load
    // that replaced the list would give two.
    list.push_back(std::make_unique<CMacro>());
    ASSERT_TRUE(loadRecorderFile(path, list));
    EXPECT_EQ(list.size(), 3u);  // loading appends
    EXPECT_FALSE(loadRecorderFile(folder / "missing.dat", list));
    // Saving does not create missing parent folders; it answers false.
    EXPECT_FALSE(saveRecorderFile(folder / "no" / "such" / "Recorder.dat", list));
    std::filesystem::remove_all(folder);
}
