// The stereogram's pattern picture in the program: the CP932 path converted, the picture read on
// the UI thread whether the filter's worker or the UI thread asks, and unreadable paths refused.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_ui_test_support.h"
#include "filters/third/engines/filter_stereoview_pattern.h"
#include "ui/app/stereo_pattern_source.h"

namespace {

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit bottom-up BMP of 2 x 2: red, green on the top row, blue, white below.
std::vector<uint8_t> tinyBmp() {
    const uint8_t rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0},  // bottom: blue, white, pad
                                {0, 0, 255, 0, 255, 0, 0, 0}};     // top: red, green, pad
    std::vector<uint8_t> out{'B', 'M'};
    putLe(out, 14 + 40 + 16, 4);
    putLe(out, 0, 4);
    putLe(out, 14 + 40, 4);
    putLe(out, 40, 4);
    putLe(out, 2, 4);
    putLe(out, 2, 4);
    putLe(out, 1, 2);
    putLe(out, 24, 2);
    putLe(out, 0, 4);
    putLe(out, 16, 4);
    putLe(out, 2835, 4);
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    for (const auto& row : rows) out.insert(out.end(), row, row + 8);
    return out;
}

class StereoPatternSource : public appuitest::PrivateFoldersTest {
  protected:
    std::string writePattern() {
        const std::filesystem::path path = folder / "pattern.bmp";
        const std::vector<uint8_t> bytes = tinyBmp();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    static void expectPattern(const JQ::FBitmap* picture) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 2);
        EXPECT_EQ(picture->height, 2);
        EXPECT_EQ(picture->plane(0)->getPixel({0, 0}) >> 8, 0xFF);  // red at the top left
        EXPECT_EQ(picture->plane(1)->getPixel({1, 0}) >> 8, 0xFF);  // green beside it
        EXPECT_EQ(picture->plane(2)->getPixel({0, 1}) >> 8, 0xFF);  // blue below
        EXPECT_EQ(picture->plane(0)->getPixel({0, 1}) >> 8, 0);
    }
};

TEST_F(StereoPatternSource, ReadsOnTheUiThreadForTheWorkerAndForItself) {
    const std::string path = writePattern();
    expectPattern(loadStereoPatternPicture(path).get());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    std::unique_ptr<JQ::FBitmap> fromWorker;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        fromWorker = loadStereoPatternPicture(path);
        done = true;
    });
    const bool served = appuitest::pumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(served);
    expectPattern(fromWorker.get());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(StereoPatternSource, RefusesUnreadableAndInvalidPaths) {
    EXPECT_EQ(loadStereoPatternPicture(""), nullptr);
    EXPECT_EQ(loadStereoPatternPicture((folder / "missing.bmp").string()), nullptr);
    EXPECT_EQ(loadStereoPatternPicture("\x81"), nullptr);  // a lead byte with nothing after it
    std::ofstream(folder / "bad.bmp") << "not a picture";
    EXPECT_EQ(loadStereoPatternPicture((folder / "bad.bmp").string()), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(StereoPatternSource, ProgramStartInstallsTheLoader) {
    setStereoPatternLoader(nullptr);
    installStereoPatternLoader();
    EXPECT_EQ(stereoPatternLoader(), &loadStereoPatternPicture);
    setStereoPatternLoader(nullptr);
}

}  // namespace
