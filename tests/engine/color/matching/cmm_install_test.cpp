#include "engine/color/matching/cmm_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/display/display_registry.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"

namespace {

namespace fs = std::filesystem;

// A temporary Env folder named by LUMICRAFT_ENV for the test's duration.
class CmmInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder per test, not a folder in one.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        env = fs::temp_directory_path() / ("cmm_env_" + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(env);
        ::setenv("LUMICRAFT_ENV", env.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LUMICRAFT_ENV");
        fs::remove_all(env);
        JQ::setColorConverters(nullptr, nullptr);
        JQ::setProfileLoader(nullptr);
        JQ::cmm::setDisplayChangeHook(nullptr);
    }

    // A table file whose RGB-to-CMYK grid holds one value everywhere.
    void writeFlat(const char* name, uint8_t cyan) {
        JQ::ColorMatchTables t;
        t.sizeTables();
        std::fill_n(t.rgbToCmyk.data(), t.rgbToCmyk.size, cyan);
        ASSERT_TRUE(t.write((env / name).c_str()));
    }

    static uint16_t installedCyan() {
        uint16_t c, m, y, k;
        JQ::cmm::rgbToCmyk16(0x1234, 0x5678, 0x9ABC, &c, &m, &y, &k);
        return c;
    }

    fs::path env;
};

TEST_F(CmmInstall, UserTablesWinOverTheDefault) {
    writeFlat("defaultCMM.ycm", 10);
    writeFlat("userCMM.ycm", 20);
    EXPECT_EQ(JQ::installStartupColorMatchTables("defaultCMM.ycm").source, JQ::CmmSource::userFile);
    EXPECT_EQ(installedCyan(), 20 * 257);
}

TEST_F(CmmInstall, UnusableUserTablesFallBackToTheDefault) {
    writeFlat("defaultCMM.ycm", 10);
    struct Case {
        void (*make)(const fs::path&);
        int32_t error;
        const char* why;
    };
    const Case cases[] = {
        {[](const fs::path&) {}, 0, "missing"},
        {[](const fs::path& p) { fs::create_directory(p); }, 0, "a folder"},
        {[](const fs::path& p) { std::ofstream(p) << "Corvane"; }, JQ::errMalformed, "short"},
    };
    for (const Case& c : cases) {
        fs::remove_all(env / "userCMM.ycm");
        c.make(env / "userCMM.ycm");
        const JQ::ColorMatchStartup startup = JQ::installStartupColorMatchTables("defaultCMM.ycm");
        EXPECT_EQ(startup.source, JQ::CmmSource::defaultFile) << c.why;
        EXPECT_EQ(startup.userFileError, c.error) << c.why;
        EXPECT_EQ(startup.defaultFileError, 0) << c.why;
        EXPECT_EQ(installedCyan(), 10 * 257) << c.why;
    }
}

// The plain rules at grid points (multiples of 4096, where the lookups read one table point),
// worked out here: each ink takes its share of the paper that black leaves, 255 (1 - ink)
// (1 - black) rounded, as 8-bit table points widened by 257.
struct KnownCmyk {
    uint16_t c, m, y, k;
    uint8_t r, g, b;
};
constexpr KnownCmyk kKnownCmyk[] = {
    {0, 0, 0, 0, 255, 255, 255},
    {61440, 0, 0, 0, 16, 255, 255},
    {16384, 32768, 49152, 0, 191, 127, 64},
    {8192, 0, 61440, 16384, 167, 191, 12},
    {32768, 16384, 0, 32768, 64, 96, 127},
    {0, 4096, 20480, 61440, 16, 15, 11},
};

// Start-up when no table file reads: a new Env folder, damaged files, folders of the files'
// names. The tables of the plain rules are installed whole, and no byte of a damaged file.
struct BrokenEnv {
    const char* name;
    void (*make)(const fs::path& env);
    int32_t userError, defaultError;
};

// A table file cut inside its CMYK-to-RGB chunk: its complete RGB-to-CMYK chunk holds cyan 99.
void writeTruncated(const fs::path& file) {
    JQ::ColorMatchTables t;
    t.sizeTables();
    std::fill_n(t.rgbToCmyk.data(), t.rgbToCmyk.size, uint8_t{99});
    ASSERT_TRUE(t.write(file.c_str()));
    fs::resize_file(file, 100000);
}

const BrokenEnv kBrokenEnvs[] = {
    {"EmptyFolder", [](const fs::path&) {}, 0, 0},
    {"TruncatedDefault", [](const fs::path& e) { writeTruncated(e / "defaultCMM.ycm"); }, 0,
     JQ::errMalformed},
    {"TruncatedBoth",
     [](const fs::path& e) {
         writeTruncated(e / "userCMM.ycm");
         writeTruncated(e / "defaultCMM.ycm");
     },
     JQ::errMalformed, JQ::errMalformed},
    {"FoldersOfTheNames",
     [](const fs::path& e) {
         fs::create_directory(e / "userCMM.ycm");
         fs::create_directory(e / "defaultCMM.ycm");
     },
     0, 0},
    {"EmptyDefault", [](const fs::path& e) { std::ofstream(e / "defaultCMM.ycm"); }, 0,
     JQ::errMalformed},
};

class CmmStartupFallback : public CmmInstall, public ::testing::WithParamInterface<BrokenEnv> {};

TEST_P(CmmStartupFallback, InstallsThePlainRuleTables) {
    GetParam().make(env);
    JQ::cmm::resetTablesForTesting();
    ASSERT_FALSE(JQ::cmm::tablesInstalled());
    const JQ::ColorMatchStartup startup = JQ::installStartupColorMatchTables("defaultCMM.ycm");
    EXPECT_EQ(startup.source, JQ::CmmSource::plainRules);
    EXPECT_EQ(startup.userFileError, GetParam().userError);
    EXPECT_EQ(startup.defaultFileError, GetParam().defaultError);
    EXPECT_EQ(JQ::lastColorMatchStartup().source, JQ::CmmSource::plainRules);
    ASSERT_TRUE(JQ::cmm::tablesInstalled());
    for (const KnownCmyk& v : kKnownCmyk) {
        uint16_t r, g, b;
        JQ::cmm::cmykToRgb16(v.c, v.m, v.y, v.k, &r, &g, &b);
        EXPECT_EQ(r, v.r * 257) << v.c << " " << v.k;
        EXPECT_EQ(g, v.g * 257) << v.m << " " << v.k;
        EXPECT_EQ(b, v.b * 257) << v.y << " " << v.k;
        // The library's own converter is the installed lookup.
        JQ::cmykToRgb16(v.c, v.m, v.y, v.k, r, g, b);
        EXPECT_EQ(r, v.r * 257);
    }
    uint16_t c, m, y, k;
    JQ::cmm::rgbToCmyk16(61440, 0, 0, &c, &m, &y, &k);
    EXPECT_EQ(c, 0) << "red takes no cyan: nothing of a damaged file's cyan 99";
    EXPECT_EQ(m, 65535);
    EXPECT_EQ(k, 16 * 257) << "black 4095 / 257 rounded";
}

INSTANTIATE_TEST_SUITE_P(BrokenEnvFolders, CmmStartupFallback, ::testing::ValuesIn(kBrokenEnvs),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeardView final : JQ::DisplayView {
    int heard = 0;
    void displayChanged() override { ++heard; }
};

TEST_F(CmmInstall, LibraryStartUpInstallsThroughTheRegisteredInstaller) {
    writeFlat("defaultCMM.ycm", 30);
    HeardView view;
    JQ::addDisplayView(&view);
    JQ::registerColorMatchInstaller();
    JQ::resetReserveForTesting();
    JQ::JQGlobal::init(nullptr);
    JQ::JQGlobal::setCmmInstaller(nullptr);
    JQ::resetReserveForTesting();
    JQ::removeDisplayView(&view);
    uint16_t c, m, y, k;
    JQ::rgbToCmyk16(0x1234, 0x5678, 0x9ABC, c, m, y, k);
    EXPECT_EQ(c, 30 * 257) << "the library's converter is the installed lookup";
    EXPECT_EQ(view.heard, 1) << "the display views hear of the new tables";
}

// The file the build writes: identity RGB grids, no gamut error, CMYK grids sampled from the
// plain rules at the grid points.
TEST(DefaultCmmFile, BuildWritesTheSampledPlainRules) {
    // The program's folder in the build tree, build/app, beside the tests' build/tests.
    fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
    while (!fs::exists(build / "tests") && build.has_relative_path()) build = build.parent_path();
    const fs::path file = build / "app" / "Env" / "defaultCMM.ycm";
    ASSERT_TRUE(fs::exists(file)) << "the build writes Env/defaultCMM.ycm beside the program";
    EXPECT_EQ(fs::file_size(file), 334184u);
    JQ::ColorMatchTables t(file.c_str());
    ASSERT_EQ(t.cmykToRgb.size, 250563);
    auto point = [](int n) { return static_cast<uint16_t>(n == 16 ? 65535 : n * 4096); };
    auto byteOf = [](uint16_t v) { return std::lround(v / 257.0); };
    for (int n = 0; n <= 16; ++n) {
        const int node = (n * 17 + (16 - n)) * 17 + n / 2;  // (B = n, G = 16 - n, R = n / 2)
        EXPECT_EQ(t.monitorGrid.data()[node * 3], byteOf(point(n / 2)));
        EXPECT_EQ(t.rgbRoundTrip.data()[node * 3 + 2], byteOf(point(n)));
        EXPECT_EQ(t.gamutError.data()[node], 0);
        uint16_t c, m, y, k;
        JQ::plainRgbToCmyk16(point(n / 2), point(16 - n), point(n), c, m, y, k);
        EXPECT_EQ(t.rgbToCmyk.data()[node * 4], byteOf(c));
        EXPECT_EQ(t.rgbToCmyk.data()[node * 4 + 3], byteOf(k));
        uint16_t r, g, b;
        JQ::plainCmykToRgb16(point(n), point(16 - n), 0, point(n / 4), r, g, b);
        const int cmykNode = ((n / 4 * 17 + 0) * 17 + (16 - n)) * 17 + n;
        EXPECT_EQ(t.cmykToRgb.data()[cmykNode * 3], byteOf(r));
        EXPECT_EQ(t.cmykToRgb.data()[cmykNode * 3 + 1], byteOf(g));
    }
}

}  // namespace
