// Saves through the library on a full device: the save fails with the disk-full code and
// leaves no cut-short file behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/formats/bmp/bmp_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

namespace fs = std::filesystem;

const char* const kSavedFormats[] = {"bmp", "gif", "png"};

ImageLIB::FileIO& library() {
    static ImageLIB::FileIO io = [] {
        ImageLIB::FileIO none;
        JQW32LIB::Init("formats test", "formats test", JQW32LIB::INTERFACE_VERSION);
        ImageLIB::initFileDLGOPT(none, true);
        return none;
    }();
    return io;
}

// A 24-bit picture of noise, so that no format squeezes it much.
void fillNoise(DIBmp& bmp, int w, int h) {
    ASSERT_NE(bmp.create(w, h, 24, 1), 0);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) bmp.row(y)[x] = static_cast<uint8_t>(rng());
}

// The code a save through the library fails with, or 0.
int saveError(const std::string& path, DIBmp& bmp) {
    try {
        if (!ImageLIB().save(path.c_str(), bmp, library(), 1)) return -1;
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

// A 64 KB tmpfs mounted for one test; mounting needs root, so the test is skipped without.
class SmallDisk : public ::testing::Test {
  protected:
    static constexpr uintmax_t kPage = 4096, kPages = 16;

    void SetUp() override {
        m_dir = tempPath("disk");
        fs::create_directories(m_dir);
        if (!privateMounts() || ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
        m_mounted = true;
    }
    // Mounts of this process stay its own and vanish with it, even when a test aborts.
    static bool privateMounts() {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }
    void TearDown() override {
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    // Takes all but `pages` pages of the disk.
    void leaveFree(uintmax_t pages) {
        const Bytes filler((kPages - pages) * kPage, 0xAA);
        FILE* f = std::fopen((m_dir + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!filler.empty()) {
            EXPECT_EQ(std::fwrite(filler.data(), 1, filler.size(), f), filler.size());
        }
        EXPECT_EQ(std::fclose(f), 0);
    }
    std::string m_dir;
    bool m_mounted = false;
};

}  // namespace

// /dev/full accepts the whole small file into the stream's buffer and refuses it at the
// last flush; a link to it stands for the target, and the device itself must survive.
TEST(SaveOnFullDevice, TheLastFlushFailingIsReportedAsDiskFull) {
    DIBmp bmp;
    fillNoise(bmp, 4, 4);
    for (const char* ext : kSavedFormats) {
        const std::string link = tempPath(std::string("full.") + ext);
        fs::create_symlink("/dev/full", link);
        EXPECT_EQ(saveError(link, bmp), IXERR_DISK_FULL) << ext;
        struct stat st {};
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << ext << ": the device was deleted";
    }
}

TEST_F(SmallDisk, ASaveThatDoesNotFitFailsAndLeavesNoFile) {
    DIBmp bmp;
    fillNoise(bmp, 100, 100);
    for (const char* ext : kSavedFormats) {
        const std::string target = m_dir + "/picture." + ext;
        // With room to spare the save succeeds; its size tells how much room it needs.
        leaveFree(kPages);
        ASSERT_EQ(saveError(target, bmp), 0) << ext;
        const uintmax_t size = fs::file_size(target);
        ASSERT_GT(size % kPage, 0u) << ext;
        ASSERT_LT(size, (kPages - 1) * kPage) << ext;
        fs::remove(target);

        // Room for all whole buffers of it but not its last bytes: a full flush succeeds,
        // the final one at the end of the save fails.
        leaveFree(size / kPage);
        EXPECT_EQ(saveError(target, bmp), IXERR_DISK_FULL) << ext;
        EXPECT_FALSE(fs::exists(target)) << ext << ": a cut-short file is left";
    }
    fs::remove(m_dir + "/filler");
    const std::string target = m_dir + "/after.bmp";
    EXPECT_EQ(saveError(target, bmp), 0);
    const auto back = loadWith(BMP_FILE::instance(), target);
    EXPECT_EQ(back.info.width, 100);
}
