#include "imgcore/core/format_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "xfer_fakes.h"

using namespace xfer_test;

namespace {

struct Handlers {
    FakeFormat jpg{"JPEG", "jpg\0jpeg\0jpe\0jif\0jfif\0cam\0", "JPEG\0*.jpg;*.jpeg\0", 28};
    FakeFormat eps{"EPS", "eps\0epsf\0epsi\0", "EPS\0*.eps\0", 14};
    FakeFormat bmp{"BMP", "bmp\0dib\0rle\0", "Windows BMP\0*.bmp\0", 12};
    ImageLIB::FileIO io;
    Handlers() {
        io.count = 3;
        io.io[0] = &jpg;
        io.io[1] = &eps;
        io.io[2] = &bmp;
    }
};

}  // namespace

TEST(FormatTableTest, HandlerByExtension) {
    Handlers h;
    ImageLIB::initFileDLGOPT(h.io, false);
    for (int kind = 0; kind < 2; ++kind) {
        const ImageLIB::DLGOPT* opt =
            kind ? ImageLIB::defaultSaveFileDLGOPT : ImageLIB::defaultOpenFileDLGOPT;
        FormatTable t(opt, h.io, false, kind);
        ASSERT_EQ(t.entries.size(), 4u);
        struct Case {
            const char* path;
            iIMGIO* want;  // null: the default handler
        };
        const Case cases[] = {
            {"/pics/photo.JPG", &h.jpg}, {"/pics/a.jpeg", &h.jpg},  {"C:\\x\\b.epsf", &h.eps},
            {"archive.tar.gz", nullptr}, {"a.html5", nullptr},      {"/dir/.bmp", nullptr},
            {"noext", nullptr},          {"dir.bmp/file", nullptr}, {"x.BMP", &h.bmp},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            const FormatEntry& e = t.byPath(c.path);
            if (c.want)
                EXPECT_EQ(e.io, c.want);
            else
                EXPECT_TRUE(t.isDefault(e));
        }
    }
}

TEST(FormatTableTest, OrderAndMissingRecords) {
    Handlers h;
    ImageLIB::initFileDLGOPT(h.io, false);
    // Caller's entries are sorted by type name; the default handler stays last.
    FormatTable t(ImageLIB::defaultOpenFileDLGOPT, h.io, false, 0, true);
    ASSERT_EQ(t.entries.size(), 4u);
    EXPECT_STREQ(t.entries[0].type->name, "BMP");
    EXPECT_STREQ(t.entries[1].type->name, "EPS");
    EXPECT_STREQ(t.entries[2].type->name, "JPEG");
    EXPECT_STREQ(t.entries[3].type->name, "");
    EXPECT_EQ(t.extensions.substr(0, 12), std::string("bmp\0dib\0rle\0", 12));

    // A blob without a type's record leaves the type out of the call.
    FakeFormat png{"PNG", "png\0", "PNG\0*.png\0", 14};
    ImageLIB::FileIO more = h.io;
    more.io[more.count++] = &png;
    FormatTable u(ImageLIB::defaultOpenFileDLGOPT, more, false, 0);
    EXPECT_EQ(u.entries.size(), 4u);
    EXPECT_TRUE(u.isDefault(u.byPath("a.png")));
}

TEST(FormatTableTest, CallerHandlerComesBeforeBuiltIn) {
    Handlers h;
    ImageLIB::initFileDLGOPT(h.io, true);
    FormatTable t(ImageLIB::defaultOpenFileDLGOPT, h.io, true, 0);
    EXPECT_EQ(t.byPath("x.bmp").io, &h.bmp);
    EXPECT_TRUE(t.entries.front().fromCaller);
}

TEST(FormatTableTest, PathHelpers) {
    EXPECT_EQ(pathExtension("a/b.c/d"), "");
    EXPECT_EQ(pathExtension("a.tiff"), "tiff");
    EXPECT_EQ(pathSetExtension("a/b.jpg", "png"), "a/b.png");
    EXPECT_EQ(pathSetExtension("a/b", "png"), "a/b.png");
    EXPECT_EQ(pathSetExtension("a/b.jpg", ""), "a/b.jpg");
    EXPECT_EQ(pathFolder("C:\\x.bmp"), "C:\\");
    EXPECT_EQ(pathFolder("/tmp/pics/a.bmp"), "/tmp/pics");
    EXPECT_EQ(pathName("/tmp/pics/a.bmp"), "a.bmp");
}

TEST(DlginfoTest, RecordMembers) {
    alignas(4) uint8_t bytes[64] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes);
    rec->initHeader(12, iIMGIO::DLGINFO::SAVE);
    EXPECT_EQ(rec->IDC_bkgSym(), -1);
    rec->extBytes = 9;
    rec->extName("bmp\0dib\0");
    rec->typName("BMP");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes) + 12, 9), std::string("bmp\0dib\0\0", 9));
    EXPECT_STREQ(rec->typName(), "BMP");
    rec->background = 0;
    EXPECT_EQ(rec->IDC_bkgSym(), 1);
    rec->background = 1;
    EXPECT_EQ(rec->IDC_bkgSym(), 0);
    rec->user = 5;
    rec->resolution = 300;
    iIMGIO::DLGINFO o(10, 0);
    o = *rec;
    EXPECT_EQ(o.user, 5);
    EXPECT_EQ(o.resolution, 300);
    EXPECT_EQ(o.size, 10);
    rec->setDef();
    EXPECT_EQ(rec->user, 0);
    EXPECT_EQ(rec->resolution, 0);
    EXPECT_EQ(rec->background, 1);
}

// A record that lies in a blob gets its defaults in place: the bytes the blob already
// holds around and inside it (type index, extension bytes, option bytes, lists) stay.
TEST(DlginfoTest, DefaultsInPlaceKeepTheBlobsBytes) {
    alignas(4) uint8_t bytes[40];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = uint8_t(0xA0 + i);
    const char ext[] = "tif\0tiff\0";  // 10 extension bytes with the final NUL
    std::memcpy(bytes + 12, ext, sizeof ext);
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes);
    rec->typeIndex = 3;
    rec->extBytes = 10;
    rec->initHeader(12, iIMGIO::DLGINFO::LOAD);

    const uint8_t want[12] = {12, 0, 0x00, 0x41, 3, 10, 0, 2, 0, 0, 0xAA, 0xAB};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 12), std::vector<uint8_t>(want, want + 12));
    EXPECT_EQ(std::string(rec->extName(), 10), std::string(ext, 10));
    EXPECT_EQ(bytes[22], 0xA0 + 22);  // the type text's bytes are untouched

    // A record of its own starts with every header field set.
    alignas(4) uint8_t raw[sizeof(iIMGIO::DLGINFO)];
    std::memset(raw, 0xEE, sizeof raw);
    auto* fresh = ::new (raw) iIMGIO::DLGINFO(14, iIMGIO::DLGINFO::SAVE);
    const uint8_t freshWant[10] = {14, 0, 0x00, 0x82, 0, 0, 0, 2, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 10), std::vector<uint8_t>(freshWant, freshWant + 10));
    EXPECT_EQ(fresh->typeIndex, 0);
}

// A resolution a file named is marked as the file's; one set through a record (as the
// dialogs hand theirs on) is imposed.
TEST(DlginfoTest, FileResolutionIsNotImposed) {
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::LOAD);
    rec.user = 5;
    rec.keepFileResolution(300);
    EXPECT_EQ(rec.resolution, 300);
    EXPECT_EQ(rec.imposedResolution(), 0);
    EXPECT_EQ(rec.user, 5 | iIMGIO::DLGINFO::FILE_RESOLUTION);

    iIMGIO::DLGINFO copy(10, iIMGIO::DLGINFO::LOAD);
    copy = rec;  // the mark travels with the resolution
    EXPECT_EQ(copy.imposedResolution(), 0);
    copy.forgetFileResolution();
    EXPECT_EQ(copy.resolution, 0);
    EXPECT_EQ(copy.user, 5);

    iIMGIO::DLGINFO dialog(10, 0);
    dialog.resolution = 150;
    rec = dialog;
    EXPECT_EQ(rec.imposedResolution(), 150);
    rec.forgetFileResolution();  // an imposed resolution stays
    EXPECT_EQ(rec.resolution, 150);

    rec.keepFileResolution(0);  // a file that names none leaves no mark
    EXPECT_EQ(rec.resolution, 0);
    EXPECT_EQ(rec.user, 0);
}
