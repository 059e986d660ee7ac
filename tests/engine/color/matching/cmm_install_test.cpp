#include "engine/color/matching/cmm_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bitmap/runtime/jq_allocator.h"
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
        env = fs::temp_directory_path() /
              ("cmm_env_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    ASSERT_TRUE(JQ::installStartupColorMatchTables("defaultCMM.ycm"));
    EXPECT_EQ(installedCyan(), 20 * 257);
}

TEST_F(CmmInstall, UnusableUserTablesFallBackToTheDefault) {
    writeFlat("defaultCMM.ycm", 10);
    struct Case {
        void (*make)(const fs::path&);
        const char* why;
    };
    const Case cases[] = {
        {[](const fs::path&) {}, "missing"},
        {[](const fs::path& p) { fs::create_directory(p); }, "a folder"},
        {[](const fs::path& p) { std::ofstream(p) << "Corvane"; }, "short"},
    };
    for (const Case& c : cases) {
        fs::remove_all(env / "userCMM.ycm");
        c.make(env / "userCMM.ycm");
        ASSERT_TRUE(JQ::installStartupColorMatchTables("defaultCMM.ycm")) << c.why;
        EXPECT_EQ(installedCyan(), 10 * 257) << c.why;
    }
    fs::remove_all(env / "defaultCMM.ycm");
    EXPECT_FALSE(JQ::installStartupColorMatchTables("defaultCMM.ycm")) << "nothing readable";
}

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
    fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    while (!fs::exists(folder / "Env" / "defaultCMM.ycm") && folder.has_relative_path())
        folder = folder.parent_path();
    const fs::path file = folder / "Env" / "defaultCMM.ycm";
    ASSERT_TRUE(fs::exists(file)) << "Env/defaultCMM.ycm is written by the build";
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
