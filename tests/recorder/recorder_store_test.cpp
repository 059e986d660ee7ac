// The program's recorder file at start and close: a damaged file is set aside before anything
// is written over it, and the user is told once. Files come from a tiny writer here.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recorder/recorder_store.h"

#include "app/env/damaged_env_files.h"
#include "engine/bitmap/runtime/jq_global.h"

namespace recorder_store_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The Env header with the tag "vqm", the count, then recorders without steps, by name.
Bytes recorderFile(int32_t count, const std::vector<std::string>& names) {
    const char head[16] = {'C', 'o', 'r', 'v', 'a', 'n', 'e', 0, 'v', 'q', 'm', 0, 0, 0, 0, 0};
    Bytes b(head, head + 16);
    b.insert(b.end(), {0x01, 0x00});
    b.resize(32, 0);
    auto i32 = [&b](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    i32(count);
    for (const std::string& n : names) {
        i32(0x1000);
        i32(int32_t(n.size() + 1));
        b.insert(b.end(), n.begin(), n.end());
        b.insert(b.end(), {0, 1, 1, 1});
        i32(0);
        b.insert(b.end(), {0, 0, 0});
        i32(0);
    }
    return b;
}

void put(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
Bytes get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

class ErrorsSeen : public JQ::JQGlobal::Env {
  public:
    std::vector<std::string> errors;
    void showError(const char* text) override { errors.emplace_back(text); }
};

class RecorderStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("recorder_store_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = JQ::JQGlobal::environment();
        JQ::JQGlobal::setEnvironment(&env);
    }
    void TearDown() override {
        JQ::JQGlobal::setEnvironment(previous);
        fs::remove_all(folder);
    }
    std::vector<std::string> namesOf(const MacroList& list) {
        std::vector<std::string> n;
        for (const auto& r : list) n.push_back(r->name);
        return n;
    }

    fs::path folder;
    ErrorsSeen env;
    JQ::JQGlobal::Env* previous = nullptr;
};

TEST_F(RecorderStoreTest, ANegativeCountIsSetAsideNotWrittenOver) {
    const fs::path file = folder / "Recorder.dat";
    const fs::path defaults = folder / "Recorder.ini";
    // A negative count followed by what looks like the user's recorders.
    const Bytes damaged = recorderFile(-3, {"mine1", "mine2"});
    put(file, damaged);
    put(defaults, recorderFile(1, {"default"}));

    RecorderStore store(file, defaults);
    MacroList list;
    store.load(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"default"}));
    const std::vector<DamagedEnvFile> told = takeDamagedEnvFiles();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, file);
    EXPECT_EQ(told[0].keptAs, folder / "Recorder.dat.damaged");
    EXPECT_EQ(store.setAside(), folder / "Recorder.dat.damaged");
    EXPECT_EQ(get(folder / "Recorder.dat.damaged"), damaged);

    ASSERT_TRUE(store.save(list));
    EXPECT_EQ(get(folder / "Recorder.dat.damaged"), damaged);  // the close kept it
    EXPECT_EQ(get(file), recorderFile(1, {"default"}));
    store.load(list);  // the next start reads the new file without a word
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"default"}));
    EXPECT_TRUE(takeDamagedEnvFiles().empty());

    // A second damaged file keeps the first one aside too.
    put(file, recorderFile(-1, {}));
    RecorderStore next(file, defaults);
    next.load(list);
    EXPECT_EQ(next.setAside(), folder / "Recorder.dat.damaged.1");
    EXPECT_EQ(get(folder / "Recorder.dat.damaged"), damaged);
    EXPECT_EQ(takeDamagedEnvFiles().size(), 1u);  // once per start that found damage
}

TEST_F(RecorderStoreTest, AGoodOrMissingFileIsNotReported) {
    const fs::path file = folder / "Recorder.dat";
    const fs::path defaults = folder / "Recorder.ini";
    RecorderStore store(file, defaults);
    MacroList list;
    store.load(list);  // neither file: no recorders
    EXPECT_TRUE(list.empty());
    put(defaults, recorderFile(1, {"default"}));
    store.load(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"default"}));
    put(file, recorderFile(2, {"a", "b"}));
    store.load(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(takeDamagedEnvFiles().empty());
    EXPECT_TRUE(store.setAside().empty());
    EXPECT_FALSE(fs::exists(folder / "Recorder.dat.damaged"));
}

}  // namespace recorder_store_test
