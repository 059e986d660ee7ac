// Preferences read from the user's settings file and pushed into fake targets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/prefs/zud_regist.h"
#include "platform/settings/user_settings.h"

namespace {

namespace fs = std::filesystem;

struct FakeTargets : RegistTargets {
    int32_t depth = 32;
    std::vector<std::string> calls;
    std::vector<int32_t> boxes;
    int32_t screenDepth() override { return depth; }
    void setDisplayDither(int32_t on) override { calls.push_back("dither " + std::to_string(on)); }
    void setDisplayAltConversion(int32_t on) override {
        calls.push_back("alt " + std::to_string(on));
    }
    void applyToViews(int32_t, int32_t, const ColorSpec&) override {}
    void setMoveMode(int32_t) override {}
    void setDisplayCacheSize(int32_t size) override {
        calls.push_back("disp " + std::to_string(size));
    }
    void setDrawCacheSize(int32_t size) override {
        calls.push_back("draw " + std::to_string(size));
    }
    void applyBoxOrder(const std::vector<int32_t>& b) override { boxes = b; }
    void setPenOptions(bool, bool) override {}
};

// The whole flow in one process: Qt settles the config folder once.
TEST(ZudRegist, DefaultsThenValuesFromTheSettingsFile) {
    fs::path home = fs::temp_directory_path() / ("regist_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "Corvane");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);

    CZudRegist defaults;
    ASSERT_TRUE(defaults.read(platform::UserSettings()));
    EXPECT_EQ(defaults.displayHighDither, 1);
    EXPECT_EQ(defaults.undoMax, 16ll << 20);
    EXPECT_EQ(defaults.dispCache, 1250);
    EXPECT_EQ(defaults.pressTime, 300);
    EXPECT_EQ(defaults.twainTrans, 1);
    EXPECT_EQ(defaults.cmykWarningColor, ColorSpec::rgb(0, 65535, 0));
    EXPECT_EQ(defaults.quickMaskColor, ColorSpec::rgb(65535, 0, 0));
    EXPECT_EQ(defaults.loadDirName, std::string(std::getenv("HOME"))) << "the user's home folder";
    EXPECT_EQ(defaults.saveDirName, std::string(std::getenv("HOME"))) << "Save As starts there too";
    EXPECT_EQ(defaults.pluginDirName1, "");
    EXPECT_EQ(defaults.boxOrder(), (std::vector<int32_t>{830, 833, 832, 831, 834}));

    std::ofstream(home / "Corvane" / "Lumicraft.ini")
        << "[Status]\nundoMax=0\ncmykWarningColor=255\nunit=5\ntoolBox1=7\ntoolBox5=1\n"
        << "dispCache=1001\ndrawCache=17\nLoadDirName=/pictures\nSaveDirName="
        << std::string(300, 'x') << "\nPluginDirName1=/plug\n";
    CZudRegist values;
    values.read(platform::UserSettings());
    EXPECT_EQ(values.undoMax, 0);
    EXPECT_EQ(values.cmykWarningColor, ColorSpec::rgb(65535, 0, 0));
    EXPECT_EQ(values.unit, 1);
    EXPECT_EQ(values.loadDirName, "/pictures");
    EXPECT_EQ(values.saveDirName, std::string(std::getenv("HOME")));  // too long: refused
    EXPECT_EQ(values.pluginDirName1, "/plug");
    // An unknown first row leaves it out: four entries, which the panel does not take.
    EXPECT_EQ(values.boxOrder(), (std::vector<int32_t>{833, 832, 831, -1}));

    FakeTargets deep;
    values.apply(deep);
    EXPECT_EQ(deep.calls, (std::vector<std::string>{"dither 0", "alt 0", "disp 250", "draw 2"}));
    FakeTargets high;
    high.depth = 16;
    values.apply(high);
    EXPECT_EQ(high.calls[0], "alt 0");
    EXPECT_EQ(high.calls[1], "dither 1");

    // The Save As folder is written back beside the other values; a text read would refuse is
    // neither taken nor written.
    platform::UserSettings settings;
    EXPECT_FALSE(values.storeSaveFolder(settings, std::string(300, 'y')));
    EXPECT_EQ(values.saveDirName, std::string(std::getenv("HOME")));
    EXPECT_TRUE(values.storeSaveFolder(settings, "/pictures/保存先"));
    EXPECT_EQ(values.saveDirName, "/pictures/保存先");
    CZudRegist next;
    next.read(platform::UserSettings());
    EXPECT_EQ(next.saveDirName, "/pictures/保存先");
    EXPECT_EQ(next.loadDirName, "/pictures") << "the file's other values kept";
    EXPECT_EQ(next.undoMax, 0);

    // A number edited by hand with a leading zero is decimal, as the desktop's profile reads it.
    std::ofstream(home / "Corvane" / "Lumicraft.ini") << "[Status]\npressTime=0300\n";
    CZudRegist leadingZero;
    leadingZero.read(platform::UserSettings());
    EXPECT_EQ(leadingZero.pressTime, 300);
    fs::remove_all(home);
}

}  // namespace
