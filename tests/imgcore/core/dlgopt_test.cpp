/*
 * Checks the options blobs that keep dialog settings per file format, from raw bytes up to the
 * stored file. A fixture installs three fake formats and rebuilds the shared open and save options
 * before each test; the tests then edit those blobs in place, write, read or merge them, and
 * compare the outcome with the factory defaults. Because the options are shared, pointers into a
 * current blob are fetched again after a step that may replace it. The small byte readers look at
 * blobs and files without going through the accessors under test.
 */
#include "imgcore/core/dlgopt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "support/file_size_limit.h"
#include "xfer_fakes.h"

using namespace xfer_test;
using DLGOPT = ImageLIB::DLGOPT;

namespace {

uint32_t le32(const uint8_t* p) {
    // Only the top byte is widened first: a value of 0x80 or more shifted by 24 would not fit a
    // signed int, while the lower shifts do.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

std::vector<uint8_t> bytesOf(const DLGOPT* o) {
    auto* b = reinterpret_cast<const uint8_t*>(o);
    return std::vector<uint8_t>(b, b + o->size);
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Offset of record i in a blob's bytes.
size_t recordOffset(const std::vector<uint8_t>& b, int i) {
    // Offsets count from byte 292, where the offset table itself starts; with five entries the
    // first is 20, which puts record 0 at byte 312.
    return 292 + le32(&b[292 + 4 * i]);
}

class DlgoptTest : public ::testing::Test {
  protected:
    FakeFormat jpg{"JPEG", "jpg\0jpeg\0jpe\0", "JPEG\0*.jpg\0", 28};
    FakeFormat bmp{"BMP", "bmp\0dib\0rle\0", "Windows BMP\0*.bmp\0", 12};
    FakeFormat gif{"GIF", "gif\0", "GIF\0*.gif\0", 13};
    ImageLIB::FileIO io;
    TempDir dir;

    void SetUp() override {
        jpg.optBytes = 1;
        bmp.optBytes = 2;
        gif.optBytes = 3;
        // The formats are registered as JPEG, BMP, GIF, but the tests below find their records as
        // 0 BMP, 1 GIF, 2 JPEG, with the default handler at 3.
        io.count = 3;
        io.io[0] = &jpg;
        io.io[1] = &bmp;
        io.io[2] = &gif;
        ImageLIB::initFileDLGOPT(io, false);
    }
    ImageLIB::FileDLGOPT& current(int kind) { return currentFileDLGOPT(kind); }
};

}  // namespace

TEST_F(DlgoptTest, BuiltBlobLayout) {
    const std::vector<uint8_t> b = bytesOf(ImageLIB::defaultSaveFileDLGOPT);
    ASSERT_GE(b.size(), 296u);
    EXPECT_EQ(le32(&b[0]), 0x1A0A0D41u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "A\r\n\x1A");
    EXPECT_EQ(le32(&b[4]), b.size());
    EXPECT_EQ(le16(&b[8]), 0x4112);
    EXPECT_EQ(le16(&b[10]), 296);
    EXPECT_EQ(b[272], 0);                   // no selected extension
    EXPECT_EQ(le32(&b[276]), 0x80000000u);  // view x
    EXPECT_EQ(le32(&b[280]), 0x80000000u);  // view y
    ASSERT_EQ(le32(&b[284]), 4u);           // BMP, GIF, JPEG, default
    EXPECT_EQ(le32(&b[288]), 1u);           // save kind, full blob
    EXPECT_EQ(le32(&b[292]), 4u * 5);       // first record right after the offsets
    // Four types have five offsets; the fifth marks the end of the last record, here the end of
    // the blob.
    EXPECT_EQ(292 + le32(&b[292 + 16]), b.size());

    // Record 0 is BMP: size 12, save flags, index 0, 13 extension bytes, white/black/own 2.
    size_t r = recordOffset(b, 0);
    EXPECT_EQ(r % 4, 0u);
    EXPECT_EQ(le16(&b[r]), 12);
    EXPECT_EQ(le16(&b[r + 2]), 0x8200);
    EXPECT_EQ(b[r + 4], 0);
    EXPECT_EQ(b[r + 5], 13);
    EXPECT_EQ(b[r + 6], 0);
    EXPECT_EQ(b[r + 7], 2);
    EXPECT_EQ(le16(&b[r + 8]), 0);
    EXPECT_EQ(b[r + 10], 2 + 10);  // the format's own option bytes
    // Three names with their NULs take 12 bytes and one closing NUL makes 13; the explicit length
    // keeps the inner NULs in the compared string.
    EXPECT_EQ(std::string(&b[r + 12], &b[r + 12 + 13]), std::string("bmp\0dib\0rle\0\0", 13));
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[r + 25]), "Windows BMP");
    // Padded length: 12 + 13 + 12 = 37 -> 40.
    EXPECT_EQ(recordOffset(b, 1) - r, 40u);

    // The default handler's record: size 10, flags 0x20, empty list (two NULs).
    size_t d = recordOffset(b, 3);
    // The extension list starts right after the 10 bytes that the size field counts, so its two
    // NULs put the name at byte 12.
    EXPECT_EQ(le16(&b[d]), 10);
    EXPECT_EQ(le16(&b[d + 2]), 0x20);
    EXPECT_EQ(b[d + 5], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[d + 12]), "すべてのﾌｧｲﾙ");
}

TEST_F(DlgoptTest, BlobAccessors) {
    DLGOPT* o = ImageLIB::defaultOpenFileDLGOPT;
    EXPECT_EQ(o->viewPos().x, -2147483647 - 1);
    EXPECT_EQ(o->typeNum(), 4);
    EXPECT_EQ(o->typeIndx(), 3);  // nothing selected: the last type
    EXPECT_EQ(o->dlgInfo(-1), nullptr);
    EXPECT_EQ(o->typeIndx(5), 3);
    EXPECT_EQ(o->typeIndx(), 3);
    // Choosing type 2 also stores its first extension in selExt, and the name checks with true
    // further down depend on it: they go by the JPEG record, so a.bmp fails there but passes with
    // false.
    EXPECT_EQ(o->typeIndx(2), 2);
    EXPECT_STREQ(o->selExt, "jpg");
    EXPECT_EQ(o->typeIndx(), 2);
    EXPECT_STREQ(o->typeName(99), "すべてのﾌｧｲﾙ");
    EXPECT_STREQ(o->fextName(0), "bmp");
    EXPECT_EQ(o->dlgInfo("JPE"), o->dlgInfo(2));
    EXPECT_EQ(o->dlgInfo("png"), nullptr);
    EXPECT_TRUE(o->verifyName("a.JPG", true));
    EXPECT_FALSE(o->verifyName("a.bmp", true));
    EXPECT_TRUE(o->verifyName("a.bmp", false));
    EXPECT_FALSE(o->verifyName("a", false));
    EXPECT_FALSE(o->verifyName(nullptr, false));
    std::string longPath(400, 'p');
    o->pathName(longPath.c_str());
    // The 400 characters are cut to 259 so that the closing NUL fits a field of 260.
    EXPECT_EQ(std::strlen(o->pathName()), 259u);
}

TEST_F(DlgoptTest, OptionsFileRoundTripKeepsEdits) {
    const std::string file = dir.path("Imgcore.dat");
    ImageLIB::DLGOPT* o = current(0).blob();
    o->dlgInfo("jpg")->user = 7;
    auto* opt = reinterpret_cast<uint8_t*>(o->dlgInfo("jpg"));
    // Byte 20 lies beyond the common fields and inside the 28-byte JPEG record, so it stands for
    // an option that belongs to the format alone.
    opt[20] = 0xAB;
    o->viewPos(POINT{10, 20});
    o->typeIndx(1);
    ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1));
    const std::vector<uint8_t> stored = readAll(file);
    // The file is the open blob followed by the save blob with nothing added, so the save blob
    // starts at the open blob's size.
    EXPECT_EQ(stored.size(), current(0).size() + current(1).size());

    ImageLIB::initFileDLGOPT(io, false);  // back to the factory defaults
    EXPECT_EQ(current(0).blob()->dlgInfo("jpg")->user, 0);
    ImageLIB::readFileDLGOPT(file.c_str(), &current(0), &current(1));
    // The pointer is taken again because the init and the read may have replaced the blob it
    // pointed to.
    o = ImageLIB::defaultOpenFileDLGOPT;
    EXPECT_EQ(o->dlgInfo("jpg")->user, 7);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(o->dlgInfo("jpg"))[20], 0xAB);
    EXPECT_EQ(o->viewPos(), (POINT{10, 20}));
    EXPECT_STREQ(o->selExt, "gif");
}

TEST_F(DlgoptTest, DamagedFilesGiveFactoryDefaults) {
    const std::string file = dir.path("Imgcore.dat");
    // A mark that differs from the factory's 0, so a damaged file accepted in part would show up
    // as 9.
    current(0).blob()->dlgInfo("jpg")->user = 9;
    ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1));
    const std::vector<uint8_t> good = readAll(file);
    const size_t openSize = current(0).size();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Only the tail of the save blob is lost here; the open blob is whole, yet both have to fall
    // back together.
    cases.push_back({"save blob cut short", {good.begin(), good.end() - 5}});
    std::vector<uint8_t> huge = good;
    huge[openSize + 4] = 0xF0, huge[openSize + 5] = 0xFF, huge[openSize + 6] = 0xFF,
                    huge[openSize + 7] = 0x7F;  // the save blob claims nearly 2 GB
    cases.push_back({"impossible size", huge});
    std::vector<uint8_t> magic = good;
    magic[0] = 'B';
    cases.push_back({"bad magic", magic});
    std::vector<uint8_t> offsets = good;
    // The offset 20 becomes 0xFFFC, still a multiple of 4, so the range and not the alignment is
    // wrong.
    offsets[292] = 0xFC, offsets[293] = 0xFF;  // first record far past the end
    cases.push_back({"offset past the blob", offsets});
    std::vector<uint8_t> ext = good;
    ext[recordOffset(good, 0) + 5] = 200;  // extension bytes run past the record
    cases.push_back({"extension list past the record", ext});
    cases.push_back({"empty file", {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(file, c.bytes);
        // The previous case has put the defaults back, so the mark is set again; without it an
        // untouched blob would pass as a reset one.
        current(0).blob()->dlgInfo("jpg")->user = 9;
        ImageLIB::readFileDLGOPT(file.c_str(), &current(0), &current(1));
        ASSERT_NE(current(0).blob(), nullptr);
        ASSERT_NE(current(1).blob(), nullptr);
        EXPECT_EQ(current(0).blob()->dlgInfo("jpg")->user, 0);
        EXPECT_EQ(bytesOf(current(1).blob()), bytesOf(factoryFileDLGOPT(1).blob()));
    }
    // A missing file gives the defaults too.
    ImageLIB::readFileDLGOPT(dir.path("none.dat").c_str(), &current(0), &current(1));
    EXPECT_EQ(bytesOf(current(0).blob()), bytesOf(factoryFileDLGOPT(0).blob()));
}

TEST_F(DlgoptTest, MergeDropsChangedRecordsAndKeepsTheRest) {
    ImageLIB::FileDLGOPT stored(current(0));
    auto* s = stored.blob();
    s->dlgInfo("bmp")->user = 4;
    s->dlgInfo("jpg")->user = 5;
    s->dlgInfo("jpg")->flags = 0;  // written before its defaults: dropped
    ImageLIB::FileDLGOPT merged(ImageLIB::openOPT{s});
    EXPECT_EQ(merged.blob()->dlgInfo("bmp")->user, 4);
    EXPECT_EQ(merged.blob()->dlgInfo("jpg")->user, 0);
    EXPECT_EQ(merged.blob()->dlgInfo("jpg")->flags, iIMGIO::DLGINFO::LOAD);

    // A blob of the other kind is ignored.
    ImageLIB::FileDLGOPT wrongKind(ImageLIB::saveOPT{s});
    EXPECT_EQ(bytesOf(wrongKind.blob()), bytesOf(factoryFileDLGOPT(1).blob()));

    // A handler that is gone loses its record; a new one comes with its defaults.
    FakeFormat png{"PNG", "png\0", "PNG\0*.png\0", 14};
    ImageLIB::FileIO now;
    now.count = 3;
    now.io[0] = &jpg;
    now.io[1] = &bmp;
    now.io[2] = &png;
    // The blob behind s is still read after this, so it must belong to stored and not to the
    // current options that the init rebuilds.
    ImageLIB::initFileDLGOPT(now, false);
    ImageLIB::FileDLGOPT upgraded(ImageLIB::openOPT{s});
    EXPECT_EQ(upgraded.blob()->dlgInfo("gif"), nullptr);
    ASSERT_NE(upgraded.blob()->dlgInfo("png"), nullptr);
    EXPECT_EQ(upgraded.blob()->dlgInfo("bmp")->user, 4);
}

TEST_F(DlgoptTest, StoredSelectionBlobMergesIntoSelection) {
    // A selection blob with BMP and the default handler, as a load leaves it.
    const DLGOPT* defs = current(0).blob();
    std::vector<const iIMGIO::DLGINFO*> recs{defs->dlgInfo("bmp"), defs->dlgInfo(3)};
    // The blob lives in sel, whose 32-bit words give the alignment the cast needs; s is valid only
    // while sel is neither resized nor destroyed.
    std::vector<uint32_t> sel = composeSelectionBlob(defs, 0, true, recs);
    auto* s = reinterpret_cast<DLGOPT*>(sel.data());
    std::strcpy(s->selExt, "bmp");
    s->dlgInfo(0)->user = 3;
    ImageLIB::FileDLGOPT merged(ImageLIB::openOPT{s});
    const DLGOPT* m = merged.blob();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isSelection());
    // The merge keeps the two records of the selection and does not add GIF and JPEG, unlike a
    // full blob, which gains new handlers.
    ASSERT_EQ(m->typeNum(), 2);
    EXPECT_STREQ(m->typeName(0), "Windows BMP");
    EXPECT_STREQ(m->typeName(1), "すべてのﾌｧｲﾙ");
    EXPECT_EQ(m->dlgInfo(0)->user, 3);
    EXPECT_STREQ(m->selExt, "bmp");
}

TEST_F(DlgoptTest, FailedWriteLeavesNoFile) {
    const std::string file = dir.path("missing_dir/Imgcore.dat");
    ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1));
    EXPECT_FALSE(std::filesystem::exists(file));
    ImageLIB::FileDLGOPT empty;
    ImageLIB::writeFileDLGOPT(dir.path("x.dat").c_str(), &empty, &current(1));
    EXPECT_FALSE(std::filesystem::exists(dir.path("x.dat")));
}

namespace {

// A write that fails part of the way must leave the earlier file byte for byte and no leftover
// beside it. Two values of user, 3 and then 4, tell the old content from the new.
TEST_F(DlgoptTest, AFailedWriteKeepsTheOldOptionsFile) {
    const std::string file = dir.path("Imgcore.dat");
    current(0).blob()->dlgInfo("jpg")->user = 3;
    ASSERT_TRUE(ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1)));
    const std::vector<uint8_t> good = readAll(file);
    current(0).blob()->dlgInfo("jpg")->user = 4;
    {
        // A disk that is full after the first part of the new file.
        FileSizeLimit full(current(0).size() / 2);
        EXPECT_FALSE(ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1)));
    }
    // The size limit ended with the block above, so this read and the second write run without it.
    EXPECT_EQ(readAll(file), good);
    EXPECT_EQ(folderNames(std::filesystem::path(file).parent_path()),
              std::vector<std::string>{"Imgcore.dat"});
    ASSERT_TRUE(ImageLIB::writeFileDLGOPT(file.c_str(), &current(0), &current(1)));
    EXPECT_NE(readAll(file), good);
}

}  // namespace
