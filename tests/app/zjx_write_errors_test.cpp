// Why a .zjx save failed reaches the user: a full disk says so as the other formats do, and a
// document of more paths than a file holds says that, the previous file staying as it was.
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/io/doc_io.h"
#include "app/io/library_handlers.h"
#include "app/native/fbitmap_file_io.h"
#include "app/native/native_file.h"
#include "app_test_support.h"
#include "engine/stroke/unit_bez.h"
#include "imgcore/core/image_lib.h"

namespace {

namespace fs = std::filesystem;

struct SaveOutcome {
    int code = 0;
    std::string text;
};

// Saves the tree as the program saves a document.
SaveOutcome saveTree(const fs::path& path, JQ::FBitmap& tree) {
    FBitmapFileIO record;
    record.tree = &tree;
    record.info.width = tree.width;
    record.info.height = tree.height;
    NativeHandlerList handlers(record);
    DocIO source(record);
    SaveOutcome out;
    try {
        if (!ImageLIB().save(path.c_str(), source, handlers.list, true, nullptr, false))
            out.code = -1;
    } catch (const iXERR& e) {
        out.code = e.xerr();
        if (e.xmsg()) out.text = e.xmsg();
    }
    return out;
}

// A tmpfs of 512 KB mounted for one test (root only: skipped elsewhere).
class ZjxFullDiskTest : public apptest::TempFolderTest {
  protected:
    static constexpr uintmax_t kPage = 4096, kPages = 128;

    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(ensureImageLibrary());
        disk = folder / "disk";
        fs::create_directories(disk);
        const std::string size = "size=" + std::to_string(kPages * kPage / 1024) + "k";
        if (!privateMounts() || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        TempFolderTest::TearDown();
    }
    // Mounts of this process stay its own and vanish with it.
    static bool privateMounts() {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }
    // Fills the disk but `pages` pages.
    void leaveFree(uintmax_t pages) {
        fs::remove(disk / "filler");
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(disk.c_str(), &vfs), 0);
        const uintmax_t room = uintmax_t{vfs.f_bavail} * vfs.f_frsize;
        ASSERT_GE(room, pages * kPage);
        const std::string filler(room - pages * kPage, 'f');
        std::ofstream(disk / "filler", std::ios::binary) << filler;
    }
    fs::path disk;
    bool mounted = false;
};

TEST_F(ZjxFullDiskTest, AFullDiskIsToldAsFullAndThePreviousFileStays) {
    auto tree = apptest::noiseDocument(200, 150, 8);
    for (const char* ext : {"png", "zjx"}) {
        const fs::path target = disk / (std::string("picture.") + ext);
        // With room to spare the save succeeds; its size tells how much room it needs.
        leaveFree(kPages / 2);
        ASSERT_EQ(saveTree(target, *tree).code, 0) << ext;
        const uintmax_t pages = fs::file_size(target) / kPage;
        ASSERT_GT(pages, 8u) << ext;
        std::ofstream(target, std::ios::binary) << "previous";
        // Room for none, a quarter, half and nearly all of it: the disk fills at every stage of
        // the save, from the first bytes to the container's last ones.
        for (const uintmax_t free : {uintmax_t{0}, pages / 4, pages / 2, pages - 1}) {
            leaveFree(free);
            const SaveOutcome out = saveTree(target, *tree);
            EXPECT_EQ(out.code, IXERR_DISK_FULL) << ext << " with " << free << " pages free";
            EXPECT_EQ(out.text, "ディスクの空き容量が足りません。") << ext << " " << free;
            EXPECT_EQ(apptest::readBytes(target),
                      (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}))
                << ext << " " << free;
            size_t others = 0;
            for (const auto& e : fs::directory_iterator(disk))
                others += e.path() != target && e.path().filename() != "filler";
            EXPECT_EQ(others, 0u) << ext << " " << free << ": a temporary was left";
        }
        fs::remove(target);
    }
}

class ZjxPathCountTest : public apptest::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(ensureImageLibrary());
    }
};

TEST_F(ZjxPathCountTest, MorePathsThanAFileHoldsAreRefusedWithTheReason) {
    auto tree = apptest::noiseDocument(8, 8, 8);
    const fs::path target = folder / "many.zjx";
    std::ofstream(target, std::ios::binary) << "previous";
    while (tree->paths.count <= JQ::kMaxDocumentPaths) tree->addPath(new JQ::FStroke::Basis());
    const SaveOutcome out = saveTree(target, *tree);
    EXPECT_EQ(out.code, IXERR_WRITE);
    EXPECT_EQ(out.text, "ﾊﾟｽの数が多すぎるため保存できません。\nﾊﾟｽは 65536 個まで保存できます。");
    EXPECT_EQ(apptest::readBytes(target),
              (std::vector<uint8_t>{'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    EXPECT_EQ(entriesBesides(target), 0u);
}

}  // namespace
