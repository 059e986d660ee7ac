// Paths are taken whole: a picture saves and opens again at a path past 260 bytes in every
// format, nothing else in its folders appears or changes, and a path the system cannot open is
// refused with a text naming it and nothing written.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/io/doc_io.h"
#include "app/io/library_handlers.h"
#include "app/native/fbitmap_file_io.h"
#include "app/native/file_io.h"
#include "app/native/zjx_io.h"
#include "app_test_support.h"
#include "imgcore/core/image_lib.h"

namespace {

namespace fs = std::filesystem;

using FileMap = std::map<std::string, std::vector<uint8_t>>;

// Every file under the open folder with its bytes, by path below `prefix`; walked one level at a
// time, so that folders deeper than the system's path limit are seen too.
void collectFiles(int dir, const std::string& prefix, FileMap& files) {
    DIR* listing = ::fdopendir(dir);
    if (!listing) return;
    while (const dirent* e = ::readdir(listing)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(::dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const int fd = ::openat(::dirfd(listing), name.c_str(), O_RDONLY);
        if (fd < 0) continue;
        if (S_ISDIR(st.st_mode)) {
            collectFiles(fd, prefix + "/" + name, files);  // takes fd
            continue;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
        const ssize_t got = bytes.empty() ? 0 : ::read(fd, bytes.data(), bytes.size());
        bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
        files[prefix + "/" + name] = std::move(bytes);
        ::close(fd);
    }
    ::closedir(listing);
}

FileMap filesUnder(const fs::path& folder) {
    FileMap files;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) collectFiles(dir, folder.string(), files);
    return files;
}

// Saves the tree as the program saves a document; the error's code and text, or 0.
int saveTree(const std::string& path, JQ::FBitmap& tree, std::string* text = nullptr) {
    FBitmapFileIO record;
    record.tree = &tree;
    record.info.width = tree.width;
    record.info.height = tree.height;
    NativeHandlerList handlers(record);
    DocIO source(record);
    try {
        if (!ImageLIB().save(path.c_str(), source, handlers.list, true, nullptr, false)) return -1;
    } catch (const iXERR& e) {
        if (text && e.xmsg()) *text = e.xmsg();
        return e.xerr();
    }
    return 0;
}

// Opens the file as the program opens one; the tree read, or null.
std::unique_ptr<JQ::FBitmap> openTree(const std::string& path) {
    FBitmapFileIO record;
    NativeHandlerList handlers(record);
    FileIO sink(record);
    try {
        if (!ImageLIB().load(path.c_str(), sink, handlers.list, true, nullptr, false))
            return nullptr;
    } catch (const iXERR&) {
        return nullptr;
    }
    return record.takeTree();
}

// A flat 8-bit RGB PSD of grey planes, uncompressed, field by field.
void writeFlatPsd(const fs::path& path, uint32_t w, uint32_t h) {
    std::vector<uint8_t> b;
    auto be16 = [&](uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    auto be32 = [&](uint32_t v) {
        be16(v >> 16);
        be16(v & 0xFFFF);
    };
    for (const char c : std::string("8BPS")) b.push_back(uint8_t(c));
    be16(1);                  // version
    b.insert(b.end(), 6, 0);  // reserved
    be16(3);                  // channels
    be32(h);
    be32(w);
    be16(8);  // depth
    be16(3);  // RGB
    be32(0);  // colour mode data
    be32(0);  // image resources
    be32(0);  // layers and masks
    be16(0);  // raw image data
    for (int c = 0; c < 3; ++c) b.insert(b.end(), size_t(w) * h, uint8_t(60 * c + 30));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class LongPathFilesTest : public apptest::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(ensureImageLibrary());
    }
};

TEST_F(LongPathFilesTest, EveryFormatSavesAndOpensAtAPathPast260Bytes) {
    // Folders of Japanese names (three bytes a character), so that a cut at 259 bytes would fall
    // inside one, and a file beside them that a cut path could name.
    const std::string word = "長いフォルダの名前";  // 27 bytes
    fs::path deep = folder;
    for (int i = 0; i < 3; ++i) deep /= word + word + word;
    fs::create_directories(deep);
    std::ofstream(folder / "notes") << "the user's notes";
    auto tree = apptest::noiseDocument(24, 16, 8);

    // PSD is read only: a flat RGB file of raw planes, written here.
    const fs::path psdSource = folder / "source.psd";
    writeFlatPsd(psdSource, 24, 16);
    ASSERT_NE(openTree(psdSource.string()), nullptr) << "the PSD opens at a short path";

    const char* const kFormats[] = {"bmp", "gif", "jpg", "png", "tif", "eps", "psd", "zjx"};
    for (const char* ext : kFormats) {
        const fs::path target = deep / (word + "の絵." + ext);
        ASSERT_GT(target.string().size(), 300u);
        ASSERT_LT(target.string().size(), 420u);
        const auto before = filesUnder(folder);
        if (std::string(ext) == "psd") {
            fs::copy_file(psdSource, target);
        } else {
            EXPECT_EQ(saveTree(target.string(), *tree), 0) << ext;
        }
        auto after = filesUnder(folder);
        ASSERT_TRUE(after.count(target.string())) << ext << ": the file is where it was asked";
        after.erase(target.string());
        EXPECT_EQ(after, before) << ext << ": another file appeared or changed";

        std::unique_ptr<JQ::FBitmap> back = openTree(target.string());
        ASSERT_NE(back, nullptr) << ext << ": the file opens again";
        EXPECT_EQ(back->width, 24) << ext;
        EXPECT_EQ(back->height, 16) << ext;
        fs::remove(target);
    }
}

TEST_F(LongPathFilesTest, APathTheSystemCannotOpenIsRefusedByNameAndNothingIsWritten) {
    auto tree = apptest::noiseDocument(8, 8, 8);
    // A name of 256 bytes in a folder that exists.
    const fs::path longName = folder / (std::string(252, 'n') + ".png");
    // A path of more than PATH_MAX bytes whose folders all exist, made one level at a time.
    const std::string level(200, 'd');
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    std::string deep = folder.string();
    while (deep.size() < PATH_MAX + 100) {
        ASSERT_EQ(::mkdirat(dir, level.c_str(), 0700), 0);
        const int next = ::openat(dir, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(next, 0);
        dir = next;
        deep += "/" + level;
    }
    const std::string tooLong = deep + "/picture.png";
    for (const std::string& path : {longName.string(), tooLong}) {
        for (const char* ext : {".png", ".zjx", ".tif"}) {
            const std::string target = path.substr(0, path.size() - 4) + ext;
            const auto before = filesUnder(folder);
            std::string text;
            EXPECT_EQ(saveTree(target, *tree, &text), IXERR_OPEN) << target.size();
            EXPECT_NE(text.find("ファイル名が長すぎます。"), std::string::npos) << text;
            EXPECT_NE(text.find(target), std::string::npos) << "the text names the path";
            EXPECT_EQ(filesUnder(folder), before) << target.size() << ": something was written";
            EXPECT_EQ(openTree(target), nullptr);
        }
    }
    // Nothing appeared in the deepest folder either.
    struct stat st {};
    EXPECT_EQ(::fstatat(dir, "picture.png", &st, 0), -1);
    ::close(dir);
}

// A save writes a temporary beside its target, 15 bytes longer than the target's path: a target
// the system takes but whose temporary it cannot is refused by name before anything is written,
// and the longest that leaves room for it saves.
TEST_F(LongPathFilesTest, APathWhoseSaveTemporaryCannotBeMadeIsRefusedByName) {
    auto tree = apptest::noiseDocument(8, 8, 8);
    // Folders made one level at a time up to `bytes`, its open descriptor kept.
    std::string deep = folder.string();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const size_t folderBytes = PATH_MAX - 1 - 15 - 16;  // "/" and a name of 15 bytes below
    while (deep.size() < folderBytes) {
        const size_t left = folderBytes - deep.size() - 1;
        const std::string level(left > 400 ? 200 : left > 255 ? left / 2 : left, 'd');
        ASSERT_EQ(::mkdirat(dir, level.c_str(), 0700), 0);
        const int next = ::openat(dir, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(next, 0);
        dir = next;
        deep += "/" + level;
    }
    ASSERT_EQ(deep.size(), folderBytes);
    struct Case {
        std::string name;  // the path: the folder, "/" and the name
        bool saves;
    };
    const Case cases[] = {
        {"picture_aaa.png", true},  // 4,080 bytes: its temporary has 4,095
        {"picture_aaa.zjx", true},
        {"picture_aaaa.png", false},  // 4,081 bytes: its temporary would have 4,096
        {"picture_aaaa.zjx", false},
        {std::string(26, 'p') + ".png", false},  // 4,095 bytes: the longest path of all
    };
    for (const Case& c : cases) {
        const std::string target = deep + "/" + c.name;
        SCOPED_TRACE(target.size());
        ASSERT_EQ(target.size() >= 4081, !c.saves);
        std::string text;
        const int code = saveTree(target, *tree, &text);
        struct stat st {};
        const bool written = ::fstatat(dir, c.name.c_str(), &st, 0) == 0;
        if (c.saves) {
            EXPECT_EQ(code, 0) << text;
            EXPECT_TRUE(written);
            ::unlinkat(dir, c.name.c_str(), 0);
        } else {
            EXPECT_EQ(code, IXERR_OPEN);
            EXPECT_EQ(text, "ファイル名が長すぎます。\n" + target);
            EXPECT_FALSE(written);
        }
    }
    // Nothing else was left in the folder either.
    DIR* listing = ::fdopendir(dir);
    ASSERT_NE(listing, nullptr);
    int entries = 0;
    while (const dirent* e = ::readdir(listing))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++entries;
    ::closedir(listing);
    EXPECT_EQ(entries, 0);
}

// The native handler names such a path itself when called without the library, in every mode.
TEST_F(LongPathFilesTest, TheNativeHandlerNamesAPathTooLongInEveryMode) {
    auto tree = apptest::noiseDocument(8, 8, 8);
    const std::string target = (folder / (std::string(252, 'n') + ".zjx")).string();
    for (int32_t mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        FBitmapFileIO record;
        record.tree = tree.get();
        record.info.width = tree->width;
        record.info.height = tree->height;
        ZJXxIO io;
        alignas(4) uint8_t options[kZjxSaveOptionSize] = {};
        auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(options);
        io.defSaveInfo(kZjxSaveOptionSize, info, 0);
        setZjxSaveMode(*info, mode);
        const auto before = filesUnder(folder);
        try {
            io.saveFile(target.c_str(), &record, info, 0);
            ADD_FAILURE() << "saved";
        } catch (const iXERR& e) {
            EXPECT_EQ(e.xerr(), IXERR_OPEN);
            EXPECT_EQ(std::string(e.xmsg() ? e.xmsg() : ""), "ファイル名が長すぎます。\n" + target);
        }
        EXPECT_EQ(filesUnder(folder), before);
    }
}

}  // namespace
