/*
 * Exercises a buffer that holds a list of file paths, the name tables of a colour-reduction
 * dialog, and two replaceable platform hooks. The path tests write raw NUL-separated text through
 * buffer() and then let num() and the index operator parse it. The hook tests install a callback,
 * watch its effect and pass null to return to the default.
 */
#include "imgcore/core/image_lib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

TEST(FileBufTest, FolderAndNames) {
    ImageLIB::FileBuf many(64);
    // 21 bytes are 8 for the folder, 6 for each name and the literal's own closing NUL, which ends
    // the list with an empty string.
    std::memcpy(many.buffer(), "C:\\pics\0a.bmp\0b.bmp\0", 21);
    EXPECT_EQ(many.num(), 2);
    EXPECT_STREQ(many[0], "C:\\pics\\a.bmp");
    EXPECT_STREQ(many[1], "C:\\pics\\b.bmp");

    ImageLIB::FileBuf one(64);
    std::memcpy(one.buffer(), "C:\\x.bmp\0", 10);
    EXPECT_EQ(one.num(), 1);
    EXPECT_STREQ(one[0], "C:\\x.bmp");

    ImageLIB::FileBuf slash(64);
    // A folder that ends in a slash gets no second one, and an absolute name stands without the
    // folder.
    std::memcpy(slash.buffer(), "/home/u/\0c.png\0/abs/d.png\0", 27);
    EXPECT_EQ(slash.num(), 2);
    EXPECT_STREQ(slash[0], "/home/u/c.png");
    EXPECT_STREQ(slash[1], "/abs/d.png");

    ImageLIB::FileBuf fresh;
    EXPECT_EQ(fresh.size(), PATH_MAX) << "room for any one path the system opens";
    EXPECT_EQ(fresh.num(), 0);
}

// Paths past 260 bytes come back whole, one path or a folder and its names.
TEST(FileBufTest, LongPathsAreNeverCut) {
    const std::string folder = "/tmp/" + std::string(300, 'f') + "/";
    const std::string name = std::string(200, 'n') + ".png";
    ImageLIB::FileBuf one;
    const std::string single = folder + name + '\0' + '\0';  // a list of one path
    std::memcpy(one.buffer(), single.data(), single.size());
    ASSERT_EQ(one.num(), 1);
    EXPECT_EQ(std::string(one[0]), folder + name);

    ImageLIB::FileBuf many(4000);
    // The NULs are appended as characters because a literal would stop at its first NUL.
    std::string list = folder + '\0' + name + '\0' + "b.png" + '\0' + '\0';
    std::memcpy(many.buffer(), list.data(), list.size());
    ASSERT_EQ(many.num(), 2);
    EXPECT_EQ(std::string(many[0]), folder + name);
    EXPECT_EQ(std::string(many[1]), folder + "b.png");
}

TEST(QuantizeDlgTest, Tables) {
    ImageLIB::QuantizeDlg q;
    EXPECT_EQ(q.methodNum(), 8);
    EXPECT_EQ(q.ditherNum(), 2);
    EXPECT_STREQ(q.methodName(-3), "  16");
    EXPECT_STREQ(q.methodName(99), " 256 ( ｸﾞﾚｰｽｹｰﾙ )");
    EXPECT_STREQ(q.methodName(5), " 216 ( Webカラー )");
    EXPECT_STREQ(q.ditherName(1), "誤差拡散");
    EXPECT_STREQ(q.ditherName(-1), "なし");
    EXPECT_EQ(ImageLIB::QuantizeDlg::methodRow(7).greyscale, 1);
    EXPECT_EQ(ImageLIB::QuantizeDlg::ditherValue(1), 2);
}

#include "imgcore/core/platform_seams.h"

TEST(PlatformSeamsTest, ScreenResolutionAndPump) {
    int x = 0, y = 0;
    EXPECT_EQ(getScreenDPI(&x, &y), 96);
    EXPECT_EQ(x, 96);
    // Unequal axes show that the return value is the vertical resolution.
    setScreenDPIProvider([](int& dx, int& dy) { dx = 120, dy = 144; });
    EXPECT_EQ(getScreenDPI(&x, &y), 144);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(screenDPI(), 144);
    setScreenDPIProvider(nullptr);
    EXPECT_EQ(screenDPI(), 96);
    int pumped = 0;
    // The lambda refers to a local, so it must be uninstalled before the test returns.
    setMessagePump([&](HWND, int n) { pumped = n; });
    pumpMessages(nullptr, 20);
    EXPECT_EQ(pumped, 20);
    setMessagePump(nullptr);
    pumpMessages(nullptr, 20);  // headless: nothing happens
}
