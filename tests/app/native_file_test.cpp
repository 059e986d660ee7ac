// The native compound file: round trips, the information block's bytes, the readers' failures
// and the mends (errors raised on failed writes, the previous file kept, the tree's facts first).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/env/bitmap_tree_files.h"
#include "app/native/native_file.h"
#include "app/shell_seams.h"
#include "app_test_support.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"
#include "platform/compound/compound_file.h"

namespace {

namespace fs = std::filesystem;
using apptest::firstLayer;
using apptest::noiseDocument;

// Reads unformatted characters, so whitespace and zero bytes arrive unchanged. A file that cannot
// be opened gives an empty vector rather than an error.
std::vector<uint8_t> nativeFileBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Reads a little-endian 32-bit value. The top byte is widened to unsigned before its shift,
// because a byte of 0x80 or more would otherwise reach an int's sign bit. Nothing checks the
// length: the caller must have at + 3 inside the vector.
uint32_t nativeU32At(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// Writes a compound file of the given streams, for files the native writer never makes.
void writeCompound(const fs::path& path,
                   const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    {
        // The inner block ends the writer's life before the FILE beneath it is closed. Each stream
        // is likewise closed before the next one is created, and the storage after them all.
        auto storage = platform::CompoundWriter::create(f, path.c_str());
        ASSERT_NE(storage, nullptr);
        for (const auto& [name, bytes] : streams) {
            auto s = storage->createStream(name.c_str());
            ASSERT_NE(s, nullptr);
            s->write(bytes.data(), int32_t(bytes.size()));
            ASSERT_TRUE(s->close());
        }
        ASSERT_TRUE(storage->close());
    }
    std::fclose(f);
}

// Gives each test a folder named after the process and the test, so that tests run in parallel do
// not meet; anything left there under the same name is cleared first.
class NativeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("native_file_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The seams are shared by the whole process. Without this reset, a test run later in the
        // same process would inherit the failing progress and the message hook installed below.
        shellSeams() = ShellSeams{};
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // The folder's entries other than the named file: no temporary may be left behind.
    size_t strayFiles(const fs::path& kept) const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path() != kept) ++n;
        return n;
    }
    fs::path folder;
};

TEST_F(NativeFileTest, WrittenFileReadsBackEveryField) {
    auto doc = noiseDocument(37, 21, 16);
    FBitmapFileIO out;
    out.tree = doc.get();
    out.info.width = 37;
    out.info.height = 21;
    out.info.resolution = 300;
    out.info.bitsPerChannel = 16;
    out.info.paperColor = ColorSpec::rgb(0x1234, 0x5678, 0x9ABC);
    out.info.paperColor.hue = 0.25f;
    // Twelve different values, so that two fields swapped or shifted on the way through the file
    // would show in the comparison.
    out.info.page = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    out.info.pageShort = -3;
    out.info.pageValue1 = 300;
    out.info.pageValue2 = -7;
    out.info.manager = "\x8a\xc7\x97\x9d";     // 管理 in CP932
    out.info.company = std::string(300, 'c');  // past the one-byte length
    out.info.category = "";
    out.summary.setTitle("\x83\x5e\x83\x43\x83\x67\x83\x8b");  // タイトル
    fs::path path = folder / "doc.zjx";
    EXPECT_EQ(writeNativeFile(path, out), 1);
    EXPECT_EQ(strayFiles(path), 0u);

    EXPECT_TRUE(isNativeFile(path));
    FBitmapFileIO in;
    ASSERT_TRUE(openNativeFile(path, in));
    // The reader marks where the record came from, so sourceKind is the one field expected to
    // differ from what was written.
    DocFileInfo expected = out.info;
    expected.sourceKind = kSourceNative;
    EXPECT_EQ(in.info, expected);
    EXPECT_EQ(in.summary.title(), out.summary.title());
    EXPECT_EQ(in.summary.createTime(), out.summary.createTime());
    std::unique_ptr<JQ::FBitmap> tree = in.takeTree();
    ASSERT_NE(tree, nullptr);
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(storagetest::samplesOf(*firstLayer(*tree).plane(c)),
                  storagetest::samplesOf(*firstLayer(*doc).plane(c)));
}

TEST_F(NativeFileTest, StreamsAndInformationBlockBytes) {
    auto doc = noiseDocument(8, 8, 8);
    FBitmapFileIO out;
    out.tree = doc.get();
    fs::path path = folder / "block.zjx";
    writeNativeFile(path, out);
    std::vector<uint8_t> bytes = nativeFileBytes(path);
    auto storage = platform::CompoundReader::openMemory(bytes);
    ASSERT_NE(storage, nullptr);
    std::vector<std::string> names = storage->streamNames();
    std::sort(names.begin(), names.end());
    // Sorted, so the order in which the streams are stored does not matter. The name starting with
    // byte 5 sorts ahead of the letters.
    EXPECT_EQ(names, (std::vector<std::string>{"\005SummaryInformation", "Image", "Stat"}));
    auto image = storage->readStream("Image", 1 << 20);
    ASSERT_TRUE(image);
    const std::vector<uint8_t>& b = *image;
    // Compared by memcmp because the 12 bytes hold a zero in the middle and one at the end, where
    // a string comparison would stop early.
    EXPECT_EQ(std::memcmp(b.data(), "Corvane\0zjx\0", 12), 0);
    EXPECT_EQ(nativeU32At(b, 32), 0x10000u);
    EXPECT_EQ(nativeU32At(b, 36), 644u);
    // The length word at 36 is followed directly by the block it measures, so the block starts at
    // 36 + 4 = 40 and its 644 bytes run up to offset 684.
    const size_t block = 40;
    EXPECT_EQ(nativeU32At(b, block + 0), 512u);
    EXPECT_EQ(nativeU32At(b, block + 4), 640u);  // the record's own defaults
    EXPECT_EQ(nativeU32At(b, block + 12), 72u);
    EXPECT_EQ(nativeU32At(b, block + 384), 0xFFFFu);
    for (size_t i = 128; i < 384; ++i) ASSERT_EQ(b[block + i], 0) << i;
    for (size_t i = 388; i < 644; ++i) ASSERT_EQ(b[block + i], 0) << i;
    auto stat = storage->readStream("Stat", 1 << 20);
    EXPECT_EQ(*stat, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0}));
}

// Beginning with the right words is not enough, nor is being a compound file: the Image stream has
// to be there. A missing file is answered with false, not with an error.
TEST_F(NativeFileTest, PlainFilesAndCompoundFilesWithoutImageAreNotNative) {
    fs::path plain = folder / "plain.zjx";
    std::ofstream(plain) << "Corvane zjx but flat";
    EXPECT_FALSE(isNativeFile(plain));
    EXPECT_EQ(readNativeFile(plain, nullptr), nullptr);
    fs::path other = folder / "other.zjx";
    writeCompound(other, {{"Contents", {1, 2, 3}}});
    EXPECT_FALSE(isNativeFile(other));
    FBitmapFileIO record;
    EXPECT_FALSE(openNativeFile(other, record));
    EXPECT_FALSE(isNativeFile(folder / "missing.zjx"));
}

// A 13 KB file declaring a canvas of 10^8 a side around one small layer: refused on reading,
// before the program builds anything that walks the canvas.
TEST_F(NativeFileTest, ACanvasBeyondTheProgramsLimitIsRefused) {
    ensureEngineServices();
    // Builds a real archive with an ordinary canvas and then overwrites the canvas size in its
    // bytes, so a huge side can be declared without ever building such a tree. The layer is 64 x
    // 48, so its own size cannot match the pattern searched for.
    auto streamOf = [](int32_t side) {
        JQ::FBitmapGroup group(1234, 567, 0);
        group.appendChild(new JQ::FBitmapRGB(64, 48, 0, 8, true), false);
        std::vector<uint8_t> bytes(1u << 20);
        JQ::MemArc out(bytes.data(), int32_t(bytes.size()));
        JQ::writeZJX(group, out, nullptr, nullptr, 0, JQ::zjxChunkSettings, 2, -1);
        // Little-endian 1234 is 0x04D2 and 567 is 0x0237, each in four bytes.
        bytes.resize(size_t(out.position));
        // The chunk head and the group's record both give the canvas as (1234, 567).
        const uint8_t from[8] = {0xD2, 0x04, 0, 0, 0x37, 0x02, 0, 0};
        int n = 0;
        for (size_t i = 0; i + 8 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], from, 8) == 0) {
                // Writes the side twice, as width and then height: k % 4 restarts at the low byte
                // for the second half. For 100000000, which is 0x05F5E100, each half becomes 00 E1
                // F5 05.
                for (int k = 0; k < 8; ++k) bytes[i + k] = uint8_t(uint32_t(side) >> (8 * (k % 4)));
                ++n;
            }
        // Exactly two places must match. Fewer would leave a canvas size unpatched, and more would
        // mean that unrelated bytes had been overwritten.
        EXPECT_EQ(n, 2);
        return bytes;
    };
    const fs::path ok = folder / "ok.zjx";
    // The limit itself is still accepted, which shows that the patched archive is readable and
    // that the refusal further down comes from the size alone.
    writeCompound(ok, {{"Image", streamOf(kNativeMaxSide)}});
    FBitmapFileIO fine;
    EXPECT_TRUE(openNativeFile(ok, fine));
    EXPECT_EQ(fine.info.width, kNativeMaxSide);

    const fs::path huge = folder / "huge.zjx";
    writeCompound(huge, {{"Image", streamOf(100000000)}});
    FBitmapFileIO record;
    EXPECT_FALSE(openNativeFile(huge, record));
    EXPECT_EQ(readNativeFile(huge, nullptr), nullptr);
}

TEST_F(NativeFileTest, MissingStatGivesEmptyTextsAndTruncatedImageGivesNothing) {
    auto doc = noiseDocument(30, 30, 8);
    FBitmapFileIO out;
    out.tree = doc.get();
    out.info.manager = "m";
    fs::path path = folder / "full.zjx";
    writeNativeFile(path, out);
    std::vector<uint8_t> bytes = nativeFileBytes(path);
    auto storage = platform::CompoundReader::openMemory(bytes);
    std::vector<uint8_t> image = *storage->readStream("Image", 1 << 24);

    fs::path noStat = folder / "nostat.zjx";
    writeCompound(noStat, {{"Image", image}});
    FBitmapFileIO in;
    ASSERT_TRUE(openNativeFile(noStat, in));
    EXPECT_EQ(in.info.manager, "");
    EXPECT_EQ(in.info.sourceKind, kSourceNative);

    fs::path cut = folder / "cut.zjx";
    // Only the archive inside the stream is 40 bytes short. The compound file around it is whole,
    // so the file is still recognised as native and the failure comes later, when the tree is
    // read.
    writeCompound(cut, {{"Image", std::vector<uint8_t>(image.begin(), image.end() - 40)}});
    EXPECT_TRUE(isNativeFile(cut));
    EXPECT_EQ(readNativeFile(cut, nullptr), nullptr);
    FBitmapFileIO failed;
    EXPECT_FALSE(openNativeFile(cut, failed));
    // A failed open must not leave the record marked as if a native file had been loaded.
    EXPECT_EQ(failed.info.sourceKind, kSourceInitial);
    // The preview lies before the cut: it still reads, with the block, and never the tree.
    FBitmapFileIO previewRecord;
    std::unique_ptr<JQ::FBitmap> preview = readNativePreview(cut, &previewRecord);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 30);
    EXPECT_EQ(preview->height, 30);
    // This is the width from the information block, the record's default, although the tree is 30
    // wide. The preview path does not correct the block by the tree, as a full open does.
    EXPECT_EQ(previewRecord.info.width, 640);
}

TEST_F(NativeFileTest, PreviewFitsIn128) {
    auto doc = noiseDocument(256, 64, 16);
    FBitmapFileIO out;
    out.tree = doc.get();
    fs::path path = folder / "wide.zjx";
    writeNativeFile(path, out);
    std::unique_ptr<JQ::FBitmap> preview = readNativePreview(path, nullptr);
    ASSERT_NE(preview, nullptr);
    // The longer side decides the scale: 256 becomes 128, a half, and so 64 becomes 32.
    EXPECT_EQ(preview->width, 128);
    EXPECT_EQ(preview->height, 32);
}

// The block is written with values that contradict the tree. On opening, size, depth and colour
// mode come from the tree, while a resolution of 0, which is no usable value, becomes 72.
TEST_F(NativeFileTest, TreeFactsOverruleTheBlock) {
    auto doc = noiseDocument(20, 10, 8);
    FBitmapFileIO out;
    out.tree = doc.get();
    out.info.width = 5000;
    out.info.height = 1;
    out.info.bitsPerChannel = 16;
    out.info.colorMode = 1;
    out.info.resolution = 0;
    fs::path path = folder / "liar.zjx";
    writeNativeFile(path, out);
    FBitmapFileIO in;
    ASSERT_TRUE(openNativeFile(path, in));
    EXPECT_EQ(in.info.width, 20);
    EXPECT_EQ(in.info.height, 10);
    EXPECT_EQ(in.info.bitsPerChannel, 8);
    EXPECT_EQ(in.info.colorMode, 0);
    EXPECT_EQ(in.info.resolution, 72);
}

// Turns the raised error into its code so that it can be compared, with 0 for a save that raised
// nothing. Exceptions of other types pass through and fail the test.
int savedErrorCode(const fs::path& path, FBitmapFileIO& record) {
    try {
        writeNativeFile(path, record);
    } catch (const ImageLIB::Err& e) {
        return e.xerr();
    }
    return 0;
}

TEST_F(NativeFileTest, RefusedAndUncreatableTargetsRaiseAndKeepTheOldFile) {
    auto doc = noiseDocument(4, 4, 8);
    FBitmapFileIO record;
    record.tree = doc.get();
    fs::path readOnly = folder / "ro.zjx";
    std::ofstream(readOnly) << "old";
    // The folder itself stays writable, so a temporary could still be made and renamed over this
    // file. The refusal therefore has to come from the target's own permissions.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(savedErrorCode(readOnly, record), IXERR_OPEN);
    EXPECT_EQ(nativeFileBytes(readOnly), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(strayFiles(readOnly), 0u);
    EXPECT_EQ(savedErrorCode(folder / "no" / "such.zjx", record), IXERR_OPEN);
}

// Throws at the first progress step, which makes the archive writer fail after the save has begun,
// unlike the targets above that are refused at opening.
struct FailingProgress : JQ::FBitmap::Progress {
    void step(int32_t) override { JQ::throwError(JQ::errMemory); }
};
FailingProgress gFailingProgress;
std::string gShown;

TEST_F(NativeFileTest, FailedArchiveWriteTellsRaisesAndKeepsTheOldFile) {
    shellSeams().painterProgress = [] {
        return static_cast<JQ::FBitmap::Progress*>(&gFailingProgress);
    };
    shellSeams().showStopMessage = [](const char* text) { gShown = text; };
    // Cleared so that the text checked below can only come from this save.
    gShown.clear();
    auto doc = noiseDocument(16, 16, 8);
    FBitmapFileIO record;
    record.tree = doc.get();
    fs::path path = folder / "keep.zjx";
    std::ofstream(path) << "previous";
    // A different code from the open failures: the message has already been shown to the user, and
    // the caller can tell that from the code.
    EXPECT_EQ(savedErrorCode(path, record), IXERR_TOLD);
    EXPECT_EQ(gShown, "保存できませんでした");
    EXPECT_EQ(nativeFileBytes(path).size(), 8u);
    EXPECT_EQ(strayFiles(path), 0u);
}

}  // namespace

namespace {

class BitmapTreeFileTest : public apptest::TempFolderTest {};

// The tree saver writes a bare archive, not a compound file, so isNativeFile rejects it, yet the
// loader takes both kinds. Here failure is reported by return value, 0 from the saver and null
// from the loader, where writeNativeFile raises.
TEST_F(BitmapTreeFileTest, PlainAndNativeFilesLoadAndFailedSavesKeepTheOldFile) {
    auto doc = apptest::noiseDocument(9, 5, 8);
    fs::path plain = folder / "icon.zjx";
    ASSERT_EQ(saveBitmapTreeFile(plain, *doc), 1);
    EXPECT_FALSE(isNativeFile(plain));
    std::unique_ptr<JQ::FBitmap> back = loadBitmapTreeFile(plain);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(storagetest::samplesOf(*apptest::firstLayer(*back).plane(1)),
              storagetest::samplesOf(*apptest::firstLayer(*doc).plane(1)));

    FBitmapFileIO record;
    record.tree = doc.get();
    fs::path native = folder / "doc.zjx";
    writeNativeFile(native, record);
    EXPECT_NE(loadBitmapTreeFile(native), nullptr);
    EXPECT_EQ(loadBitmapTreeFile(folder / "missing"), nullptr);

    // A read-only target: nothing written, the file as it was.
    fs::permissions(plain, fs::perms::owner_read);
    EXPECT_EQ(saveBitmapTreeFile(plain, *doc), 0);
    EXPECT_NE(loadBitmapTreeFile(plain), nullptr);
    EXPECT_EQ(entriesBesides(plain), 1u);  // doc.zjx only
}

}  // namespace
