// Saves through the library on a full device or a read-only folder: the save fails with the
// library's code, the file saved before stays byte for byte, and no new file is left behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/formats/bmp/bmp_io.h"
#include "imgcore/formats/eps/eps_io.h"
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

// A tmpfs of `pages` pages (64 KB) mounted for one test; mounting needs root, so the test is
// skipped without.
class SmallDisk : public ::testing::Test {
  protected:
    static constexpr uintmax_t kPage = 4096, kPages = 16;

    void SetUp() override {
        m_dir = tempPath("disk");
        fs::create_directories(m_dir);
        const std::string size = "size=" + std::to_string(pages() * kPage / 1024) + "k";
        if (!privateMounts() || ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, size.c_str()) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
        m_mounted = true;
    }
    virtual uintmax_t pages() const { return kPages; }
    // Mounts of this process stay its own and vanish with it, even when a test aborts.
    static bool privateMounts() {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }
    void TearDown() override {
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    // Takes all of the free room but `pages` pages, whatever the disk already holds.
    void takeRoomBut(uintmax_t pages) {
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(m_dir.c_str(), &vfs), 0);
        const uintmax_t room = uintmax_t{vfs.f_bavail} * vfs.f_frsize;
        ASSERT_GE(room, pages * kPage);
        const Bytes filler(room - pages * kPage, 0xAA);
        FILE* f = std::fopen((m_dir + "/filler").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!filler.empty()) {
            EXPECT_EQ(std::fwrite(filler.data(), 1, filler.size(), f), filler.size());
        }
        EXPECT_EQ(std::fclose(f), 0);
    }
    // The names in the disk's folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(m_dir))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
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

namespace {

// Every format the library writes; EPS also with its 8-bit TIFF preview in front, which libtiff
// writes into the same new file.
struct SavedFormat {
    const char* ext;
    int preview;
};
const SavedFormat kEveryWriter[] = {{"bmp", 0}, {"gif", 0}, {"png", 0}, {"jpg", 0},
                                    {"tif", 0}, {"eps", 0}, {"eps", 2}};

// Saves with the format's default options (and the EPS preview byte).
int saveAs(const std::string& path, DIBmp& bmp, const SavedFormat& format) {
    library();
    ImageLIB::DLGOPT* opt = ImageLIB::defaultSaveFileDLGOPT;
    auto* eps = reinterpret_cast<uint8_t*>(opt->dlgInfo("eps"));
    if (eps) eps[EPS_FILE::OPT_PREVIEW] = static_cast<uint8_t>(format.preview);
    int code = 0;
    try {
        if (!ImageLIB().save(path.c_str(), bmp, library(), true, opt, false)) code = -1;
    } catch (const iXERR& e) {
        code = e.xerr();
    }
    if (eps) eps[EPS_FILE::OPT_PREVIEW] = 0;
    return code;
}

std::string traceOf(const SavedFormat& f) {
    return std::string(f.ext) + (f.preview ? " with a preview" : "");
}

// 256 KB: room for a saved file, a new one of 80 x 80 pixels in any format, and a filler.
class SaveOverDisk : public SmallDisk {
  protected:
    uintmax_t pages() const override { return 64; }
};

}  // namespace

// The new file fails at its first bytes (no room at all) and at its last (room for all but
// them): either way the file saved before keeps its bytes and its mode, and the new file is
// gone. With room the save then replaces it, the mode kept.
TEST_F(SaveOverDisk, AFailedSaveKeepsThePreviousFileInEveryFormat) {
    DIBmp small, large;
    fillNoise(small, 8, 8);
    fillNoise(large, 80, 80);
    for (const SavedFormat& format : kEveryWriter) {
        SCOPED_TRACE(traceOf(format));
        const std::string name = std::string("picture.") + format.ext;
        const std::string target = m_dir + "/" + name;
        // A name as long as the target's: EPS writes the name into the file.
        const std::string sizing = m_dir + "/measure." + format.ext;
        ASSERT_EQ(saveAs(sizing, large, format), 0);
        const uintmax_t size = fs::file_size(sizing);
        fs::remove(sizing);
        ASSERT_GT(size, kPage);

        ASSERT_EQ(saveAs(target, small, format), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        const Bytes before = readAll(target);
        ASSERT_FALSE(before.empty());
        for (const uintmax_t room : {uintmax_t{0}, size / kPage}) {
            SCOPED_TRACE("pages free: " + std::to_string(room));
            takeRoomBut(room);
            EXPECT_EQ(saveAs(target, large, format), IXERR_DISK_FULL);
            EXPECT_EQ(readAll(target), before);
            EXPECT_EQ(names(), (std::vector<std::string>{"filler", name}));
            fs::remove(m_dir + "/filler");
        }
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);

        EXPECT_EQ(saveAs(target, large, format), 0);
        EXPECT_EQ(fs::file_size(target), size);
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(names(), (std::vector<std::string>{name}));
        fs::remove(target);
    }
}

// A folder that cannot be written refuses the save as a file that cannot be opened for
// writing, over an existing file (kept as it was) or under a new name (nothing made).
TEST_F(SaveOverDisk, AReadOnlyFolderRefusesTheSaveWithTheOpenCode) {
    DIBmp small, large;
    fillNoise(small, 8, 8);
    fillNoise(large, 80, 80);
    std::vector<std::pair<std::string, Bytes>> saved;
    for (const SavedFormat& format : kEveryWriter) {
        const std::string name =
            std::string("picture") + (format.preview ? "-pv." : ".") + format.ext;
        ASSERT_EQ(saveAs(m_dir + "/" + name, small, format), 0) << name;
        saved.emplace_back(name, readAll(m_dir + "/" + name));
    }
    const std::vector<std::string> listing = names();
    ASSERT_EQ(::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    size_t i = 0;
    for (const SavedFormat& format : kEveryWriter) {
        SCOPED_TRACE(traceOf(format));
        const auto& [name, before] = saved[i++];
        EXPECT_EQ(saveAs(m_dir + "/" + name, large, format), IXERR_OPEN);
        EXPECT_EQ(readAll(m_dir + "/" + name), before);
        EXPECT_EQ(saveAs(m_dir + "/new." + std::string(format.ext), large, format), IXERR_OPEN);
    }
    EXPECT_EQ(names(), listing);
}

// A link names the file to replace: the file gets the new bytes and the link stays a link.
TEST(SaveOverLink, TheLinkedFileIsReplacedAndTheLinkKept) {
    DIBmp small, large;
    fillNoise(small, 8, 8);
    fillNoise(large, 30, 30);
    const std::string file = tempPath("real.bmp"), link = tempPath("link.bmp");
    ASSERT_EQ(saveAs(file, small, {"bmp", 0}), 0);
    fs::create_symlink(file, link);
    ASSERT_EQ(saveAs(link, large, {"bmp", 0}), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::file_size(file), 54u + 30u * 92u);
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()),
                            fs::directory_iterator()),
              2);
}
